# Tests of the reference back-end through libzrv.so: the handle-based sparse BLAS: matrix handles, conversions and their operations.
zrv_gtest(reference_sparse_blas 300
  ${CMAKE_CURRENT_LIST_DIR}/operations_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/matrices_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/structured_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/errors_test.cpp
  PREFIX reference_sparse_blas. ENVIRONMENT ${REF_ENV})
target_include_directories(reference_sparse_blas PRIVATE ${CMAKE_SOURCE_DIR}/include ${REF_INCLUDES})
target_link_libraries(reference_sparse_blas PRIVATE zrv)
add_dependencies(reference_sparse_blas reference_backend)
