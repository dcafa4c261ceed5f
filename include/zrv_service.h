/* The library's own functions: bounded strings and formatting, environment access, numbered
 * messages, layer selection and the back-end resolver. */
#ifndef ZRV_SERVICE_H
#define ZRV_SERVICE_H

#include <stdarg.h>
#include <stddef.h>
#include <stdio.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Result codes of the bounded functions. */
enum {
    ZRV_EOK = 0,
    ZRV_ESNULLP = 400,   /* a required pointer is null */
    ZRV_ESZEROL = 401,   /* a size or length is zero */
    ZRV_ESLEMAX = 403,   /* a size or length exceeds the maximum or the destination size */
    ZRV_ESOVRLP = 404,   /* source and destination overlap */
    ZRV_ESNOSPC = 406,   /* not enough space in the destination */
    ZRV_ESUNTERM = 407   /* destination not terminated within its size */
};
#define ZRV_RSIZE_MAX_STR 4096u
#define ZRV_RSIZE_MAX_MEM 268435456u

typedef void (*zrv_constraint_handler_t)(const char *msg, void *ptr, int error);

size_t zrv_serv_strnlen_s(const char *s, size_t dmax);
int zrv_serv_strncpy_s(char *dest, size_t dmax, const char *src, size_t slen);
int zrv_serv_strncat_s(char *dest, size_t dmax, const char *src, size_t slen);
int zrv_serv_memcpy_s(void *dest, size_t dmax, const void *src, size_t smax);
void zrv_serv_mem_prim_set(void *dest, size_t n, unsigned char value);
void zrv_serv_mem_prim_move(void *dest, const void *src, size_t n);
zrv_constraint_handler_t zrv_serv_set_str_constraint_handler_s(zrv_constraint_handler_t h);
zrv_constraint_handler_t zrv_serv_set_mem_constraint_handler_s(zrv_constraint_handler_t h);
void zrv_serv_invoke_safe_str_constraint_handler(const char *msg, void *ptr, int error);
void zrv_serv_invoke_safe_mem_constraint_handler(const char *msg, void *ptr, int error);
void zrv_serv_ignore_handler_s(const char *msg, void *ptr, int error);

int zrv_serv_vsprintf_s(char *dest, size_t dmax, const char *format, va_list ap);
int zrv_serv_sprintf_s(char *dest, size_t dmax, const char *format, ...);
int zrv_serv_vsnprintf_s(char *dest, size_t dmax, size_t count, const char *format, va_list ap);
int zrv_serv_snprintf_s(char *dest, size_t dmax, size_t count, const char *format, ...);
int zrv_serv_printf_s(const char *format, ...);
int zrv_serv_fprintf_stdout_s(const char *format, ...);
int zrv_serv_fprintf_stderr_s(const char *format, ...);
int zrv_serv_fprintf_s(FILE *stream, const char *format, ...);
int zrv_serv_vfprintf_s(FILE *stream, const char *format, va_list ap);
int zrv_serv_vfprintf_stdout_s(const char *format, va_list ap);
int zrv_serv_vfprintf_stderr_s(const char *format, va_list ap);
int zrv_serv_sscanf_s(const char *str, const char *format, ...);
int zrv_serv_fscanf_s(FILE *stream, const char *format, ...);

/* Environment access. */
void zrv_serv_set_envmode_variable(int mode);
int zrv_serv_get_envmode_variable(void);
int zrv_serv_getenv(const char *name, char *buffer, int size);
int zrv_serv_libc_is_static(void);

/* Numbered messages. */
void zrv_serv_print(int stream, int id, int count, ...);
void zrv_serv_format_print(int stream, const char *format, int count, ...);
const char *zrv_serv_get_msg(int id, int count, ...);

/* Layer selection. Threading layers: 0 default, 1 sequential, 2 PGI, 3 GNU, 4 QBX.
 * Interface layers: 0 default, 2 GNU. */
int ZRV_Set_Threading_Layer(int layer);
int zrv_set_threading_layer(const int *layer);
int ZRV_Set_Interface_Layer(int value);
int zrv_set_interface_layer(const int *value);
int zrv_determine_interface_layer(void);

/* Resolver, its lock and the fatal exit. */
void *zrv_sdl_load_function(const char *name);
void zrv_sdl_lock(void);
void zrv_sdl_unlock(void);
void zrv_serv_iface_exit(int status);

typedef void (*zrv_exit_handler_t)(int status);
int ZRV_Set_Exit_Handler(zrv_exit_handler_t handler);

#ifdef __cplusplus
}
#endif
#endif
