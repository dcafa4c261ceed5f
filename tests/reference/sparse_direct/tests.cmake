# Tests of the reference back-end through libzrv.so: the sparse direct solvers (the direct solver
# interface and DSS) on SuiteSparse, against dense LAPACK solves, eigenvalues and Schur complements.
zrv_gtest(reference_sparse_direct 300
  ${CMAKE_CURRENT_LIST_DIR}/solver_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/features_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/errors_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dss_test.cpp
  PREFIX reference_sparse_direct. ENVIRONMENT ${REF_ENV})
target_include_directories(reference_sparse_direct PRIVATE ${CMAKE_SOURCE_DIR}/include ${REF_INCLUDES})
target_link_libraries(reference_sparse_direct PRIVATE zrv)
add_dependencies(reference_sparse_direct reference_backend)
