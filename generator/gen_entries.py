#!/usr/bin/env python3
"""Generates the forwarding entries of libzrv.so and everything derived from the same tables.

Input: the entry tables (tables/*.tbl), one row per entry. Output, for a build directory:
  entries/<table>.S        the entries of each table, as i386 assembly (entries/entry_protocol.inc)
  libzrv.map               the version script: the library's own names plus every entry name
  recording_functions.def  REC(kind, backend name, words) rows for the recording test back-end
  entry_table.inc          ZRV_ENTRY(...) rows for the conformance tests, with the type letter of
                           each forwarded word
  converting_entries.inc   ZRV_CONVERTING(...) rows: the entries that read arguments through the
                           caller's pointers, with their word types, for their own tests

Table syntax (whitespace-separated columns; '#' starts a comment):
  @forms CODES    how a row's key becomes its alias set. CODES is a comma list of
                  U (upper case), l (lower case), l_ (lower case + "_"), l__ (lower case + "__"),
                  U_ (upper case + "_"), K (the key as written); or "list": the key is the
                  comma-separated names.
  @backend CODE   the name passed to the resolver: one of the form codes, or "first" (the first
                  name of the set). A row may override it with backend=NAME.
  @check checked|unchecked
  @kinds L=TYPE ...  pattern letters: from here on WORDS is a string of these letters, one per
                  argument (e.g. "@kinds v=r p=w" and then vvp for r,r,w), optionally with +H.
  @adapter CODES  from here on every row also gives an adapter, named by these form codes: it
                  takes the row's WORDS (typically by reference), converts them and calls the
                  first name of the row's entry through the dynamic binding (a PLT call), so that
                  an application defining that name receives the call. It has no slot. The row's
                  own entry then forwards the converted words, all of type w. "@adapter none"
                  ends the section.
  KEY WORDS RESULT [attribute ...]
    KEY      name pattern; {A,B,C} expands to one entry per alternative, [X] to one entry
             without and one with X.
    WORDS    the argument words the entry forwards: a count N, or a comma list of typed groups
             such as 2b,11w (w a 32-bit word, b a signed char and h a signed 16-bit value, each
             sign-extended when re-pushed); "+H" appends H hidden lengths of value 1.
             By-reference types: the caller passes a pointer and the entry pushes what it points
             to: r (4 bytes), r8, r12, r16 (8, 12 or 16 bytes copied whole, as 2, 3 or 4 words in
             memory order), rb, rh (a signed char or 16-bit value, widened with its sign), rs
             (the working-precision scalar: 4, 8, 8 or 16 bytes for the precision letter s, d, c
             or z chosen in the key's last {..} group, case ignored). An entry with any of these
             re-pushes and calls.
    RESULT   v none, i 32-bit integer, l 64-bit integer, p pointer, f float, d double,
             s structure returned through a hidden pointer (the callee pops it).
    WORDS and RESULT may instead list one value per alternative of the key's last {..} or [..]
    group, separated by "/": {S,D}DOT 5 f/d, or LAPACKE_{s,d}gesv[_work] 8/8 (without/with).
    attributes: backend=NAME; copy (re-push the words and call, even without hidden lengths);
             code=hand (the entry is written by hand; only exports, back-end and tests use the row);
             code=local (written by hand with logic of its own, e.g. variadic: only the exports
             use the row; its recording back-end function and its tests are written by hand).
"""
import itertools
import os
import re
import sys

FORMS = {
    "U": lambda k: k.upper(),
    "l": lambda k: k.lower(),
    "l_": lambda k: k.lower() + "_",
    "l__": lambda k: k.lower() + "__",
    "U_": lambda k: k.upper() + "_",
    "K": lambda k: k,
}
RESULTS = set("vilpfds")
WORD_TYPES = {"w": "w", "b": "b", "h": "h"}
SIGN_EXTEND = {"b": "movsbl", "h": "movswl"}  # the instruction that re-pushes a char, a 16-bit value
# By-reference word types: the entry pushes what the caller's pointer points to.
REFERENCE_BLOCKS = {"r": 4, "r8": 8, "r12": 12, "r16": 16}  # bytes, copied whole
REFERENCE_SIGNED = {"rb": "movsbl", "rh": "movswl"}        # widened with their sign
PRECISION_BYTES = {"s": 4, "d": 8, "c": 8, "z": 16}         # the working-precision scalar, "rs"
WORD_GROUP = re.compile(r"(\d*)(w|b|h|r(?:b|h|s|8|12|16)?)")


def pushed_words(word_type):
    """How many words the entry pushes for one argument of this type."""
    return REFERENCE_BLOCKS.get(word_type, 4) // 4


def by_reference(word_type):
    return word_type in REFERENCE_BLOCKS or word_type in REFERENCE_SIGNED or word_type == "rs"


class TableError(Exception):
    pass


class Entry:
    def __init__(self, table, names, backend, words, hidden, result, checked, copy, hand, line,
                 local=False, calls=None):
        self.table = table
        self.names = names
        self.backend = backend
        self.words = words          # list of word types, one letter per forwarded word
        self.hidden = hidden
        self.result = result
        self.checked = checked
        self.copy = copy
        self.hand = hand
        self.line = line
        self.local = local          # written by hand with logic of its own (code=local)
        self.calls = calls          # an adapter: the exported name it calls; it has no slot

    @property
    def pushed(self):
        """The words the callee receives: the converted arguments and the hidden lengths."""
        return sum(pushed_words(t) for t in self.words) + self.hidden

    @property
    def converting(self):
        """Reads arguments through the caller's pointers, or calls an exported name."""
        return self.calls is not None or any(by_reference(t) for t in self.words)

    @property
    def call_mode(self):
        """Re-push and call when something must be appended or converted; else a tail transfer."""
        return self.hidden > 0 or self.copy or any(t != "w" for t in self.words)


def expand_pattern(pattern):
    """{A,B} alternatives and [X] optional parts, expanded left to right in a fixed order.
    Returns the names, each with the index of its alternative in the last group, and the number
    of alternatives of that group (1 when the pattern has no group)."""
    parts = re.split(r"(\{[^}]*\}|\[[^\]]*\])", pattern)
    choices, last = [], None
    for part in parts:
        if part.startswith("{"):
            choices.append(part[1:-1].split(","))
        elif part.startswith("["):
            choices.append(["", part[1:-1]])
        else:
            choices.append([part])
            continue
        last = len(choices) - 1
    indexes = itertools.product(*(range(len(c)) for c in choices))
    names = [("".join(c[i] for c, i in zip(choices, index)), 0 if last is None else index[last])
             for index in indexes]
    return names, 1 if last is None else len(choices[last])


def per_alternative(text, alternatives, where, what):
    """A column's value for each alternative of the last group: one value for all, or a
    "/"-separated list with one value per alternative."""
    values = text.split("/")
    if len(values) == 1:
        return values * alternatives
    if len(values) != alternatives:
        raise TableError(f"{where}: {len(values)} {what} values for {alternatives} alternatives")
    return values


def parse_words(text, where, kinds=None):
    m = re.fullmatch(r"([0-9a-z,]+?)(?:\+(\d+))?", text)
    if not m:
        raise TableError(f"{where}: bad word column {text!r}")
    spec, hidden = m.group(1), int(m.group(2) or 0)
    if kinds:  # a pattern: one letter per argument
        if any(letter not in kinds for letter in spec):
            raise TableError(f"{where}: pattern {spec!r} uses a letter outside @kinds")
        return [kinds[letter] for letter in spec], hidden
    if spec.isdigit():
        return ["w"] * int(spec), hidden
    words = []
    for group in spec.split(","):
        g = WORD_GROUP.fullmatch(group)
        if not g:
            raise TableError(f"{where}: bad word group {group!r}")
        words += [WORD_TYPES.get(g.group(2), g.group(2))] * int(g.group(1) or 1)
    return words, hidden


def parse_kinds(value, where):
    kinds = {}
    for item in value.split():
        letter, _, word_type = item.partition("=")
        if len(letter) != 1 or not WORD_GROUP.fullmatch(word_type):
            raise TableError(f"{where}: bad @kinds item {item!r}")
        kinds[letter] = word_type
    return kinds


def with_precision(words, pattern, key, where):
    """Replaces each rs by the by-reference block of the precision letter that the expanded key
    took from the pattern's last {..} group."""
    if "rs" not in words:
        return words
    parts = re.split(r"(\{[^}]*\}|\[[^\]]*\])", pattern)
    last = max((i for i, part in enumerate(parts) if part.startswith("{")), default=None)
    regex = ""
    for i, part in enumerate(parts):
        if part.startswith("{"):
            alternatives = "|".join(re.escape(a) for a in part[1:-1].split(","))
            regex += f"({alternatives})" if i == last else f"(?:{alternatives})"
        elif part.startswith("["):
            regex += f"(?:{re.escape(part[1:-1])})?"
        else:
            regex += re.escape(part)
    letter = re.fullmatch(regex, key).group(1).lower() if last is not None else ""
    if letter not in PRECISION_BYTES:
        raise TableError(f"{where}: rs needs a precision letter s, d, c or z in the key's last {{..}} group")
    block = {4: "r", 8: "r8", 16: "r16"}[PRECISION_BYTES[letter]]
    return [block if t == "rs" else t for t in words]


def read_table(path):
    name = os.path.splitext(os.path.basename(path))[0]
    forms, backend_code, checked = None, None, None
    kinds, adapter_forms = None, None
    entries = []
    with open(path) as f:
        for number, raw in enumerate(f, 1):
            where = f"{path}:{number}"
            line = raw.split("#", 1)[0].strip()
            if not line:
                continue
            if line.startswith("@"):
                key, _, value = line.partition(" ")
                value = value.strip()
                if key == "@forms":
                    forms = value if value == "list" else [c.strip() for c in value.split(",")]
                    if forms != "list" and any(c not in FORMS for c in forms):
                        raise TableError(f"{where}: unknown form in {value!r}")
                elif key == "@backend":
                    backend_code = value
                elif key == "@check":
                    if value not in ("checked", "unchecked"):
                        raise TableError(f"{where}: @check must be checked or unchecked")
                    checked = value == "checked"
                elif key == "@kinds":
                    kinds = parse_kinds(value, where)
                elif key == "@adapter":
                    adapter_forms = None if value == "none" else [c.strip() for c in value.split(",")]
                    if adapter_forms and any(c not in FORMS for c in adapter_forms):
                        raise TableError(f"{where}: unknown form in {value!r}")
                else:
                    raise TableError(f"{where}: unknown directive {key}")
                continue
            if forms is None or backend_code is None or checked is None:
                raise TableError(f"{where}: @forms, @backend and @check must come before the rows")
            columns = line.split()
            if len(columns) < 3:
                raise TableError(f"{where}: expected KEY WORDS RESULT")
            pattern, word_text, result = columns[:3]
            attributes = {}
            for attribute in columns[3:]:
                k, _, v = attribute.partition("=")
                attributes[k] = v
            unknown = set(attributes) - {"backend", "copy", "code"}
            if unknown:
                raise TableError(f"{where}: unknown attribute {sorted(unknown)}")
            if attributes.get("code", "hand") not in ("hand", "local"):
                raise TableError(f"{where}: code must be hand or local")
            expanded, alternatives = expand_pattern(pattern)
            results = per_alternative(result, alternatives, where, "result")
            for r in results:
                if r not in RESULTS:
                    raise TableError(f"{where}: unknown result {r!r}")
            word_columns = [parse_words(w, where, kinds)
                            for w in per_alternative(word_text, alternatives, where, "word")]
            for key, alternative in expanded:
                words, hidden = word_columns[alternative]
                result = results[alternative]
                names = key.split(",") if forms == "list" else [FORMS[c](key) for c in forms]
                if "backend" in attributes:
                    backend = attributes["backend"]
                elif backend_code == "first":
                    backend = names[0]
                elif backend_code in FORMS:
                    backend = FORMS[backend_code](key)
                else:
                    raise TableError(f"{where}: unknown @backend {backend_code!r}")
                code = attributes.get("code")
                row_words = with_precision(words, pattern, key, where)
                if adapter_forms:
                    if hidden or code:
                        raise TableError(f"{where}: an adapter row has no hidden lengths and no code=")
                    adapter = Entry(name, [FORMS[c](key) for c in adapter_forms], None, row_words, 0, result,
                                    False, False, False, where, calls=names[0])
                    row_words = ["w"] * adapter.pushed
                entries.append(Entry(name, names, backend, row_words, hidden, result, checked,
                                     "copy" in attributes, code == "hand", where, local=code == "local"))
                if adapter_forms:
                    entries.append(adapter)
    return name, entries


def check_unique(entries):
    seen = {}
    for e in entries:
        for n in e.names:
            if not re.fullmatch(r"[A-Za-z_][A-Za-z0-9_]*", n):
                raise TableError(f"{e.line}: bad name {n!r}")
            if n in seen:
                raise TableError(f"{e.line}: name {n} already defined at {seen[n]}")
            seen[n] = e.line


def push_lines(e):
    """The pushes of a re-pushing entry: the hidden lengths, then the arguments from last to
    first, each found at 8 + 4*i(%ebp). %edx is the only register used (%eax may hold the
    target, %ecx the entry's anchor)."""
    out = ["        pushl   $1"] * e.hidden
    for index in reversed(range(len(e.words))):
        word_type, argument = e.words[index], f"{8 + 4 * index}(%ebp)"
        if word_type == "w":
            out.append(f"        pushl   {argument}")
        elif word_type in SIGN_EXTEND:  # a char or 16-bit value: the caller's upper bits are not guaranteed
            out.append(f"        {SIGN_EXTEND[word_type]}  {argument}, %edx")
            out.append("        pushl   %edx")
        else:  # by reference: what the argument points to
            out.append(f"        movl    {argument}, %edx")
            if word_type in REFERENCE_SIGNED:
                out.append(f"        {REFERENCE_SIGNED[word_type]}  (%edx), %edx")
                out.append("        pushl   %edx")
            else:  # the last word first, so that the block lies in memory order
                out += [f"        pushl   {4 * k}(%edx)" for k in reversed(range(pushed_words(word_type)))]
    return out


def adapter_lines(e):
    """An adapter: no slot; converts on an aligned frame and calls its target through the PLT."""
    return [f"/* {', '.join(e.names)} -> {e.calls}, through the dynamic binding */",
            f"        ZRV_BEGIN {e.names[0]}",
            "        ZRV_GOT_ECX",
            f"        ZRV_ALIGNED_FRAME {(-4 * e.pushed) % 16}"] + push_lines(e) + [
            f"        ZRV_CALL_BOUND {e.calls}, {e.result}",
            f"        ZRV_END {', '.join(e.names)}",
            ""]


def asm_unit(table, entries):
    out = [f"/* Generated from tables/{table}.tbl: do not edit. */",
           '#include "entry_protocol.inc"', "", "        ZRV_PC_THUNK", ""]
    for i, e in enumerate(entries):
        if e.hand or e.local:
            continue
        if e.calls:
            out += adapter_lines(e)
            continue
        slot, label = f".Lslot_{table}_{i}", f".Lname_{table}_{i}"
        first = e.names[0]
        out.append(f"/* {', '.join(e.names)} -> {e.backend} */")
        out.append(f"        ZRV_SLOT {slot}, {label}, {e.backend}")
        out.append(f"        ZRV_BEGIN {first}")
        out.append("        ZRV_PC_ECX")
        checked = 1 if e.checked else 0
        if e.call_mode:
            out.append(f"        ZRV_FRAME_BEGIN {slot}, {(-4 * e.pushed) % 16}")
            out += push_lines(e)
            out.append(f"        ZRV_FRAME_END {slot}, {label}, {e.result}, {checked}")
        else:
            out.append(f"        ZRV_TAIL_ENTRY {slot}, {label}, {e.result}, {checked}")
        out.append(f"        ZRV_END {', '.join(e.names)}")
        out.append("")
    out.append('        .section .note.GNU-stack,"",@progbits')
    return "\n".join(out) + "\n"


def version_script(own_names_path, entries):
    own = []
    with open(own_names_path) as f:
        for raw in f:
            line = raw.split("#", 1)[0].strip()
            if line:
                own.append(line)
    lines = ["/* Generated: the library's own names and every entry name; nothing else is exported. */",
             "{", "  global:"]
    lines += [f"    {n};" for n in own]
    table = None
    for e in entries:
        if e.table != table:  # tells which table the following names come from
            table = e.table
            lines.append(f"    /* tables/{table}.tbl */")
        lines.append("    " + " ".join(f"{n};" for n in e.names))
    lines += ["  local:", "    *;", "};"]
    return "\n".join(lines) + "\n"


def recording_functions(entries):
    rows, seen = [], {}
    for e in entries:
        if e.local or e.calls:  # a back-end function written by hand; an adapter has none
            continue
        words = e.pushed
        if e.backend in seen:
            if seen[e.backend] != (words, e.result):
                raise TableError(f"{e.line}: back-end name {e.backend} used with another signature")
            continue
        seen[e.backend] = (words, e.result)
        rows.append(f"REC({e.result}, {e.backend}, {words})")
    return "// Generated from the entry tables: do not edit.\n" + "\n".join(rows) + "\n"


def entry_table(entries):
    rows = []
    for e in entries:
        if e.local or e.converting:  # tested on their own (converting_table)
            continue
        names = ", ".join(f'"{n}"' for n in e.names)
        rows.append(f'ZRV_ENTRY("{e.table}", "{e.backend}", "{"".join(e.words)}", {e.hidden}, \'{e.result}\', '
                    f'{1 if e.checked else 0}, ({{{names}}}))')
    return "// Generated from the entry tables: do not edit.\n" + "\n".join(rows) + "\n"


def converting_table(entries):
    """ZRV_CONVERTING(table, calls, backend, types, hidden, result, names): calls is the exported
    name an adapter calls ("" for an entry with its own slot), backend the back-end function that
    finally receives the words, types the word type of each argument, space-separated."""
    by_name = {e.names[0]: e for e in entries}
    rows = []
    for e in entries:
        if not e.converting:
            continue
        backend = by_name[e.calls].backend if e.calls else e.backend
        names = ", ".join(f'"{n}"' for n in e.names)
        rows.append(f'ZRV_CONVERTING("{e.table}", "{e.calls or ""}", "{backend}", "{" ".join(e.words)}", '
                    f"{e.hidden}, '{e.result}', ({{{names}}}))")
    return "// Generated from the entry tables: do not edit.\n" + "\n".join(rows) + "\n"


def write_if_changed(path, text):
    if os.path.exists(path) and open(path).read() == text:
        return
    with open(path, "w") as f:
        f.write(text)


def main(argv):
    if len(argv) < 4:
        print("usage: gen_entries.py OUTDIR OWN_NAMES TABLE...", file=sys.stderr)
        return 2
    outdir, own_names, tables = argv[1], argv[2], argv[3:]
    os.makedirs(os.path.join(outdir, "entries"), exist_ok=True)
    all_entries = []
    try:
        for path in tables:
            table, entries = read_table(path)
            all_entries += entries
            write_if_changed(os.path.join(outdir, "entries", table + ".S"), asm_unit(table, entries))
        check_unique(all_entries)
        write_if_changed(os.path.join(outdir, "libzrv.map"), version_script(own_names, all_entries))
        write_if_changed(os.path.join(outdir, "recording_functions.def"), recording_functions(all_entries))
        write_if_changed(os.path.join(outdir, "entry_table.inc"), entry_table(all_entries))
        write_if_changed(os.path.join(outdir, "converting_entries.inc"), converting_table(all_entries))
    except TableError as error:
        print(f"gen_entries: {error}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
