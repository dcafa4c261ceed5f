#!/usr/bin/env python3
"""Generates the forwarding entries of libzrv.so and everything derived from the same tables.

Input: the entry tables (tables/*.tbl), one row per entry. Output, for a build directory:
  entries/<table>.S        the entries of each table, as i386 assembly (entries/entry_protocol.inc)
  libzrv.map               the version script: the library's own names plus every entry name
  recording_functions.def  REC(kind, backend name, words) rows for the recording test back-end
  entry_table.inc          ZRV_ENTRY(...) rows for the conformance tests, with the type letter of
                           each forwarded word and the entry's slot
  converting_entries.inc   ZRV_CONVERTING(...) rows: the entries that convert (read arguments
                           through the caller's pointers, push constants or addresses, call an
                           exported name), with their word types, for their own tests

Table syntax (whitespace-separated columns; '#' starts a comment):
  @forms CODES    how a row's key becomes its alias set. CODES is a comma list of
                  U (upper case), l (lower case), l_ (lower case + "_"), l__ (lower case + "__"),
                  U_ (upper case + "_"), U__ (upper case + "__"), K (the key as written), each
                  optionally after TEXT. (the form of TEXT followed by the key: with the key sCeil,
                  v.K is vsCeil and vm.U_ VMSCEIL_); or "list": the key is the comma-separated
                  names.
  @backend CODE   the name passed to the resolver: one of the form codes, or "first" (the first
                  name of the set). A row may override it with backend=NAME.
  @check checked|unchecked
  @kinds L=TYPE ...  pattern letters: from here on WORDS is a string of these letters, one per
                  argument (e.g. "@kinds v=r p=w" and then vvp for r,r,w), optionally with +H.
                  "@kinds none" returns to counts and typed groups.
  @adapter CODES  from here on every row also gives an adapter, named by these form codes: it
                  takes the row's WORDS (typically by reference), converts them and calls the
                  first name of the row's entry through the dynamic binding (a PLT call), so that
                  an application defining that name receives the call. It has no slot. The row's
                  own entry then takes the values (below). "@adapter none" ends the section.
  @also CODES [ref] [own] [backend=CODE] [around=NAME]
                  from here on every row also gives one more entry, named by these form codes.
                  It shares the slot and back-end name of the row's entry, or with "own" has a
                  slot of its own (and with backend=CODE another back-end name). With "ref" it
                  takes the row's WORDS by reference, otherwise the values. around=NAME: it takes
                  one argument more, last, and calls the exported NAME through the dynamic binding
                  before its call, with that argument's address (or, with "ref", the argument
                  itself), and after it with the address of a 64-bit word holding what the first
                  call returned (low half; the high half is 0); its result kind must be v. Several
                  @also lines add up; "@also none" ends them.
  @interface cached|none
                  cached: from here on the entries of a row first make sure that the loader's
                  interface decision is taken: they share a cache word, -1 until they have called
                  zrv_determine_interface and stored its value.
  Values: where a section has entries that take WORDS by reference (@adapter, @also ... ref),
  the row's own entry and the @also entries without "ref" take the values instead: each
  by-reference type becomes the plain words it pushes (r8 two w, ro one w, ...); a pattern letter
  defined as X/Y takes X in these entries and Y in the by-reference ones.
  KEY WORDS RESULT [attribute ...]
    KEY      name pattern; {A,B,C} expands to one entry per alternative, [X] to one entry
             without and one with X.
    WORDS    the argument words the entry forwards: a count N, or a comma list of typed groups
             such as 2b,11w (w a 32-bit word, b a signed char and h a signed 16-bit value, each
             sign-extended when re-pushed); "+H" appends H hidden lengths of value 1. Under
             @kinds a string of pattern letters, "0" for no argument.
             Other types: a (the address of the argument word itself), k<N> (the constant N;
             takes no argument), and a trailing * (the rest of the caller's argument area, of
             unstated length: the entry makes a tail transfer, converting the by-reference
             arguments before the * in place, which only r, ro, rb and rh can be; the recording
             back-end logs REST_WORDS words of it).
             By-reference types: the caller passes a pointer and the entry pushes what it points
             to: r (4 bytes), r8, r12, r16 (8, 12 or 16 bytes copied whole, as 2, 3 or 4 words in
             memory order), rb, rh (a signed char or 16-bit value, widened with its sign), rs
             (the working-precision scalar: 4, 8, 8 or 16 bytes for the precision letter s, d, c
             or z chosen in the key's last {..} group, case ignored), ro (4 bytes, or 0 when the
             argument is a null pointer). An entry with any of these re-pushes and calls.
    RESULT   v none, i 32-bit integer, l 64-bit integer, p pointer, f float, d double,
             s structure returned through a hidden pointer (the callee pops it).
    WORDS and RESULT may instead list one value per alternative of the key's last {..} or [..]
    group, separated by "/": {S,D}DOT 5 f/d, or LAPACKE_{s,d}gesv[_work] 8/8 (without/with).
    attributes: backend=NAME; copy (re-push the words and call, even without hidden lengths);
             slot=NAME (share the slot, and so the back-end name, of the table's earlier entry
             whose first name is NAME); also=none (the row gives none of the @also entries);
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
    "U__": lambda k: k.upper() + "__",
    "K": lambda k: k,
}
RESULTS = set("vilpfds")
SIGN_EXTENDED = ("b", "h")  # a char, a 16-bit value: re-pushed widened with their sign
# By-reference word types: the entry pushes what the caller's pointer points to.
REFERENCE_BLOCKS = {"r": 4, "r8": 8, "r12": 12, "r16": 16}  # bytes, copied whole
REFERENCE_SIGNED = ("rb", "rh")                             # widened with their sign
PRECISION_BYTES = {"s": 4, "d": 8, "c": 8, "z": 16}         # the working-precision scalar, "rs"
WORD_TYPE = r"(?:w|b|h|a|k-?\d+|r(?:o|b|h|s|8|12|16)?)"
WORD_GROUP = re.compile(rf"(\d*)({WORD_TYPE})")
KIND = re.compile(rf"{WORD_TYPE}(?:/{WORD_TYPE})?")  # a pattern letter's type, or X/Y (values/reference)
REST = "*"            # the rest of the caller's argument area
REST_WORDS = 8        # how many words of it the recording back-end logs
AROUND_VALUE, AROUND_REFERENCE = "@a", "@w"  # the argument handed to the around calls


def form(code):
    """The name-making function of a form code, TEXT.CODE included; None if unknown."""
    prefix, _, base = code.rpartition(".")
    if base not in FORMS:
        return None
    return lambda k: FORMS[base](prefix + k)


def forms_of(value, where):
    codes = [c.strip() for c in value.split(",")]
    functions = [form(c) for c in codes]
    if None in functions:
        raise TableError(f"{where}: unknown form in {value!r}")
    return functions


def pushed_words(word_type):
    """How many words the entry pushes for one argument of this type."""
    if word_type in (REST, AROUND_VALUE, AROUND_REFERENCE):
        return 0
    return REFERENCE_BLOCKS.get(word_type, 4) // 4


def takes_argument(word_type):
    """Whether the type stands for one of the caller's argument words (a constant does not)."""
    return not word_type.startswith("k") and word_type != REST


def by_reference(word_type):
    return word_type in REFERENCE_BLOCKS or word_type in REFERENCE_SIGNED or word_type in ("rs", "ro")


def values_of(words):
    """The words of an entry that takes the values of a by-reference pattern."""
    out = []
    for t in words:
        if "/" in t:
            out.append(t.split("/")[0])
        elif by_reference(t):
            out += ["w"] * pushed_words(t)
        else:
            out.append(t)
    return out


def references_of(words):
    return [t.split("/")[1] if "/" in t else t for t in words]


class TableError(Exception):
    pass


class Slot:
    """A slot and the back-end name it resolves; entries that share one share this object."""
    count = 0

    def __init__(self, backend):
        self.backend = backend
        self.id = Slot.count
        Slot.count += 1


class Entry:
    def __init__(self, table, names, backend, words, hidden, result, checked, copy, hand, line,
                 local=False, calls=None, slot=None, around=None, cache=None):
        self.table = table
        self.names = names
        self.backend = backend
        self.words = words          # word types: one per argument word read, and per constant pushed
        self.hidden = hidden
        self.result = result
        self.checked = checked
        self.copy = copy
        self.hand = hand
        self.line = line
        self.local = local          # written by hand with logic of its own (code=local)
        self.calls = calls          # an adapter: the exported name it calls; it has no slot
        self.slot = slot if slot is not None or calls else Slot(backend)
        self.around = around        # the exported name called before and after the call
        self.cache = cache          # the interface cache the entry shares with its row, or None

    @property
    def rest(self):
        return REST in self.words

    @property
    def pushed(self):
        """The words the callee receives: the converted arguments and the hidden lengths."""
        return sum(pushed_words(t) for t in self.words) + self.hidden

    @property
    def logged(self):
        """The words the recording back-end logs for the entry's back-end function."""
        return REST_WORDS if self.rest else self.pushed

    @property
    def converting(self):
        """Reads arguments through the caller's pointers, pushes what the caller did not pass,
        or calls an exported name."""
        return (self.calls is not None or self.around is not None
                or any(by_reference(t) or t == "a" or t.startswith("k") for t in self.words))

    @property
    def call_mode(self):
        """Re-push and call when something must be appended or converted; else a tail transfer
        (which converts by-reference arguments in place before a trailing *)."""
        if self.rest:
            return False
        return self.hidden > 0 or self.copy or any(t != "w" for t in self.words)

    def test_types(self):
        """The word types for the tests: a trailing * becomes plain words, up to the REST_WORDS
        words that the recording back-end logs."""
        types = [t for t in self.words if t != REST]
        if self.rest:
            types += ["w"] * (REST_WORDS - sum(pushed_words(t) for t in types))
        return types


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
    m = re.fullmatch(r"([0-9a-z,\-]*?)(\*?)(?:\+(\d+))?", text)
    if not m or not (m.group(1) or m.group(2)):
        raise TableError(f"{where}: bad word column {text!r}")
    words_text, rest, hidden = m.group(1).rstrip(","), [REST] if m.group(2) else [], int(m.group(3) or 0)
    if kinds:  # a pattern: one letter per argument
        if words_text == "0":
            return rest, hidden
        if any(letter not in kinds for letter in words_text):
            raise TableError(f"{where}: pattern {words_text!r} uses a letter outside @kinds")
        return [kinds[letter] for letter in words_text] + rest, hidden
    if words_text.isdigit():
        return ["w"] * int(words_text) + rest, hidden
    words = []
    for group in filter(None, words_text.split(",")):
        g = WORD_GROUP.fullmatch(group)
        if not g:
            raise TableError(f"{where}: bad word group {group!r}")
        words += [g.group(2)] * int(g.group(1) or 1)
    return words + rest, hidden


def parse_kinds(value, where):
    kinds = {}
    for item in value.split():
        letter, _, word_type = item.partition("=")
        if len(letter) != 1 or not KIND.fullmatch(word_type):
            raise TableError(f"{where}: bad @kinds item {item!r}")
        kinds[letter] = word_type
    return kinds


class Also:
    """An @also line: one more entry per row."""

    def __init__(self, value, where):
        codes, *options = value.split()
        self.forms = forms_of(codes, where)
        self.ref = self.own = False
        self.backend = self.around = None
        for option in options:
            key, _, v = option.partition("=")
            if option in ("ref", "own"):
                setattr(self, option, True)
            elif key == "backend" and v:
                self.backend = form(v)
                if self.backend is None:
                    raise TableError(f"{where}: unknown form {v!r}")
            elif key == "around" and v:
                self.around = v
            else:
                raise TableError(f"{where}: unknown @also option {option!r}")
        if self.backend and not self.own:
            raise TableError(f"{where}: an @also entry with its own back-end name needs own")


def check_words(words, where):
    if REST in words[:-1]:
        raise TableError(f"{where}: * must come last")
    if REST in words and any(t not in ("w", "r", "ro", "rb", "rh") for t in words[:-1]):
        raise TableError(f"{where}: before a * only w, r, ro, rb and rh (converted in place)")
    if sum(pushed_words(t) for t in words) > (REST_WORDS if REST in words else 32):
        raise TableError(f"{where}: too many words")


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
    kinds, adapter_forms, also, interface = None, None, [], False
    entries, by_first_name = [], {}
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
                    forms = value if value == "list" else forms_of(value, where)
                elif key == "@backend":
                    backend_code = value
                elif key == "@check":
                    if value not in ("checked", "unchecked"):
                        raise TableError(f"{where}: @check must be checked or unchecked")
                    checked = value == "checked"
                elif key == "@kinds":
                    kinds = None if value == "none" else parse_kinds(value, where)
                elif key == "@adapter":
                    adapter_forms = None if value == "none" else forms_of(value, where)
                elif key == "@also":
                    also = [] if value == "none" else also + [Also(value, where)]
                elif key == "@interface":
                    if value not in ("cached", "none"):
                        raise TableError(f"{where}: @interface must be cached or none")
                    interface = value == "cached"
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
            unknown = set(attributes) - {"backend", "copy", "code", "slot", "also"}
            if unknown:
                raise TableError(f"{where}: unknown attribute {sorted(unknown)}")
            if attributes.get("code", "hand") not in ("hand", "local"):
                raise TableError(f"{where}: code must be hand or local")
            if attributes.get("also", "none") != "none":
                raise TableError(f"{where}: also can only be none")
            expanded, alternatives = expand_pattern(pattern)
            results = per_alternative(result, alternatives, where, "result")
            for r in results:
                if r not in RESULTS:
                    raise TableError(f"{where}: unknown result {r!r}")
            word_columns = [parse_words(w, where, kinds)
                            for w in per_alternative(word_text, alternatives, where, "word")]
            row_also = [] if "also" in attributes else also
            # The pattern letters are written for the section: where it has entries that take them by
            # reference, the row's own entry takes the values, also when the row gives no @also entry.
            references = adapter_forms is not None or any(a.ref for a in also)
            for key, alternative in expanded:
                words, hidden = word_columns[alternative]
                result = results[alternative]
                names = key.split(",") if forms == "list" else [f(key) for f in forms]
                slot = None
                if "slot" in attributes:
                    owner = by_first_name.get(attributes["slot"])
                    if owner is None:
                        raise TableError(f"{where}: no earlier entry {attributes['slot']} to share a slot with")
                    slot = owner.slot
                    backend = slot.backend
                elif "backend" in attributes:
                    backend = attributes["backend"]
                elif backend_code == "first":
                    backend = names[0]
                elif form(backend_code):
                    backend = form(backend_code)(key)
                else:
                    raise TableError(f"{where}: unknown @backend {backend_code!r}")
                code = attributes.get("code")
                words = with_precision(words, pattern, key, where)
                values = values_of(words) if references else words
                if any("/" in t for t in values):
                    raise TableError(f"{where}: X/Y pattern letters need entries that take references")
                check_words(values, where)
                if (adapter_forms or row_also) and (hidden or code):
                    raise TableError(f"{where}: a row with adapters or @also entries has no hidden lengths "
                                     "and no code=")
                cache = f"{name}_{len(entries)}" if interface else None
                main = Entry(name, names, backend, values, hidden, result, checked, "copy" in attributes,
                             code == "hand", where, local=code == "local", slot=slot, cache=cache)
                entries.append(main)
                by_first_name[names[0]] = main
                if adapter_forms:
                    entries.append(Entry(name, [f(key) for f in adapter_forms], None, references_of(words), 0,
                                         result, False, False, False, where, calls=names[0]))
                for a in row_also:
                    a_words = references_of(words) if a.ref else values
                    check_words(a_words, where)
                    if a.around:
                        if result != "v" or REST in a_words:
                            raise TableError(f"{where}: an around entry returns nothing and has no *")
                        a_words = a_words + [AROUND_REFERENCE if a.ref else AROUND_VALUE]
                    a_backend = a.backend(key) if a.backend else backend
                    entries.append(Entry(name, [f(key) for f in a.forms], a_backend, a_words, 0, result,
                                         checked, "copy" in attributes, False, where,
                                         slot=None if a.own else main.slot, around=a.around, cache=cache))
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


def arguments(words):
    """Each word type with the index of the caller's argument word it reads (None: a constant)."""
    index, out = 0, []
    for t in words:
        out.append((t, index if takes_argument(t) else None))
        index += takes_argument(t)
    return out


def push_lines(e):
    """The pushes of a re-pushing entry (entry_protocol.inc's ZRV_PUSH_*): the hidden lengths, then
    the arguments from last to first, each named by the index of the caller's argument word."""
    out = [f"        ZRV_PUSH_LENGTHS {e.hidden}"] if e.hidden else []
    for word_type, index in reversed(arguments(e.words)):
        if word_type in (AROUND_VALUE, AROUND_REFERENCE):
            continue  # handed to the around calls only
        if word_type == "w":
            out.append(f"        ZRV_PUSH_WORD {index}")
        elif word_type.startswith("k"):
            out.append(f"        ZRV_PUSH_CONSTANT {word_type[1:]}")
        elif word_type == "a":
            out.append(f"        ZRV_PUSH_ADDRESS {index}")
        elif word_type in SIGN_EXTENDED:
            out.append(f"        ZRV_PUSH_SIGNED {index}, {word_type}")
        elif word_type in REFERENCE_BLOCKS:
            out.append(f"        ZRV_PUSH_BLOCK {index}, {pushed_words(word_type)}")
        else:  # widened with its sign, or optional
            out.append(f"        ZRV_PUSH_THROUGH {index}, {word_type}")
    return out


def in_place_lines(e):
    """A tail-transfer entry's conversions: each by-reference argument before the * replaced in
    the caller's argument area (which belongs to the callee) by the value it points to."""
    return [f"        ZRV_CONVERT_IN_PLACE {index}, {word_type}"
            for word_type, index in arguments(e.words) if by_reference(word_type)]


def empty_exit(e):
    """The shared exit (entry_support.S) of an entry whose slot stays empty: by result kind, and
    whether the entry is checked."""
    kind = {"f": "x87", "d": "x87", "s": "struct"}.get(e.result, "int")
    return f"zrv_empty_{kind}_{1 if e.checked else 0}"


def adapter_lines(e):
    """An adapter: no slot; converts on an aligned frame and calls its target through the PLT."""
    return [f"/* {', '.join(e.names)} -> {e.calls}, through the dynamic binding */",
            f"        ZRV_BEGIN {e.names[0]}",
            "        ZRV_GOT_ECX",
            f"        ZRV_ALIGNED_FRAME {e.pushed}"] + push_lines(e) + [
            f"        ZRV_CALL_BOUND {e.calls}, {e.result}",
            f"        ZRV_END {', '.join(e.names)}",
            ""]


def around_lines(e, slot, label):
    """The calls of the exported around name before and after the call (entry_protocol.inc)."""
    around_type, index = arguments(e.words)[-1]
    hand_over = "ZRV_PUSH_ADDRESS" if around_type == AROUND_VALUE else "ZRV_PUSH_WORD"
    return ([f"        ZRV_AROUND_BEGIN {slot}", f"        {hand_over} {index}",
             f"        ZRV_AROUND_CALL {e.around}, {e.pushed}"] + push_lines(e) +
            [f"        ZRV_AROUND_END {slot}, {label}, {e.around}, {e.pushed}, {empty_exit(e)}"])


def asm_unit(table, entries):
    out = [f"/* Generated from tables/{table}.tbl: do not edit. */",
           '#include "entry_protocol.inc"', "", "        ZRV_PC_THUNK", ""]
    slots_made, caches_made = set(), set()
    for e in entries:
        if e.hand or e.local:
            continue
        if e.calls:
            out += adapter_lines(e)
            continue
        slot, label = f".Lslot_{table}_{e.slot.id}", f".Lname_{table}_{e.slot.id}"
        out.append(f"/* {', '.join(e.names)} -> {e.backend} */")
        if e.slot.id not in slots_made:
            slots_made.add(e.slot.id)
            out.append(f"        ZRV_SLOT {slot}, {label}, {e.backend}")
        if e.cache and e.cache not in caches_made:
            caches_made.add(e.cache)
            out.append(f"        ZRV_CACHE .Lcache_{e.cache}")
        out.append(f"        ZRV_BEGIN {e.names[0]}")
        out.append("        ZRV_PC_ECX")
        if e.cache:
            out.append(f"        ZRV_INTERFACE_CACHE .Lcache_{e.cache}")
        if e.around:
            out += around_lines(e, slot, label)
        elif e.call_mode:
            out.append(f"        ZRV_FRAME_BEGIN {slot}, {e.pushed}")
            out += push_lines(e)
            out.append(f"        ZRV_FRAME_END {slot}, {label}, {e.result}, {empty_exit(e)}")
        else:
            out += in_place_lines(e)
            out.append(f"        ZRV_TAIL_ENTRY {slot}, {label}, {empty_exit(e)}")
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
        if e.backend in seen:
            if seen[e.backend] != (e.logged, e.result):
                raise TableError(f"{e.line}: back-end name {e.backend} used with another signature")
            continue
        seen[e.backend] = (e.logged, e.result)
        rows.append(f"REC({e.result}, {e.backend}, {e.logged})")
    return "// Generated from the entry tables: do not edit.\n" + "\n".join(rows) + "\n"


def entry_table(entries):
    rows = []
    for e in entries:
        if e.local or e.converting:  # tested on their own (converting_table)
            continue
        names = ", ".join(f'"{n}"' for n in e.names)
        rows.append(f'ZRV_ENTRY("{e.table}", "{e.backend}", "{"".join(e.test_types())}", {e.hidden}, '
                    f'\'{e.result}\', {1 if e.checked else 0}, {e.slot.id}, ({{{names}}}))')
    return "// Generated from the entry tables: do not edit.\n" + "\n".join(rows) + "\n"


def converting_table(entries):
    """ZRV_CONVERTING(table, calls, backend, types, hidden, result, checked, slot, around, names):
    calls is the exported name an adapter calls ("" for an entry with a slot), backend the back-end
    function that finally receives the words, types the word type of each argument,
    space-separated (@a or @w last: the argument whose address, or which itself, an around entry
    hands to its around calls), slot the slot that a call resolves (an adapter's: its target's),
    around the exported name it calls around its call ("" for none)."""
    by_name = {e.names[0]: e for e in entries}
    rows = []
    for e in entries:
        if not e.converting or e.local:
            continue
        backend = by_name[e.calls].backend if e.calls else e.backend
        names = ", ".join(f'"{n}"' for n in e.names)
        slot = (by_name[e.calls] if e.calls else e).slot.id
        rows.append(f'ZRV_CONVERTING("{e.table}", "{e.calls or ""}", "{backend}", "{" ".join(e.test_types())}", '
                    f"{e.hidden}, '{e.result}', {1 if e.checked else 0}, {slot}, \"{e.around or ''}\", ({{{names}}}))")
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
