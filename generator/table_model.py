"""The entry tables (tables/*.tbl) as plain data: read_tables() parses them into Table and Entry
records, which the emitters (emit_*.py) turn into the library's entries and the lists derived
from them. Bad tables raise TableError with the file and line.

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
import dataclasses
import itertools
import os
import re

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


class TableError(Exception):
    pass


@dataclasses.dataclass(frozen=True, kw_only=True)
class Slot:
    """A slot and the back-end name it resolves; entries that share one share this record. Slots
    are numbered across all tables, in the order their entries are read."""
    number: int
    backend: str


@dataclasses.dataclass(kw_only=True)
class Entry:
    table: str
    names: list
    backend: str | None         # the name its slot resolves; None for an adapter
    words: list                 # word types: one per argument word read, and per constant pushed
    hidden: int                 # hidden lengths of value 1, appended
    result: str                 # result kind, one of RESULTS
    checked: bool
    line: str                   # where the row is, "path:line"
    copy: bool = False          # re-push and call even without hidden lengths
    code: str = "generated"     # "hand": written by hand on this protocol; "local": with logic of its own
    calls: str | None = None    # an adapter: the exported name it calls; it has no slot
    slot: Slot | None = None
    around: str | None = None   # the exported name called before and after the call
    cache: str | None = None    # the interface cache the entry shares with its row, or None

    @property
    def rest(self):
        return REST in self.words

    @property
    def pushed(self):
        """The words the callee receives: the converted arguments and the hidden lengths."""
        return sum(pushed_words(t) for t in self.words) + self.hidden

    @property
    def logged(self):
        """The words the back-end function is tested with: those it receives, or for a trailing *
        the REST_WORDS words that the tests pass and the recording back-end logs."""
        return REST_WORDS if self.rest else self.pushed

    @property
    def converting(self):
        """Reads arguments through the caller's pointers, pushes what the caller did not pass,
        or calls an exported name."""
        return (self.calls is not None or self.around is not None
                or any(by_reference(t) or t == "a" or t.startswith("k") for t in self.words))

    @property
    def role(self):
        """What a call does: "adapter" (calls an exported name), "convert" (see converting) or
        "forward" (hands on the caller's words, widened or with lengths appended)."""
        if self.calls is not None:
            return "adapter"
        return "convert" if self.converting else "forward"

    @property
    def call_mode(self):
        """Re-push and call when something must be appended or converted; else a tail transfer
        (which converts by-reference arguments in place before a trailing *)."""
        if self.rest:
            return False
        return self.hidden > 0 or self.copy or any(t != "w" for t in self.words)

    def rest_words(self):
        """How many words of the rest of the caller's area (a trailing *) are tested and logged."""
        return REST_WORDS - sum(pushed_words(t) for t in self.words if t != REST) if self.rest else 0


@dataclasses.dataclass(kw_only=True)
class Table:
    name: str
    entries: list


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


@dataclasses.dataclass(kw_only=True)
class Also:
    """An @also line: one more entry per row."""
    forms: list
    ref: bool = False
    own: bool = False
    backend: object = None      # the form function of its own back-end name
    around: str | None = None


def parse_also(value, where):
    codes, *options = value.split()
    also = Also(forms=forms_of(codes, where))
    for option in options:
        key, _, v = option.partition("=")
        if option in ("ref", "own"):
            setattr(also, option, True)
        elif key == "backend" and v:
            also.backend = form(v)
            if also.backend is None:
                raise TableError(f"{where}: unknown form {v!r}")
        elif key == "around" and v:
            also.around = v
        else:
            raise TableError(f"{where}: unknown @also option {option!r}")
    if also.backend and not also.own:
        raise TableError(f"{where}: an @also entry with its own back-end name needs own")
    return also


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


def read_table(path, slot_numbers):
    """One table's entries; their new slots take the next numbers of slot_numbers (an iterator)."""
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
                    also = [] if value == "none" else also + [parse_also(value, where)]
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
                if "slot" in attributes:
                    owner = by_first_name.get(attributes["slot"])
                    if owner is None:
                        raise TableError(f"{where}: no earlier entry {attributes['slot']} to share a slot with")
                    slot = owner.slot
                    backend = slot.backend
                else:
                    if "backend" in attributes:
                        backend = attributes["backend"]
                    elif backend_code == "first":
                        backend = names[0]
                    elif form(backend_code):
                        backend = form(backend_code)(key)
                    else:
                        raise TableError(f"{where}: unknown @backend {backend_code!r}")
                    slot = Slot(number=next(slot_numbers), backend=backend)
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
                main = Entry(table=name, names=names, backend=backend, words=values, hidden=hidden, result=result,
                             checked=checked, line=where, copy="copy" in attributes, code=code or "generated",
                             slot=slot, cache=cache)
                entries.append(main)
                by_first_name[names[0]] = main
                if adapter_forms:
                    entries.append(Entry(table=name, names=[f(key) for f in adapter_forms], backend=None,
                                         words=references_of(words), hidden=0, result=result, checked=False,
                                         line=where, calls=names[0]))
                for a in row_also:
                    a_words = references_of(words) if a.ref else values
                    check_words(a_words, where)
                    if a.around:
                        if result != "v" or REST in a_words:
                            raise TableError(f"{where}: an around entry returns nothing and has no *")
                        a_words = a_words + [AROUND_REFERENCE if a.ref else AROUND_VALUE]
                    a_backend = a.backend(key) if a.backend else backend
                    a_slot = Slot(number=next(slot_numbers), backend=a_backend) if a.own else main.slot
                    entries.append(Entry(table=name, names=[f(key) for f in a.forms], backend=a_backend,
                                         words=a_words, hidden=0, result=result, checked=checked, line=where,
                                         copy="copy" in attributes, slot=a_slot, around=a.around, cache=cache))
    return Table(name=name, entries=entries)


def check_unique(entries):
    seen = {}
    for e in entries:
        for n in e.names:
            if not re.fullmatch(r"[A-Za-z_][A-Za-z0-9_]*", n):
                raise TableError(f"{e.line}: bad name {n!r}")
            if n in seen:
                raise TableError(f"{e.line}: name {n} already defined at {seen[n]}")
            seen[n] = e.line


def check_backends(entries):
    """A back-end name stands for one function: every entry that resolves it, but for those with
    logic of their own, hands it as many words and expects the same result kind."""
    seen = {}
    for e in entries:
        if e.code == "local" or e.calls:
            continue
        signature = (e.logged, e.result)
        if seen.setdefault(e.backend, signature) != signature:
            raise TableError(f"{e.line}: back-end name {e.backend} used with another signature")


def read_tables(paths):
    """All tables, in order, with their slots numbered across them; checks the names and the
    back-end names of the whole."""
    slot_numbers = itertools.count()
    tables = [read_table(path, slot_numbers) for path in paths]
    entries = [e for t in tables for e in t.entries]
    check_unique(entries)
    check_backends(entries)
    return tables


def arguments(words):
    """Each word type with the index of the caller's argument word it reads (None: a constant)."""
    index, out = 0, []
    for t in words:
        out.append((t, index if takes_argument(t) else None))
        index += takes_argument(t)
    return out


