# Sources of the reference back-end: the legacy sparse BLAS routines on CSR, CSC, COO, DIA, SKY and BSR arrays (added to ref_core_own).
target_sources(ref_core_own PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/descriptor_routines.cpp
  ${CMAKE_CURRENT_LIST_DIR}/simple_routines.cpp
  ${CMAKE_CURRENT_LIST_DIR}/conversions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/products.cpp)
