/* uint32_t zrv_test_call_words(void *function, int count, const uint32_t *words, uint32_t result[2])
 *
 * Calls FUNCTION with COUNT argument words on a 16-byte aligned frame, stores what it left in
 * eax and edx into RESULT, and returns how many bytes of the pushed words are still on the stack
 * when it returns: 4 * COUNT when the callee pops nothing, less when it pops its first words. */
        .text
        .globl  zrv_test_call_words
        .type   zrv_test_call_words, @function
zrv_test_call_words:
        pushl   %ebp
        movl    %esp, %ebp
        pushl   %esi
        pushl   %edi
        pushl   %ebx
        movl    12(%ebp), %ecx
        movl    16(%ebp), %esi
        andl    $-16, %esp
        leal    (,%ecx,4), %eax
        negl    %eax
        andl    $15, %eax
        subl    %eax, %esp              /* after the pushes, esp is 16-byte aligned */
        movl    %esp, %edi              /* esp with no word pushed */
1:      testl   %ecx, %ecx
        jz      2f
        pushl   -4(%esi,%ecx,4)
        decl    %ecx
        jmp     1b
2:      call    *8(%ebp)
        movl    20(%ebp), %ecx
        movl    %eax, (%ecx)
        movl    %edx, 4(%ecx)
        movl    %edi, %eax
        subl    %esp, %eax
        leal    -12(%ebp), %esp
        popl    %ebx
        popl    %edi
        popl    %esi
        popl    %ebp
        ret
        .size   zrv_test_call_words, .-zrv_test_call_words
        .section .note.GNU-stack,"",@progbits
