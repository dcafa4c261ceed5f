"""The entries of a table as i386 assembly: one use of entries/entry_protocol.inc's macros per
step, naming the argument words each push reads and the words the callee receives; the macros do
the stack arithmetic."""
import table_model


def push_lines(e):
    """The pushes of a re-pushing entry (entry_protocol.inc's ZRV_PUSH_*): the hidden lengths, then
    the arguments from last to first, each named by the index of the caller's argument word."""
    out = [f"        ZRV_PUSH_LENGTHS {e.hidden}"] if e.hidden else []
    for word_type, index in reversed(table_model.arguments(e.words)):
        if word_type in (table_model.AROUND_VALUE, table_model.AROUND_REFERENCE):
            continue  # handed to the around calls only
        if word_type == "w":
            out.append(f"        ZRV_PUSH_WORD {index}")
        elif word_type.startswith("k"):
            out.append(f"        ZRV_PUSH_CONSTANT {word_type[1:]}")
        elif word_type == "a":
            out.append(f"        ZRV_PUSH_ADDRESS {index}")
        elif word_type in table_model.SIGN_EXTENDED:
            out.append(f"        ZRV_PUSH_SIGNED {index}, {word_type}")
        elif word_type in table_model.REFERENCE_BLOCKS:
            out.append(f"        ZRV_PUSH_BLOCK {index}, {table_model.pushed_words(word_type)}")
        else:  # widened with its sign, or optional
            out.append(f"        ZRV_PUSH_THROUGH {index}, {word_type}")
    return out


def in_place_lines(e):
    """A tail-transfer entry's conversions: each by-reference argument before the * replaced in
    the caller's argument area (which belongs to the callee) by the value it points to."""
    return [f"        ZRV_CONVERT_IN_PLACE {index}, {word_type}"
            for word_type, index in table_model.arguments(e.words) if table_model.by_reference(word_type)]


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
    around_type, index = table_model.arguments(e.words)[-1]
    hand_over = "ZRV_PUSH_ADDRESS" if around_type == table_model.AROUND_VALUE else "ZRV_PUSH_WORD"
    return ([f"        ZRV_AROUND_BEGIN {slot}", f"        {hand_over} {index}",
             f"        ZRV_AROUND_CALL {e.around}, {e.pushed}"] + push_lines(e) +
            [f"        ZRV_AROUND_END {slot}, {label}, {e.around}, {e.pushed}, {empty_exit(e)}"])


def asm_unit(table):
    """The assembly of a table's entries, but for those written by hand."""
    out = [f"/* Generated from tables/{table.name}.tbl: do not edit. */",
           '#include "entry_protocol.inc"', "", "        ZRV_PC_THUNK", ""]
    slots_made, caches_made = set(), set()
    for e in table.entries:
        if e.code != "generated":
            continue
        if e.calls:
            out += adapter_lines(e)
            continue
        slot, label = f".Lslot_{table.name}_{e.slot.number}", f".Lname_{table.name}_{e.slot.number}"
        out.append(f"/* {', '.join(e.names)} -> {e.backend} */")
        if e.slot.number not in slots_made:
            slots_made.add(e.slot.number)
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
