/* Prints how long one dlopen of the library named on the command line takes, in nanoseconds.
 * Run it in many fresh processes: only the first open of a library in a process costs anything.
 * RTLD_LAZY, as the dynamic linker loads the libraries a program is linked with. */
#include <dlfcn.h>
#include <stdio.h>
#include <time.h>

int main(int argc, char **argv) {
    if (argc != 2) return 2;
    struct timespec t0, t1;
    clock_gettime(CLOCK_MONOTONIC, &t0);
    void *handle = dlopen(argv[1], RTLD_LAZY | RTLD_GLOBAL);
    clock_gettime(CLOCK_MONOTONIC, &t1);
    if (handle == NULL) {
        fprintf(stderr, "dlopen_timer: %s\n", dlerror());
        return 1;
    }
    printf("%ld\n", (long)((t1.tv_sec - t0.tv_sec) * 1000000000L + (t1.tv_nsec - t0.tv_nsec)));
    return 0;
}
