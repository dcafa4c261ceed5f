#!/usr/bin/env python3
"""Checks the shape of the built library: an ELF32 i386 shared object without text relocations
that needs only the C library, whose dynamic symbol table holds exactly the names of the version
script (functions, but for the data objects, which have their exact sizes), and in which the names
that the version script lists on one line (one entry's alias set) share one address. The entry
families of the tables (by the generator's entry list) have the numbers of entries (distinct
addresses) and names that the library publishes, and so has the whole: 23,451 function names on 8,988 addresses (the entries,
the library's own functions, _init and _fini), in alias sets of the published sizes, besides the
data objects."""
import ast
import collections
import re
import subprocess
import sys


def run(*args):
    return subprocess.run(args, check=True, capture_output=True, text=True).stdout


# Exported data: symbol kind (D writable, R read-only) and size in bytes.
DATA = {
    "i_malloc": ("D", 4), "i_calloc": ("D", 4), "i_realloc": ("D", 4), "i_free": ("D", 4),
    "fftw3_zrv": ("D", 28),
    "fftw_version": ("R", 36), "fftwf_version": ("R", 36),
    "fftw_cc": ("R", 1), "fftwf_cc": ("R", 1), "fftw_codelet_optim": ("R", 1), "fftwf_codelet_optim": ("R", 1),
}
# Exported names that the library's own code calls by name, so that an application's definition
# of one of them receives the call: they must be reached through a PLT or GOT relocation.
BOUND_CALLS = {"fftw_malloc", "fftw_free", "DftiFreeDescriptor", "VMLSETMODE_"}

# All exported functions: names, addresses, and how many addresses carry 1, 3, 4, 5 or 6 names.
FUNCTION_NAMES, FUNCTION_ADDRESSES = 23451, 8988
ALIAS_SET_SIZES = {1: 3195, 3: 3075, 4: 2616, 5: 45, 6: 57}

# Entries and names of each family, by the table the version script says they come from.
FAMILIES = {
    "blas": (254, 762),
    "cblas": (227, 681),
    "lapack": (2137, 6411),
    "lapacke": (2601, 10404),
    "transposition": (32, 64),
    "feast": (29, 87),
    "sparse": (926, 926),
    "dfti": (59, 239),
    "fftw3": (216, 216),
    "df": (87, 87),
    "vml": (1416, 1416),
    "vsl": (411, 563),
    "pde": (49, 147),
    "solvers": (101, 474),
    "sparse_legacy": (216, 648),
    "dnn": (98, 98),
}


def listed_sets(map_path):
    """The names of the version script, one list per line (one alias set per line)."""
    text = re.sub(r"/\*.*?\*/", "", open(map_path).read(), flags=re.S)
    global_part = text.split("global:")[1].split("local:")[0]
    sets = []
    for line in global_part.splitlines():
        names = [n.strip() for n in line.split(";") if n.strip()]
        if names:
            sets.append(names)
    return sets


def family_names(entry_list):
    """The entry names by table, from the generator's entry list: each ZRV_ROW's arguments read as a
    Python literal, the table first and the names last."""
    families = {}
    for line in open(entry_list):
        if line.startswith("ZRV_ROW("):
            row = ast.literal_eval(line[len("ZRV_ROW"):])
            families.setdefault(row[0], []).extend(row[-1])
    return families


def main(library, map_path, entry_list):
    failures = []
    header = run("readelf", "-h", library)
    if "ELF32" not in header or not re.search(r"Machine:.*80386", header) or "DYN" not in header:
        failures.append("not an ELF32 i386 shared object")
    dynamic = run("readelf", "-d", library)
    needed = re.findall(r"\(NEEDED\)\s+Shared library: \[(.*)\]", dynamic)
    if needed != ["libc.so.6"]:
        failures.append(f"needs {needed}, expected only libc.so.6")
    if "TEXTREL" in dynamic:
        failures.append("has text relocations")

    exported, sizes = {}, {}
    for line in run("nm", "-D", "-S", "--defined-only", library).splitlines():
        fields = line.split()  # address, [size,] kind, name
        exported[fields[-1]] = (fields[0], fields[-2])
        sizes[fields[-1]] = int(fields[1], 16) if len(fields) == 4 else None
    sets = listed_sets(map_path)
    listed = {n for names in sets for n in names}
    for name in sorted(set(exported) - listed):
        failures.append(f"exported but not listed: {name}")
    for name in sorted(listed - set(exported)):
        failures.append(f"listed but not exported: {name}")
    for name, (_, kind) in sorted(exported.items()):
        expected = DATA[name][0] if name in DATA else "T"
        if kind != expected:
            failures.append(f"{name} has symbol kind {kind}, expected {expected}")
    for name, (_, size) in sorted(DATA.items()):
        if name in sizes and sizes[name] != size:
            failures.append(f"{name} is {sizes[name]} bytes, expected {size}")

    for names in sets:
        addresses = {exported[n][0] for n in names if n in exported}
        if len(addresses) > 1:
            failures.append(f"the alias set {names} is spread over {len(addresses)} addresses")
    entry_addresses = {exported[names[0]][0] for names in sets if names[0] in exported}
    if len(entry_addresses) != len(sets):
        failures.append("two alias sets share an address")

    families = family_names(entry_list)
    for family, (entries, names) in FAMILIES.items():
        found = [n for n in families.get(family, []) if n in exported]
        addresses = {exported[n][0] for n in found}
        if (len(addresses), len(found)) != (entries, names):
            failures.append(f"{family}: {len(addresses)} entries with {len(found)} names exported, "
                            f"expected {entries} with {names}")

    functions = collections.Counter(address for name, (address, kind) in exported.items() if name not in DATA)
    if (sum(functions.values()), len(functions)) != (FUNCTION_NAMES, FUNCTION_ADDRESSES):
        failures.append(f"{sum(functions.values())} function names on {len(functions)} addresses, expected "
                        f"{FUNCTION_NAMES} on {FUNCTION_ADDRESSES}")
    sizes_found = dict(collections.Counter(functions.values()))
    if sizes_found != ALIAS_SET_SIZES:
        failures.append(f"addresses by number of names {sizes_found}, expected {ALIAS_SET_SIZES}")

    # The memory-function cells are filled by the dynamic linker from the C library.
    relocations = run("readelf", "-rW", library)
    for name, function in [("i_malloc", "malloc"), ("i_calloc", "calloc"), ("i_realloc", "realloc"), ("i_free", "free")]:
        if not re.search(rf"R_386_32\s+\S+\s+{function}(@|\s|$)", relocations):
            failures.append(f"{name} has no absolute relocation against {function}")

    bound = set(re.findall(r"R_386_(?:JUMP_SLOT|GLOB_DAT)\s+\S+\s+(\w+)", relocations))
    for name in sorted(BOUND_CALLS - bound):
        failures.append(f"{name} is not called through the dynamic binding")

    for f in failures:
        print("FAIL:", f)
    print("exports: " + ("ok" if not failures else f"{len(failures)} problem(s)"))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2], sys.argv[3]))
