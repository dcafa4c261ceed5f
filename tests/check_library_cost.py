#!/usr/bin/env python3
"""Checks that the library stays cheap to ship and to load at full size.

Stripped, it is smaller than 2 MB. Its dynamic relocations do not grow with the number of
forwarding entries: an entry reaches its slot and its back-end name relative to its own code, so
it adds no relocation of its own, neither a relative one (a GOT cell or pointer per entry) nor one
against one of its names. What remains are the library's own few: its calls into the C library,
its data cells, and the calls that it makes through the dynamic binding on purpose.

usage: check_library_cost.py LIBRARY VERSION_SCRIPT
"""
import collections
import os
import re
import subprocess
import sys
import tempfile

MAX_STRIPPED_BYTES = 2_000_000
# A handful for the library's own data; one per entry would be thousands.
MAX_RELATIVE = 64
# Families of plain forwarding entries: nothing in the library refers to them by name.
FORWARDING_ONLY = ["blas", "cblas", "lapack", "lapacke", "transposition", "feast", "df", "vsl", "pde", "solvers",
                   "sparse_legacy", "dnn"]


def table_names(map_path):
    """The names of the version script by table, from its "/* tables/NAME.tbl */" lines."""
    tables, table = collections.defaultdict(set), None
    for line in open(map_path):
        m = re.match(r"\s*/\* tables/(\w+)\.tbl \*/", line)
        if m:
            table = m.group(1)
        elif table and ";" in line:
            tables[table].update(n.strip() for n in line.split(";") if n.strip())
    return tables


def main(library, map_path):
    failures = []
    with tempfile.TemporaryDirectory() as scratch:
        stripped = os.path.join(scratch, "libzrv.so")
        subprocess.run(["strip", "-o", stripped, library], check=True)
        size = os.path.getsize(stripped)
    if size >= MAX_STRIPPED_BYTES:
        failures.append(f"stripped size {size} bytes, the limit is {MAX_STRIPPED_BYTES}")

    listing = subprocess.run(["readelf", "-rW", library], check=True, capture_output=True, text=True).stdout
    kinds = collections.Counter()
    symbols = collections.Counter()
    for line in listing.splitlines():
        m = re.match(r"[0-9a-f]+\s+[0-9a-f]+\s+(R_386_\w+)(?:\s+[0-9a-f]+\s+([^@\s]+))?", line)
        if m:
            kinds[m.group(1)] += 1
            if m.group(2):
                symbols[m.group(2)] += 1
    if kinds["R_386_RELATIVE"] > MAX_RELATIVE:
        failures.append(f"{kinds['R_386_RELATIVE']} relative relocations, at most {MAX_RELATIVE} expected")
    tables = table_names(map_path)
    for family in FORWARDING_ONLY:
        named = sorted(n for n in tables.get(family, ()) if n in symbols)
        if named:
            failures.append(f"relocations against {len(named)} names of tables/{family}.tbl, e.g. {named[:3]}")

    for f in failures:
        print("FAIL:", f)
    print(f"stripped size {size} bytes; {sum(kinds.values())} dynamic relocations ("
          + ", ".join(f"{n} {k}" for k, n in sorted(kinds.items())) + "): "
          + ("ok" if not failures else f"{len(failures)} problem(s)"))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
