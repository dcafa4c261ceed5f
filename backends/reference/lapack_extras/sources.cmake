# Sources of the reference back-end's lapack_extras family (added to ref_core_own): tridiagonal
# solves from both ends, packed-triangle copies, reduction through band form, LAPACK 3.0's
# machine parameters and the small compositions.
target_sources(ref_core_own PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/tridiagonal_both_ends.cpp
  ${CMAKE_CURRENT_LIST_DIR}/triangular_pack.cpp
  ${CMAKE_CURRENT_LIST_DIR}/band_reduction.cpp
  ${CMAKE_CURRENT_LIST_DIR}/machine_parameters.cpp
  ${CMAKE_CURRENT_LIST_DIR}/small_routines.cpp)
# The machine parameters are computed in SSE2 arithmetic, each operation rounding to its type.
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/machine_parameters.cpp PROPERTIES
  COMPILE_OPTIONS "-msse2;-mfpmath=sse")
