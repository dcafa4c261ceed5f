#!/usr/bin/env python3
"""Checks the shape of the built library: an ELF32 i386 shared object without text relocations
that needs only the C library, and whose dynamic symbol table holds exactly the functions of the
version script, each an unmangled function, with every alias set on one address."""
import re
import subprocess
import sys


def run(*args):
    return subprocess.run(args, check=True, capture_output=True, text=True).stdout


def listed_names(map_path):
    text = re.sub(r"/\*.*?\*/", "", open(map_path).read(), flags=re.S)
    global_part = text.split("global:")[1].split("local:")[0]
    return {n.strip() for n in global_part.split(";") if n.strip()}


def main(library, map_path):
    failures = []
    header = run("readelf", "-h", library)
    if "ELF32" not in header or "Intel 80386" not in header or "DYN" not in header:
        failures.append("not an ELF32 i386 shared object")
    dynamic = run("readelf", "-d", library)
    needed = re.findall(r"\(NEEDED\)\s+Shared library: \[(.*)\]", dynamic)
    if needed != ["libc.so.6"]:
        failures.append(f"needs {needed}, expected only libc.so.6")
    if "TEXTREL" in dynamic:
        failures.append("has text relocations")

    exported = {}
    for line in run("nm", "-D", "--defined-only", library).splitlines():
        address, kind, name = line.split()
        exported[name] = (address, kind)
    listed = listed_names(map_path)
    for name in sorted(set(exported) - listed):
        failures.append(f"exported but not listed: {name}")
    for name in sorted(listed - set(exported)):
        failures.append(f"listed but not exported: {name}")
    for name, (_, kind) in sorted(exported.items()):
        if kind != "T":
            failures.append(f"{name} is not a function ({kind})")

    # The four names of the exit-handler registration are one entry.
    aliases = ["ZRV_SET_EXIT_HANDLER", "ZRV_Set_Exit_Handler", "zrv_set_exit_handler", "zrv_set_exit_handler_"]
    if len({exported.get(n, (None,))[0] for n in aliases}) != 1:
        failures.append("the exit-handler names are not on one address")

    for f in failures:
        print("FAIL:", f)
    print("exports: " + ("ok" if not failures else f"{len(failures)} problem(s)"))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
