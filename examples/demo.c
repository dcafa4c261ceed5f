/* A first look at the library: what it decides about the back-end before and after the first
 * forwarded call, and the service functions it offers on its own. */
#include <stdio.h>
#include <stdlib.h>

#include "zrv_service.h"

static void on_fatal(int status) {
    printf("demo: the back-end could not be used (status %d); continuing without it\n", status);
}

int main(void) {
    char value[256];
    int n = zrv_serv_getenv("ZRV_THREADING_LAYER", value, (int)sizeof value);
    printf("ZRV_THREADING_LAYER      : %s\n", n > 0 ? value : "(not set)");
    n = zrv_serv_getenv("ZRV_INTERFACE_LAYER", value, (int)sizeof value);
    printf("ZRV_INTERFACE_LAYER      : %s\n", n > 0 ? value : "(not set)");
    printf("libc linked statically   : %s\n", zrv_serv_libc_is_static() ? "yes" : "no");

    /* A setter call before the first forwarded call fixes the threading layer. */
    int layer = ZRV_Set_Threading_Layer(1);
    printf("threading layer chosen   : %d (sequential)\n", layer);
    printf("interface layer decided  : %d\n", zrv_determine_interface_layer());

    /* The first forwarded call loads the back-end; the handler keeps a missing one from ending
     * the demo. */
    ZRV_Set_Exit_Handler(on_fatal);
    printf("threading layer now      : %d\n", ZRV_Set_Threading_Layer(3));

    printf("message 3                : %s\n", zrv_serv_get_msg(3, 1, "dgemm"));
    char buf[16];
    int r = zrv_serv_snprintf_s(buf, sizeof buf, 4, "%s", "truncate me");
    printf("bounded snprintf         : %d \"%s\"\n", r, buf);
    return EXIT_SUCCESS;
}
