/* The part of the forwarding protocol that all entries share in assembly: returning from an entry
 * whose slot stayed empty. Entered from the entries in entry_protocol.inc, after the slot's
 * resolution (zrv_resolve_slot, loader/resolver.cpp). */
        .text

/* Empty-slot exits, jumped to with the stack as at the entry: the next `ret` returns to the
 * entry's caller. The checked forms report through the fatal exit once more first. Every form
 * returns zero: %eax and %edx for integer, pointer and 64-bit results; one 0.0 pushed on the x87
 * stack for float and double results; for a structure returned through a hidden pointer, that
 * pointer in %eax and the pointer popped as the callee must. */
        .macro ZRV_EMPTY_EXIT name, checked, kind
        .p2align 4
        .globl  \name
        .hidden \name
        .type   \name, @function
\name:
        .if \checked
        subl    $8, %esp
        pushl   $2
        call    zrv_iface_exit
        addl    $12, %esp
        .endif
        xorl    %eax, %eax
        xorl    %edx, %edx
        .ifc \kind, x87
        fldz
        ret
        .else
        .ifc \kind, struct
        movl    4(%esp), %eax
        ret     $4
        .else
        ret
        .endif
        .endif
        .size   \name, . - \name
        .endm

        ZRV_EMPTY_EXIT zrv_empty_int_0, 0, int
        ZRV_EMPTY_EXIT zrv_empty_int_1, 1, int
        ZRV_EMPTY_EXIT zrv_empty_x87_0, 0, x87
        ZRV_EMPTY_EXIT zrv_empty_x87_1, 1, x87
        ZRV_EMPTY_EXIT zrv_empty_struct_0, 0, struct
        ZRV_EMPTY_EXIT zrv_empty_struct_1, 1, struct

        .section .note.GNU-stack,"",@progbits
