#!/usr/bin/env python3
"""Writes the gencat source of the English message catalog zrv_msg.cat from tables/messages.def.

Usage: message_catalog_source.py MESSAGES_DEF OUTPUT_MSG

Every row ZRV_MSG(id, kind, "text") or ZRV_NAMED_MSG(name, id, kind, "text") but that of id 0 becomes message `id` of set 1 with exactly
the row's text. Catalog message numbers start at 1 (gencat accepts a 0 but catgets never finds
it); the library writes message 0, the line end, from its table and never looks it up.

gencat reads a line as the message number, one separator character and the text up to the line
end; a backslash starts an escape and a trailing backslash continues the line. So the text is
written with every backslash doubled, line ends and other control characters as escapes, any
leading or trailing space as an octal escape (a space at either end of a line is easily lost),
and an empty text as the number and its separator alone. Texts must be ASCII: how gencat reads
other bytes depends on the locale it runs in, and it refuses octal escapes above 127.
"""
import re
import sys

ROW = re.compile(r'ZRV_(?:NAMED_MSG\(\w+, *|MSG\()(\d+), *(\d+), *"((?:[^"\\]|\\.)*)"\)')
C_ESCAPES = {"n": "\n", "t": "\t", "r": "\r", "v": "\v", "f": "\f", "a": "\a", "b": "\b",
             "\\": "\\", '"': '"', "'": "'", "?": "?"}


def c_string(literal, where):
    """The bytes of a C string literal's contents (simple and octal escapes)."""
    out = bytearray()
    i = 0
    while i < len(literal):
        ch = literal[i]
        if ch != "\\":
            out += ch.encode()
            i += 1
            continue
        octal = re.match(r"[0-7]{1,3}", literal[i + 1:])
        if octal:
            out.append(int(octal.group(0), 8))
            i += 1 + len(octal.group(0))
        elif literal[i + 1] in C_ESCAPES:
            out += C_ESCAPES[literal[i + 1]].encode()
            i += 2
        else:
            sys.exit(f"{where}: unsupported escape \\{literal[i + 1]}")
    return bytes(out)


def read_rows(path):
    rows = []
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.strip()
            if not line or line.startswith("//") or line.startswith("#"):
                continue  # comments and the preprocessor lines that default ZRV_NAMED_MSG
            match = ROW.fullmatch(line)
            where = f"{path}:{number}"
            if not match:
                sys.exit(f"{where}: not a message row: {line}")
            if int(match.group(1)) != len(rows):
                sys.exit(f"{where}: id {match.group(1)} out of order, expected {len(rows)}")
            rows.append(c_string(match.group(3), where))
    return rows


GENCAT_ESCAPES = {"\\": "\\\\", "\n": "\\n", "\t": "\\t", "\v": "\\v", "\b": "\\b", "\r": "\\r", "\f": "\\f"}


def gencat_text(text, where):
    """text as gencat source, one line, read back exactly."""
    out = []
    last = len(text) - 1
    for i, byte in enumerate(text):
        ch = chr(byte)
        if byte >= 0x80:
            sys.exit(f"{where}: not an ASCII text")
        elif ch in GENCAT_ESCAPES:
            out.append(GENCAT_ESCAPES[ch])
        elif (ch == " " and i in (0, last)) or byte < 0x20 or byte == 0x7F:
            out.append(f"\\{byte:03o}")
        else:
            out.append(ch)
    return "".join(out)


def main(def_path, msg_path):
    rows = read_rows(def_path)
    with open(msg_path, "w", encoding="ascii", newline="\n") as out:
        out.write("$ English messages of libzrv, generated from tables/messages.def.\n$set 1\n")
        for number, text in enumerate(rows[1:], 1):
            out.write(f"{number} {gencat_text(text, f'{def_path}: id {number}')}\n")


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2])
