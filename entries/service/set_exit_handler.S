/* Exit-handler registration, four names on one entry. The handler is stored before anything
 * else, so that a back-end that cannot be loaded while this very call resolves already reaches
 * it; then the call is forwarded like any other service entry. Its row in tables/service.tbl
 * (code=hand) gives the names, the back-end function and the test expectations. */
#include "../entry_protocol.inc"

        ZRV_PC_THUNK
        ZRV_SLOT set_exit_handler_slot, set_exit_handler_name, ZRV_SET_EXIT_HANDLER

        ZRV_BEGIN ZRV_SET_EXIT_HANDLER
        ZRV_PC_ECX
        movl    4(%esp), %eax
        movl    %eax, custom_exit - 3b(%ecx)
        ZRV_TAIL_ENTRY set_exit_handler_slot, set_exit_handler_name, zrv_empty_int_1
        ZRV_END ZRV_SET_EXIT_HANDLER, ZRV_Set_Exit_Handler, zrv_set_exit_handler, zrv_set_exit_handler_

        .section .note.GNU-stack,"",@progbits
