// A threading layer of the reference back-end. Loaded after the core, it sets the core's
// threading policy: one thread for the sequential layer; for the threaded layers OpenBLAS's own
// default (the machine's cores, or OPENBLAS_NUM_THREADS/OMP_NUM_THREADS), which the service
// setters may change.
extern "C" void zrv_reference_threading_policy(int default_threads, int max_threads);

namespace {
__attribute__((constructor)) void set_threading_policy() {
#ifdef ZRV_REF_SEQUENTIAL
    zrv_reference_threading_policy(1, 1);
#else
    zrv_reference_threading_policy(0, 0);
#endif
}
}  // namespace
