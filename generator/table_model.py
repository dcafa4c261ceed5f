"""The entry tables (tables/*.tbl) as plain data: read_tables() parses them into Table and Entry
records, which the emitters (emit_*.py) turn into the library's entries and the lists derived
from them. Bad tables raise TableError with the file and line.

The table syntax (sections, entry lines, rows, the word letters) is described in tables/README.md.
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
# The word letters of the WORDS column, the same in every table. Each stands for the word type
# (that of entry_list.inc's types column) an entry pushes for one argument. "X/Y": X in the entries
# that take the values (an @entry line's "values"), Y in the others; in the value entries a
# by-reference type becomes the plain words it pushes (values_of).
LETTERS = {
    "p": "w",       # the argument word, passed unchanged
    "c": "b",       # a signed char passed by value, widened with its sign
    "h": "h",       # a signed 16-bit value passed by value, widened with its sign
    "v": "r",       # a 4-byte value read through the argument
    "q": "r8",      # an 8-byte value read through the argument, copied whole
    "m": "r12",     # a 12-byte block read through the argument, copied whole
    "s": "rs",      # the working-precision scalar read through the argument (with_precision)
    "b": "rb",      # a signed byte read through the argument, widened with its sign
    "o": "ro",      # a 4-byte value read through the argument, 0 for a null argument
    "a": "a/w",     # value entries push the argument's address; the others the argument itself
    "k": "k1",      # the constant 1, in place of an argument that does not exist
    "l": "k-1/w",   # value entries push -1 (no such argument); the others pass their own
}
PLAIN = "p"           # a WORDS count N stands for N of these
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
    repush: bool = False        # re-push and call even without hidden lengths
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
        return self.hidden > 0 or self.repush or any(t != "w" for t in self.words)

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
        raise TableError(f"{where}: unknown form code in {value!r} (codes: {' '.join(FORMS)}, each optionally "
                         "after TEXT.)")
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


def parse_words(text, where):
    """A WORDS column: the word types, one per argument (a trailing * for the rest of the caller's
    area), and the number of hidden lengths. N alone is N plain words, "0" none; otherwise letters
    of LETTERS, each optionally after a repeat count, optionally separated by commas."""
    m = re.fullmatch(r"([0-9a-z,]*?)(\*?)(?:\+(\d+))?", text)
    if not m or not (m.group(1) or m.group(2)):
        raise TableError(f"{where}: bad word column {text!r} (a count, or word letters, then "
                         "optionally * and +H)")
    body, rest, hidden = m.group(1), [REST] if m.group(2) else [], int(m.group(3) or 0)
    if body.isdigit():
        return [LETTERS[PLAIN]] * int(body) + rest, hidden
    if not re.fullmatch(r"(?:\d*[a-z],?)*", body):
        raise TableError(f"{where}: bad word column {text!r}: a repeat count must precede a letter")
    words = []
    for count, letter in re.findall(r"(\d*)([a-z])", body):
        if letter not in LETTERS:
            raise TableError(f"{where}: unknown word letter {letter!r} in {text!r} "
                             f"(letters: {' '.join(LETTERS)})")
        words += [LETTERS[letter]] * int(count or 1)
    return words + rest, hidden


def check_words(words, where):
    if REST in words[:-1]:
        raise TableError(f"{where}: * must come last")
    if REST in words and any(t not in ("w", "r", "ro", "rb") for t in words[:-1]):
        raise TableError(f"{where}: before a * only p, v, o and b (the entry converts them in place)")
    limit = REST_WORDS if REST in words else 32
    if sum(pushed_words(t) for t in words) > limit:
        raise TableError(f"{where}: too many words: {sum(pushed_words(t) for t in words)} pushed, at most {limit}"
                         + (" before a *" if REST in words else ""))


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
        raise TableError(f"{where}: the word letter s needs a precision letter s, d, c or z in the key's "
                         "last {..} group")
    block = {4: "r", 8: "r8", 16: "r16"}[PRECISION_BYTES[letter]]
    return [block if t == "rs" else t for t in words]


@dataclasses.dataclass(kw_only=True)
class EntryLine:
    """An @entry line: one entry that every row of its section gives. The section's first is the
    row's own entry; the others are more entries of the same function."""
    names: object               # the key -> the entry's names
    backend: object = None      # the key and the names -> the back-end name; None: the row entry's
    values: bool = False        # takes the values of the by-reference letters
    own: bool = False           # a slot of its own (the row's own entry always has one)
    around: str | None = None   # the exported name called before and after the call
    adapter: bool = False       # no slot: calls the row's own entry through the dynamic binding


def form_codes(value, where):
    """The name-making functions of a comma list of form codes, as one function of the key."""
    functions = forms_of(value, where)
    return lambda key: [f(key) for f in functions]


def parse_entry_line(value, where, first):
    """An @entry line; first: the section's first, the row's own entry."""
    codes, *options = value.split() or [""]
    if codes == "list":
        if not first:
            raise TableError(f"{where}: only the section's first @entry can take its names from a list")
        line = EntryLine(names=lambda key: key.split(","))
    else:
        line = EntryLine(names=form_codes(codes, where))
    for option in options:
        key, _, v = option.partition("=")
        if option in ("values", "own", "adapter"):
            setattr(line, option, True)
        elif key == "backend" and v:
            if v == "first" and first:
                line.backend = lambda key, names: names[0]
            elif form(v):
                line.backend = lambda key, names, f=form(v): f(key)
            else:
                raise TableError(f"{where}: unknown back-end form {v!r} (a form code" +
                                 (", or first)" if first else ")"))
        elif key == "around" and v:
            line.around = v
        else:
            raise TableError(f"{where}: unknown @entry option {option!r} "
                             "(backend=CODE, values, own, around=NAME, adapter)")
    if first:
        if line.backend is None:
            raise TableError(f"{where}: the section's first @entry (the row's own entry) needs backend=CODE")
        if line.own or line.around or line.adapter:
            raise TableError(f"{where}: the section's first @entry is the row's own entry: no own, around= "
                             "or adapter")
    elif line.adapter and (line.values or line.own or line.backend or line.around):
        raise TableError(f"{where}: an adapter takes the arguments as written and has no slot: no values, "
                         "own, backend= or around=")
    elif line.backend and not line.own:
        raise TableError(f"{where}: an @entry with a back-end name of its own needs own")
    return line


@dataclasses.dataclass(kw_only=True)
class Section:
    """An @section ... @end block: its options and @entry lines, then its rows."""
    where: str
    checked: bool
    repush: bool = False        # re-push the words and call, even without hidden lengths
    interface: bool = False     # the row's entries first make sure the interface decision is taken
    entries: list = dataclasses.field(default_factory=list)
    rows: int = 0


def parse_section(value, where):
    options = value.split()
    checks = [o for o in options if o in ("checked", "unchecked")]
    if len(checks) != 1:
        raise TableError(f"{where}: @section needs checked or unchecked")
    section = Section(where=where, checked=checks[0] == "checked")
    for option in options:
        if option in ("repush", "interface"):
            setattr(section, option, True)
        elif option not in ("checked", "unchecked"):
            raise TableError(f"{where}: unknown @section option {option!r} (checked|unchecked, repush, "
                             "interface)")
    return section


def words_of(line, words):
    """The words an entry of this @entry line takes from its row's letters."""
    return values_of(words) if line.values else references_of(words)


ROW_ATTRIBUTES = ("backend", "slot", "code")


def read_row(columns, section, name, where, entries, by_first_name, slot_numbers):
    """The entries of one row of a section."""
    pattern, word_text, result = columns[:3]
    attributes = {}
    for attribute in columns[3:]:
        k, _, v = attribute.partition("=")
        if k not in ROW_ATTRIBUTES or not v:
            raise TableError(f"{where}: unknown attribute {attribute!r} (backend=NAME, slot=NAME, "
                             "code=hand|local)")
        attributes[k] = v
    if attributes.get("code", "hand") not in ("hand", "local"):
        raise TableError(f"{where}: code must be hand or local")
    expanded, alternatives = expand_pattern(pattern)
    results = per_alternative(result, alternatives, where, "result")
    for r in results:
        if r not in RESULTS:
            raise TableError(f"{where}: unknown result {r!r} (one of {' '.join(sorted(RESULTS))})")
    word_columns = [parse_words(w, where) for w in per_alternative(word_text, alternatives, where, "word")]
    own_line, more = section.entries[0], section.entries[1:]
    code = attributes.get("code")
    for key, alternative in expanded:
        words, hidden = word_columns[alternative]
        result = results[alternative]
        names = own_line.names(key)
        if "slot" in attributes:
            owner = by_first_name.get(attributes["slot"])
            if owner is None:
                raise TableError(f"{where}: no earlier entry {attributes['slot']} to share a slot with")
            slot = owner.slot
            backend = slot.backend
        else:
            backend = attributes.get("backend") or own_line.backend(key, names)
            slot = Slot(number=next(slot_numbers), backend=backend)
        words = with_precision(words, pattern, key, where)
        own_words = words_of(own_line, words)
        check_words(own_words, where)
        if more and (hidden or code):
            raise TableError(f"{where}: a row of a section with more than one @entry has no hidden lengths "
                             "and no code=")
        cache = f"{name}_{len(entries)}" if section.interface else None
        main = Entry(table=name, names=names, backend=backend, words=own_words, hidden=hidden, result=result,
                     checked=section.checked, line=where, repush=section.repush, code=code or "generated",
                     slot=slot, cache=cache)
        entries.append(main)
        by_first_name[names[0]] = main
        for line in more:
            if line.adapter:
                entries.append(Entry(table=name, names=line.names(key), backend=None, words=words_of(line, words),
                                     hidden=0, result=result, checked=False, line=where, calls=names[0]))
                continue
            a_words = words_of(line, words)
            check_words(a_words, where)
            if line.around:
                if result != "v" or REST in a_words:
                    raise TableError(f"{where}: an entry with around= returns nothing (result v) and has no *")
                a_words = a_words + [AROUND_VALUE if line.values else AROUND_REFERENCE]
            a_backend = line.backend(key, names) if line.backend else backend
            a_slot = Slot(number=next(slot_numbers), backend=a_backend) if line.own else main.slot
            entries.append(Entry(table=name, names=line.names(key), backend=a_backend, words=a_words, hidden=0,
                                 result=result, checked=section.checked, line=where, repush=section.repush,
                                 slot=a_slot, around=line.around, cache=cache))


def read_table(path, slot_numbers):
    """One table's entries; their new slots take the next numbers of slot_numbers (an iterator)."""
    name = os.path.splitext(os.path.basename(path))[0]
    section, entries, by_first_name = None, [], {}
    with open(path) as f:
        for number, raw in enumerate(f, 1):
            where = f"{path}:{number}"
            line = raw.split("#", 1)[0].strip()
            if not line:
                continue
            if line.startswith("@"):
                key, _, value = line.partition(" ")
                value = value.strip()
                if key == "@section":
                    if section is not None:
                        raise TableError(f"{where}: @section inside the section opened at {section.where} "
                                         "(close it with @end)")
                    section = parse_section(value, where)
                elif key == "@entry":
                    if section is None:
                        raise TableError(f"{where}: @entry outside a section")
                    if section.rows:
                        raise TableError(f"{where}: @entry after the section's rows")
                    section.entries.append(parse_entry_line(value, where, first=not section.entries))
                elif key == "@end":
                    if section is None:
                        raise TableError(f"{where}: @end without @section")
                    if value:
                        raise TableError(f"{where}: @end takes nothing")
                    if not section.rows:
                        raise TableError(f"{where}: the section opened at {section.where} has no rows")
                    section = None
                else:
                    raise TableError(f"{where}: unknown directive {key} (@section, @entry, @end)")
                continue
            if section is None:
                raise TableError(f"{where}: a row outside a section (@section ... @end)")
            if not section.entries:
                raise TableError(f"{where}: the section opened at {section.where} has no @entry line "
                                 "before its rows")
            columns = line.split()
            if len(columns) < 3:
                raise TableError(f"{where}: expected KEY WORDS RESULT")
            section.rows += 1
            read_row(columns, section, name, where, entries, by_first_name, slot_numbers)
    if section is not None:
        raise TableError(f"{path}: the section opened at {section.where} has no @end")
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


