/* A first look at the library: what the loader decides about the back-end, the first forwarded
 * call, and some of the service functions the library offers on its own. */
#include <stdio.h>
#include <stdlib.h>

#include "zrv_service.h"

static int fatal_reports = 0;

static void on_fatal(int status) {
    ++fatal_reports;
    printf("demo: the back-end could not be used (status %d)\n", status);
}

static void show_variable(const char *name) {
    char value[256];
    int n = zrv_serv_getenv(name, value, (int)sizeof value);
    printf("%-24s: %s\n", name, n > 0 ? value : "(not set)");
}

int main(void) {
    show_variable("ZRV_THREADING_LAYER");
    show_variable("ZRV_INTERFACE_LAYER");
    printf("%-24s: %s\n", "libc linked statically", zrv_serv_libc_is_static() ? "yes" : "no");

    /* A setter called before the first forwarded call decides the threading layer. */
    printf("%-24s: %d (1 = sequential)\n", "threading layer set", ZRV_Set_Threading_Layer(1));
    printf("%-24s: %d (0 = default, 2 = GNU)\n", "interface layer", zrv_determine_interface_layer());

    /* The first forwarded call loads the back-end. The handler turns a missing back-end into a
     * report instead of the library's fatal exit. */
    void *result = ZRV_Set_Exit_Handler(on_fatal);
    printf("%-24s: %s (result %p)\n", "first forwarded call", fatal_reports ? "failed" : "done", result);
    printf("%-24s: %d (later setter calls only report)\n", "threading layer now", ZRV_Set_Threading_Layer(3));

    printf("%-24s: %s\n", "message 3", zrv_serv_get_msg(3, 1, "dgemm"));
    char buf[16];
    int r = zrv_serv_snprintf_s(buf, sizeof buf, 4, "%s", "truncate me");
    printf("%-24s: %d \"%s\"\n", "bounded snprintf", r, buf);
    return fatal_reports ? EXIT_FAILURE : EXIT_SUCCESS;
}
