# Tests of the reference back-end's blas family through libzrv.so: sparse level 1, real matrices
# with complex data and the two-vector products, packed GEMM, integer GEMM, and the routines'
# error reports, which reach the program's own xerbla_ (so the program exports its symbols).
zrv_gtest(reference_blas 300
  ${CMAKE_CURRENT_LIST_DIR}/sparse_level1_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mixed_products_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/packed_gemm_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/integer_gemm_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/errors_test.cpp
  PREFIX reference_blas. ENVIRONMENT ${REF_ENV})
target_link_libraries(reference_blas PRIVATE zrv)
set_target_properties(reference_blas PROPERTIES ENABLE_EXPORTS ON)
add_dependencies(reference_blas reference_backend)
