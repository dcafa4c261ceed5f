/* The public C header of libzrv.so: the library's own functions (bounded strings and
 * formatting, environment access, numbered messages, layer selection, the back-end resolver and
 * the exit handler) and the service API that it forwards to the back-end (threads, memory,
 * timers, version, reproducibility, verbose and environment modes, the replaceable routines).
 *
 * The numerical functions are declared by the system's standard headers: cblas.h, lapacke.h
 * (and lapack.h, which also declares LSAME) and fftw3.h. Link with -lzrv.
 *
 * The service API is declared in its C forms, which take their arguments by value. Every service
 * function also has Fortran forms (upper case, and lower case with and without a trailing
 * underscore, as ZRV_SET_NUM_THREADS, zrv_set_num_threads, zrv_set_num_threads_) that take every
 * argument by reference; they are meant for Fortran callers and not declared here. */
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
    ZRV_ESNULLP = 400, /* a required pointer is null */
    ZRV_ESZEROL = 401, /* a size or length is zero */
    ZRV_ESLEMAX = 403, /* a size or length exceeds the maximum or the destination size */
    ZRV_ESOVRLP = 404, /* source and destination overlap */
    ZRV_ESNOSPC = 406, /* not enough space in the destination */
    ZRV_ESUNTERM = 407 /* destination not terminated within its size */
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

/* Layer selection, before the first forwarded call; later calls report the decision. */
enum {
    ZRV_THREADING_DEFAULT = 0,    /* libzrv_vexlo_thread.so */
    ZRV_THREADING_SEQUENTIAL = 1, /* libzrv_sequential.so */
    ZRV_THREADING_PGI = 2,        /* libzrv_pgi_thread.so */
    ZRV_THREADING_GNU = 3,        /* libzrv_gnu_thread.so */
    ZRV_THREADING_QBX = 4         /* libzrv_qbx_thread.so */
};
enum {
    ZRV_INTERFACE_DEFAULT = 0, /* libzrv_vexlo.so */
    ZRV_INTERFACE_GNU = 2      /* libzrv_gf.so: gfortran's conventions */
};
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

/* The handler replaces the process exit of a fatal back-end failure. Registering it is itself a
 * forwarded call: it stores the handler, then loads the back-end if that is not done yet. */
typedef void (*zrv_exit_handler_t)(int status);
void *ZRV_Set_Exit_Handler(zrv_exit_handler_t handler);

/* The process's memory functions, published by the library (writable cells). */
extern void *(*i_malloc)(size_t size);
extern void *(*i_calloc)(size_t count, size_t size);
extern void *(*i_realloc)(void *block, size_t size);
extern void (*i_free)(void *block);

/* ---- Service API, forwarded to the back-end ---- */

/* Threading domains of ZRV_Domain_Set_Num_Threads and ZRV_Domain_Get_Max_Threads. */
enum { ZRV_DOMAIN_ALL = 0, ZRV_DOMAIN_BLAS = 1, ZRV_DOMAIN_FFT = 2, ZRV_DOMAIN_VML = 3, ZRV_DOMAIN_PARDISO = 4 };

int ZRV_Get_Max_Threads(void);
void ZRV_Set_Num_Threads(int threads);
int ZRV_Set_Num_Threads_Local(int threads);              /* the thread's previous local count, 0 = none */
int ZRV_Domain_Set_Num_Threads(int threads, int domain); /* 1 on success, 0 otherwise */
int ZRV_Domain_Get_Max_Threads(int domain);
void ZRV_Set_Dynamic(int flag);
int ZRV_Get_Dynamic(void);
int ZRV_Get_Num_Stripes(void);
void ZRV_Set_Num_Stripes(int stripes);

/* Memory: aligned blocks with statistics. */
enum {
    ZRV_PEAK_MEM_DISABLE = 0,
    ZRV_PEAK_MEM_ENABLE = 1,
    ZRV_PEAK_MEM_RESET = 2,
    ZRV_PEAK_MEM = 3,
    ZRV_PEAK_MEM_RESET_AFTER = 4
};                        /* modes of ZRV_Peak_Mem_Usage */
enum { ZRV_MEM_ZRV = 0 }; /* the memory kind of ZRV_Set_Memory_Limit */

void *ZRV_malloc(size_t size, int alignment);
void *ZRV_calloc(size_t count, size_t size, int alignment);
void *ZRV_realloc(void *block, size_t size);
void ZRV_free(void *block);
long long ZRV_Mem_Stat(int *buffers);
long long ZRV_Peak_Mem_Usage(int mode);
int ZRV_Set_Memory_Limit(int kind, size_t limit); /* 1 on success, 0 otherwise */
void ZRV_Free_Buffers(void);
void ZRV_Thread_Free_Buffers(void);
int ZRV_Disable_Fast_MM(void);
int ZRV_QCA_register_memory(const void *memory);

/* Timers and clocks. */
float second(void);
double dsecnd(void);
void ZRV_Get_Cpu_Clocks(unsigned long long *clocks);
double ZRV_Get_Cpu_Frequency(void);    /* GHz */
double ZRV_Get_Clocks_Frequency(void); /* GHz, of the counter of ZRV_Get_Cpu_Clocks */
double ZRV_Get_Max_Cpu_Frequency(void);

/* Version. */
typedef struct {
    int MajorVersion;
    int MinorVersion;
    int UpdateVersion;
    const char *ProductStatus;
    const char *Build;
    const char *Processor;
    const char *Platform;
} ZRVVersion;
void ZRV_Get_Version(ZRVVersion *version);
void ZRV_Get_Version_String(char *buffer, int length); /* at most length-1 characters and a NUL */

/* Conditional numerical reproducibility: branches, the option of ZRV_CBWR_Get, results. */
enum { ZRV_CBWR_BRANCH = 1, ZRV_CBWR_ALL = ~0 };
enum {
    ZRV_CBWR_OFF = 0,
    ZRV_CBWR_BRANCH_OFF = 1,
    ZRV_CBWR_AUTO = 2,
    ZRV_CBWR_COMPATIBLE = 3,
    ZRV_CBWR_STRICT = 0x10000
};
enum { ZRV_CBWR_SUCCESS = 0, ZRV_CBWR_ERR_INVALID_INPUT = -2, ZRV_CBWR_ERR_UNSUPPORTED_BRANCH = -3 };
int ZRV_CBWR_Get(int option);
int ZRV_CBWR_Set(int branch);
int ZRV_CBWR_Get_Auto_Branch(void);
int ZRV_Enable_Instructions(int instructions);

/* Verbose mode, environment mode, message passing, finalisation. */
int ZRV_Verbose(int mode);
int ZRV_Set_Env_Mode(int mode);
int ZRV_Set_mpi(int vendor, const char *library);
void *zrv_serv_get_mpi_wrappers(void);
void ZRV_Finalize(void);

/* Replaceable routines: an application may define the error handler (xerbla_, XERBLA and their
 * other forms), the progress routine and the pivot routine under their names, or register one. */
typedef void (*zrv_xerbla_t)(const char *name, const int *info, int name_length);
typedef int (*zrv_progress_t)(int *thread, int *step, char *stage, int stage_length);
typedef int (*zrv_pivot_t)(const double *aii, double *bii, const double *eps);
zrv_xerbla_t zrv_set_xerbla(zrv_xerbla_t handler);
zrv_progress_t zrv_set_progress(zrv_progress_t routine);
zrv_pivot_t zrv_set_duraduv_pivot(zrv_pivot_t routine);
void cdecl_xerbla(const char *name, const int *info, int name_length);
int cdecl_progress(int *thread, int *step, char *stage, int stage_length);
int cdecl_duraduv_pivot(const double *aii, double *bii, const double *eps);

/* Service-interface helpers. */
void *zrv_serv_iface_allocate(size_t size, int alignment);
void zrv_serv_iface_deallocate(void *block);
void *zrv_serv_iface_malloc(size_t size, int alignment);
void zrv_serv_iface_free(void *block);
double zrv_serv_iface_dsecnd(void);
int zrv_serv_iface_verbose_mode(void);
void zrv_serv_iface_print_verbose_info(double seconds, const char *call, int reserved);

#ifdef __cplusplus
}
#endif
#endif
