// The process's memory functions, published at the library's boundary under four names so that
// other modules can find them, or an application can replace them. The cells are filled by the
// dynamic linker (absolute relocations against malloc, calloc, realloc and free); nothing in the
// library reads or writes them afterwards.
#include <cstdlib>

#include "../service/visibility.h"

extern "C" {
__attribute__((visibility("default"))) void *(*i_malloc)(size_t) = std::malloc;
__attribute__((visibility("default"))) void *(*i_calloc)(size_t, size_t) = std::calloc;
__attribute__((visibility("default"))) void *(*i_realloc)(void *, size_t) = std::realloc;
__attribute__((visibility("default"))) void (*i_free)(void *) = std::free;
}
