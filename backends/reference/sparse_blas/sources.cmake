# Sources of the reference back-end: the handle-based sparse BLAS: matrix handles, conversions and their operations (added to ref_core_own).
target_sources(ref_core_own PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/forms.cpp
  ${CMAKE_CURRENT_LIST_DIR}/handles.cpp
  ${CMAKE_CURRENT_LIST_DIR}/operations.cpp
  ${CMAKE_CURRENT_LIST_DIR}/products.cpp)
# SSE2 arithmetic: results rounded once per operation as the working precision says (the x87
# registers would keep extra precision), and the same loop the benchmark's plain C loop compiles to.
set_source_files_properties(
  ${CMAKE_CURRENT_LIST_DIR}/forms.cpp ${CMAKE_CURRENT_LIST_DIR}/handles.cpp
  ${CMAKE_CURRENT_LIST_DIR}/operations.cpp ${CMAKE_CURRENT_LIST_DIR}/products.cpp
  PROPERTIES COMPILE_OPTIONS "-msse2;-mfpmath=sse")
