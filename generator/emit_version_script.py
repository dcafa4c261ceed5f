"""The version script libzrv.map: the library's own names (exports/own_names.txt) and every entry's
names, one alias set a line; nothing else is exported."""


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
        if e.table != table:  # tells a reader which table the following names come from
            table = e.table
            lines.append(f"    /* tables/{table}.tbl */")
        lines.append("    " + " ".join(f"{n};" for n in e.names))
    lines += ["  local:", "    *;", "};"]
    return "\n".join(lines) + "\n"
