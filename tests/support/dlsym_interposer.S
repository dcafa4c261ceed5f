/* dlsym for test programs that watch the library's lookups. Exported from the executable, it is
 * the dlsym that libzrv.so's calls reach. It offers every lookup to the program's
 * zrv_test_dlsym_hook(handle, name, caller) first; when that returns null it jumps (not calls) to
 * the C library's dlsym, so that the caller's own return address is still in place and lookups
 * relative to the caller (RTLD_NEXT, as sanitizer runtimes make at start-up) keep their meaning.
 * RTLD_NEXT lookups go straight through: they may come before anything else is initialised. */
        .text
        .globl  dlsym
        .type   dlsym, @function
dlsym:
        cmpl    $-1, 4(%esp)            /* RTLD_NEXT */
        je      2f
        pushl   (%esp)                  /* caller */
        pushl   12(%esp)                /* name */
        pushl   12(%esp)                /* handle */
        call    zrv_test_dlsym_hook
        addl    $12, %esp
        testl   %eax, %eax
        jz      2f
        ret
2:      call    zrv_test_real_dlsym
        jmp     *%eax
        .size   dlsym, . - dlsym

        .section .note.GNU-stack,"",@progbits
