/* The service functions of libzrv.so as the bundled reference back-end implements them, for C
 * programs: the C forms take their arguments by value; the upper-case Fortran forms (and their
 * lower-case twins) take every argument by reference. */
#ifndef ZRV_REFERENCE_H
#define ZRV_REFERENCE_H
#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Threading domains of ZRV_Domain_Set_Num_Threads and ZRV_Domain_Get_Max_Threads. */
enum { ZRV_DOMAIN_ALL = 0, ZRV_DOMAIN_BLAS = 1, ZRV_DOMAIN_FFT = 2, ZRV_DOMAIN_VML = 3, ZRV_DOMAIN_PARDISO = 4 };

/* Modes of ZRV_Peak_Mem_Usage. */
enum { ZRV_PEAK_MEM_DISABLE = 0, ZRV_PEAK_MEM_ENABLE = 1, ZRV_PEAK_MEM_RESET = 2, ZRV_PEAK_MEM = 3,
       ZRV_PEAK_MEM_RESET_AFTER = 4 };

/* The memory kind of ZRV_Set_Memory_Limit. */
enum { ZRV_MEM_ZRV = 0 };

/* Conditional numerical reproducibility: branches, the option of ZRV_CBWR_Get, results. */
enum { ZRV_CBWR_BRANCH = 1, ZRV_CBWR_ALL = ~0 };
enum { ZRV_CBWR_OFF = 0, ZRV_CBWR_BRANCH_OFF = 1, ZRV_CBWR_AUTO = 2, ZRV_CBWR_COMPATIBLE = 3,
       ZRV_CBWR_STRICT = 0x10000 };
enum { ZRV_CBWR_SUCCESS = 0, ZRV_CBWR_ERR_INVALID_INPUT = -2, ZRV_CBWR_ERR_UNSUPPORTED_BRANCH = -3 };

typedef struct {
    int MajorVersion;
    int MinorVersion;
    int UpdateVersion;
    const char *ProductStatus;
    const char *Build;
    const char *Processor;
    const char *Platform;
} ZRVVersion;

/* Threads. */
int ZRV_Get_Max_Threads(void);
void ZRV_Set_Num_Threads(int threads);
int ZRV_Set_Num_Threads_Local(int threads); /* returns the thread's previous local count, 0 = none */
int ZRV_Domain_Set_Num_Threads(int threads, int domain); /* 1 on success, 0 otherwise */
int ZRV_Domain_Get_Max_Threads(int domain);
void ZRV_Set_Dynamic(int flag);
int ZRV_Get_Dynamic(void);

/* Memory: aligned blocks with statistics. */
void *ZRV_malloc(size_t size, int alignment);
void *ZRV_calloc(size_t count, size_t size, int alignment);
void *ZRV_realloc(void *block, size_t size);
void ZRV_free(void *block);
long long ZRV_Mem_Stat(int *buffers);
long long ZRV_Peak_Mem_Usage(int mode);
int ZRV_Set_Memory_Limit(int kind, size_t limit); /* 1 on success, 0 otherwise */
void ZRV_Free_Buffers(void);

/* Timers. */
float second(void);
double dsecnd(void);
void ZRV_Get_Cpu_Clocks(unsigned long long *clocks);
double ZRV_Get_Cpu_Frequency(void);   /* GHz */
double ZRV_Get_Clocks_Frequency(void); /* GHz, of the counter of ZRV_Get_Cpu_Clocks */
double ZRV_Get_Max_Cpu_Frequency(void);

/* Version. */
void ZRV_Get_Version(ZRVVersion *version);
void ZRV_Get_Version_String(char *buffer, int length);

/* Reproducibility, verbose mode, error handler. */
int ZRV_CBWR_Get(int option);
int ZRV_CBWR_Set(int branch);
int ZRV_CBWR_Get_Auto_Branch(void);
int ZRV_Verbose(int mode);
typedef void (*zrv_xerbla_t)(const char *name, const int *info, int length);
zrv_xerbla_t zrv_set_xerbla(zrv_xerbla_t handler);

#ifdef __cplusplus
}
#endif
#endif
