# Sources of the reference back-end's blas family (added to ref_core_own): sparse level 1, real
# matrices with complex data and two-vector products, packed GEMM, integer GEMM.
target_sources(ref_core_own PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/sparse_level1.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mixed_products.cpp
  ${CMAKE_CURRENT_LIST_DIR}/packed_gemm.cpp
  ${CMAKE_CURRENT_LIST_DIR}/integer_gemm.cpp)
# SSE2 arithmetic, as the vector math and the random streams use: the packed GEMM's kernel works
# on SSE2 vectors, and every float and double operation rounds to its type.
set_source_files_properties(
  ${CMAKE_CURRENT_LIST_DIR}/sparse_level1.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mixed_products.cpp
  ${CMAKE_CURRENT_LIST_DIR}/packed_gemm.cpp
  ${CMAKE_CURRENT_LIST_DIR}/integer_gemm.cpp
  PROPERTIES COMPILE_OPTIONS "-msse2;-mfpmath=sse")
