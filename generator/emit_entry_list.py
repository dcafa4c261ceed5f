"""entry_list.inc: every entry of the tables, one row each in table order, for everything built or
checked from the tables besides the entries themselves (the recording back-end, the conformance
rig, zrv-info, the reference back-end's generator, the export check, the benchmarks):

  ZRV_ROW(table, code, role, backend, types, hidden, words, result, checked, slot, calls, around,
          interface, first, (names...))

  table      the table's name, "blas" for tables/blas.tbl
  code       "generated"; "hand": written by hand on the same protocol (the row gives the names, the
             back-end name and what the tests expect); "local": written by hand with logic of its
             own (only the names and the back-end name hold)
  role       "forward": hands the caller's words to the back-end function as they are, or again
             with char and 16-bit values sign-extended and hidden lengths appended; "convert": reads
             arguments through the caller's pointers, pushes words the caller did not pass, or calls
             `around`; "adapter": has no slot, converts and calls the exported name `calls`
  backend    the back-end name that a call resolves (an adapter's: that of the entry it calls)
  types      the word type of each argument, space-separated: w (a 32-bit word), b and h (a char
             and a 16-bit value, sign-extended), a (the argument word's address), k<N> (the
             constant N, no argument), r r8 r12 r16 (4 to 16 bytes read through a pointer), rb rh
             (a char and a 16-bit value read through a pointer), ro (4 bytes through a pointer, 0
             for null), @a or @w (last: the argument whose address, or which itself, goes to the
             around calls), *<N> (last: the rest of the caller's argument area, tested and logged
             as N more words)
  hidden     the hidden lengths of value 1 appended
  words      the words the back-end function receives (with a * in types: the words tested)
  result     the result kind: 'v' none, 'i' 32-bit integer, 'l' 64-bit integer, 'p' pointer,
             'f' float, 'd' double, 's' structure returned through a hidden pointer
  checked    1 if a failed resolution ends the process (through the exit handler)
  slot       the number of the slot that a call resolves; entries with the same number share it
  calls      an adapter's exported target, else ""
  around     the exported name called before and after the call, else ""
  interface  1 if the entry first makes sure that the loader's interface decision is taken
  first      1 on the first row that resolves its back-end name with these words and result (not
             an adapter, not code "local"): a back-end built from the list defines the function
             there
  names      the alias set, the entry's symbol first

Every row's arguments read as a Python literal too (a one-name set has a trailing comma)."""


import table_model


def quoted(text):
    return f'"{text}"'


def types_column(e):
    return " ".join(f"{table_model.REST}{e.rest_words()}" if t == table_model.REST else t for t in e.words)


def entry_list(entries):
    by_name = {e.names[0]: e for e in entries}
    defined, rows = set(), []
    for e in entries:
        target = by_name[e.calls] if e.calls else e
        first = e.code != "local" and not e.calls and e.backend not in defined
        if first:
            defined.add(e.backend)
        names = ", ".join(quoted(n) for n in e.names) + ("," if len(e.names) == 1 else "")
        columns = [quoted(e.table), quoted(e.code), quoted(e.role), quoted(target.backend), quoted(types_column(e)),
                   e.hidden, e.logged, f"'{e.result}'", int(e.checked), target.slot.number, quoted(e.calls or ""),
                   quoted(e.around or ""), int(e.cache is not None), int(first), f"({names})"]
        rows.append(f"ZRV_ROW({', '.join(str(c) for c in columns)})")
    return "// Generated from the entry tables: do not edit. Columns: generator/emit_entry_list.py.\n" + \
        "\n".join(rows) + "\n"
