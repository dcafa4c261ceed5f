/* The gfortran companion of libzrv.so: an object linked into a gfortran program (by the
 * zrv-gfortran pkg-config module or the ZRV::gfortran CMake target) whose constructor selects the
 * GNU interface layer before the program's first forwarded call.
 *
 * gfortran calls the complex-valued functions (ZDOTC, CDOTU, ...) in its own convention: a
 * double complex result through a hidden first address that the callee pops, a single complex one
 * in edx:eax. The library's default interface layer has the result's address among the argument
 * words instead, so without this choice such a call crashes or returns garbage. A program that
 * sets ZRV_INTERFACE_LAYER itself keeps its choice.
 *
 * It is a plain object, not an archive member: nothing in the program refers to it, and the
 * linker keeps every object it is given. */
#include <stdlib.h>

#include "zrv_service.h"

__attribute__((constructor)) static void zrv_select_gnu_interface_layer(void) {
    if (getenv("ZRV_INTERFACE_LAYER") == NULL) ZRV_Set_Interface_Layer(ZRV_INTERFACE_GNU);
}
