# Tests of the reference back-end through libzrv.so: the legacy sparse BLAS routines on CSR, CSC, COO, DIA, SKY and BSR arrays.
# The program's own xerbla_ receives the reports of illegal arguments, so it exports its symbols.
zrv_gtest(reference_sparse_legacy 300
  ${CMAKE_CURRENT_LIST_DIR}/descriptor_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/simple_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/conversions_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sum_product_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/errors_test.cpp
  PREFIX reference_sparse_legacy. ENVIRONMENT ${REF_ENV})
target_include_directories(reference_sparse_legacy PRIVATE ${CMAKE_SOURCE_DIR}/include ${REF_INCLUDES})
target_link_libraries(reference_sparse_legacy PRIVATE zrv)
set_target_properties(reference_sparse_legacy PROPERTIES ENABLE_EXPORTS ON)
add_dependencies(reference_sparse_legacy reference_backend)
