/* An rtld-audit module that counts the calls which reach libzrv.so through another object's PLT:
 * in a program that calls the library through dlsym addresses, those are the wrapped libraries'
 * own internal calls (OpenBLAS's LAPACK calling DGEMM, ILAENV, ...) travelling through the
 * library's entries. Exact, whatever the machine's speed:
 *
 *   LD_AUDIT=entry_call_counter.so ZRV_CALL_COUNTS=FILE program ...
 *
 * writes one line "NAME CALLS" per entry called that way to FILE when the program ends. */
#define _GNU_SOURCE
#include <link.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#define MAX_NAMES 512

static uintptr_t *library_cookie;
static const char *names[MAX_NAMES];
static unsigned long calls[MAX_NAMES];
static int name_count;

unsigned int la_version(unsigned int version) { return version; }

unsigned int la_objopen(struct link_map *map, Lmid_t lmid, uintptr_t *cookie) {
    (void)lmid;
    const char *slash = strrchr(map->l_name, '/');
    const char *base = slash != NULL ? slash + 1 : map->l_name;
    if (strncmp(base, "libzrv.so", 9) == 0) library_cookie = cookie;
    return LA_FLG_BINDTO | LA_FLG_BINDFROM;
}

/* Only bindings into libzrv.so are followed call by call. */
uintptr_t la_symbind32(Elf32_Sym *sym, unsigned int ndx, uintptr_t *refcook, uintptr_t *defcook, unsigned int *flags,
                       const char *symname) {
    (void)ndx, (void)refcook, (void)symname;
    *flags = defcook == library_cookie && library_cookie != NULL ? LA_SYMB_NOPLTEXIT
                                                                 : LA_SYMB_NOPLTENTER | LA_SYMB_NOPLTEXIT;
    return sym->st_value;
}

Elf32_Addr la_i86_gnu_pltenter(Elf32_Sym *sym, unsigned int ndx, uintptr_t *refcook, uintptr_t *defcook,
                               La_i86_regs *regs, unsigned int *flags, const char *symname, long *framesizep) {
    (void)ndx, (void)refcook, (void)defcook, (void)regs, (void)flags;
    *framesizep = -1;
    int i = 0;
    while (i < name_count && names[i] != symname && strcmp(names[i], symname) != 0) ++i;
    if (i == name_count && name_count < MAX_NAMES) names[name_count++] = symname;
    if (i < MAX_NAMES) ++calls[i];
    return sym->st_value;
}

__attribute__((destructor)) static void write_counts(void) {
    const char *file = getenv("ZRV_CALL_COUNTS");
    FILE *out = file != NULL ? fopen(file, "w") : stderr;
    if (out == NULL) return;
    for (int i = 0; i < name_count; ++i) fprintf(out, "%s %lu\n", names[i], calls[i]);
    if (out != stderr) fclose(out);
}
