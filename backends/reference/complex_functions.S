/* The complex-valued Fortran functions in the library's default convention.
 *
 * The library's interface counts the result's address among the argument words: the caller
 * passes it first and the function writes the result there and returns nothing, popping nothing
 * (a C caller declares `void zdotc_(double _Complex *result, const int *n, ...)`; a gfortran
 * caller uses CALL ZDOTC(RESULT, N, ...) or compiles with -ff2c). gfortran's own convention, which
 * OpenBLAS and the test-matrix library were built with, differs: a single-precision complex
 * result comes back in edx:eax, and a double-precision one through a hidden first address that
 * the callee pops.
 *
 * Each function below converts: it pushes the published arguments again, calls the function in
 * gfortran's convention and stores or leaves the result at the caller's address. One exception:
 * the wrapped libraries themselves call these names (through the library's entries, by name)
 * in gfortran's convention, so when the return address lies in their code the call is handed to
 * the gfortran-convention function untouched. The interface layer libzrv_gf.so offers gfortran's
 * convention to every caller. */

        .macro ZRV_COMPLEX_FUNCTION name, precision, arguments
        .globl  \name
        .type   \name, @function
\name:
        pushl   %ebp                            /* a frame aligned to 16 bytes for the C++ call */
        movl    %esp, %ebp
        andl    $-16, %esp
        subl    $8, %esp
        pushl   4(%ebp)                         /* the caller's return address */
        pushl   $zrv_complex_index
        call    zrv_ref_complex_target          /* eax: the function, edx: 1 for a back-end caller */
        leave                                   /* the caller's stack as it came */
        testl   %edx, %edx
        jz      1f
        jmp     *%eax
1:      pushl   %ebp
        movl    %esp, %ebp
        pushl   %esi
        movl    8(%ebp), %esi                   /* the result's address */
        andl    $-16, %esp
        .ifc \precision, z
        .set    zrv_words, \arguments + 1
        .else
        .set    zrv_words, \arguments
        .endif
        subl    $((16 - (4 * zrv_words) % 16) % 16), %esp
        .set    zrv_offset, 12 + 4 * (\arguments - 1)
        .rept   \arguments
        pushl   zrv_offset(%ebp)
        .set    zrv_offset, zrv_offset - 4
        .endr
        .ifc \precision, z
        pushl   %esi                            /* hidden result address, popped by the callee */
        call    *%eax
        .else
        call    *%eax
        movl    %eax, (%esi)                    /* real part */
        movl    %edx, 4(%esi)                   /* imaginary part */
        .endif
        leal    -4(%ebp), %esp
        popl    %esi
        popl    %ebp
        ret
        .size   \name, .-\name
        .set    zrv_complex_index, zrv_complex_index + 1
        .endm

        .text
        .set    zrv_complex_index, 0
#define ZRV_COMPLEX_WRAPPED(name, precision, arguments, library, symbol) \
        ZRV_COMPLEX_FUNCTION name, precision, arguments
#define ZRV_COMPLEX_OWN(name, precision, arguments, function) ZRV_COMPLEX_FUNCTION name, precision, arguments
#include "complex_functions.def"

        .section .note.GNU-stack,"",@progbits
