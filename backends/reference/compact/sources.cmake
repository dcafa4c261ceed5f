# Sources of the reference back-end's compact family (added to ref_core_own): the compact BLAS
# and LAPACK over batches of small matrices. They compute in SSE2 vectors across the batch
# (GCC vector types; the wider formats' 32- and 64-byte vectors are split by the compiler, whose
# note that their ABI would change without AVX concerns only these internal functions).
target_sources(ref_core_own PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/blas.cpp
  ${CMAKE_CURRENT_LIST_DIR}/lapack.cpp)
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/blas.cpp ${CMAKE_CURRENT_LIST_DIR}/lapack.cpp PROPERTIES
  COMPILE_OPTIONS "-msse2;-mfpmath=sse;-Wno-psabi")
