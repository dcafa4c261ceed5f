#!/usr/bin/env python3
"""Generates the forwarding entries of libzrv.so and everything derived from the same tables.

usage: gen_entries.py OUTDIR OWN_NAMES TABLE...

Input: the entry tables (tables/*.tbl, syntax in tables/README.md), one row per entry, and the
library's own exported names. Output, in OUTDIR:
  entries/<table>.S   the entries of each table, as i386 assembly (emit_assembly.py)
  libzrv.map          the version script: the library's own names plus every entry name
                      (emit_version_script.py)
  entry_list.inc      one ZRV_ROW(...) per entry with everything else that is built or checked
                      from the tables needs (emit_entry_list.py)
"""
import os
import sys

import emit_assembly
import emit_entry_list
import emit_version_script
import table_model


def write_if_changed(path, text):
    if os.path.exists(path) and open(path).read() == text:
        return
    with open(path, "w") as f:
        f.write(text)


def main(argv):
    if len(argv) < 4:
        print("usage: gen_entries.py OUTDIR OWN_NAMES TABLE...", file=sys.stderr)
        return 2
    outdir, own_names, paths = argv[1], argv[2], argv[3:]
    try:
        tables = table_model.read_tables(paths)
    except table_model.TableError as error:
        print(f"gen_entries: {error}", file=sys.stderr)
        return 1
    entries = [e for t in tables for e in t.entries]
    os.makedirs(os.path.join(outdir, "entries"), exist_ok=True)
    for table in tables:
        write_if_changed(os.path.join(outdir, "entries", table.name + ".S"), emit_assembly.asm_unit(table))
    write_if_changed(os.path.join(outdir, "libzrv.map"), emit_version_script.version_script(own_names, entries))
    write_if_changed(os.path.join(outdir, "entry_list.inc"), emit_entry_list.entry_list(entries))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
