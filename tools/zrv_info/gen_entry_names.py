#!/usr/bin/env python3
"""Writes zrv-info's list of entries from the entry tables: one row
    ZRV_INFO_ENTRY("family", "back-end name")
per entry (alias set) that resolves a back-end name, in table order. Adapters resolve nothing of
their own and are left out, as in the reference back-end's coverage report.

usage: gen_entry_names.py OUTPUT TABLE...
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "generator"))
import gen_entries  # noqa: E402  (the tables' reader)


def main(argv):
    if len(argv) < 3:
        print("usage: gen_entry_names.py OUTPUT TABLE...", file=sys.stderr)
        return 2
    output, tables = argv[1], argv[2:]
    rows = []
    try:
        for path in tables:
            table, entries = gen_entries.read_table(path)
            rows += [f'ZRV_INFO_ENTRY("{table}", "{e.backend}")' for e in entries if e.backend is not None]
    except gen_entries.TableError as error:
        print(f"gen_entry_names: {error}", file=sys.stderr)
        return 1
    os.makedirs(os.path.dirname(os.path.abspath(output)), exist_ok=True)
    gen_entries.write_if_changed(output, "// Generated from the entry tables: do not edit.\n" + "\n".join(rows) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
