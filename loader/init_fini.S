/* The shared object's start-up and shut-down routines, exported as _init and _fini (the dynamic
 * section's DT_INIT and DT_FINI point at them). The library is linked without the C runtime's
 * start files, whose versions of these two are hidden; the real start-up work is the loader's
 * constructor in the initialisation array, so both routines only return. */
        .text
        .p2align 4
        .globl  _init
        .type   _init, @function
_init:
        ret
        .size   _init, . - _init

        .p2align 4
        .globl  _fini
        .type   _fini, @function
_fini:
        ret
        .size   _fini, . - _fini

        .section .note.GNU-stack,"",@progbits
