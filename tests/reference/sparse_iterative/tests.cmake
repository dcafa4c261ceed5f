# Tests of the reference back-end through libzrv.so: the iterative solvers by reverse communication, incomplete factorisations and the matrix checker.
zrv_gtest(reference_sparse_iterative 300
  ${CMAKE_CURRENT_LIST_DIR}/cg_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fgmres_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ilu_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/checker_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/diagnostics_test.cpp
  PREFIX reference_sparse_iterative. ENVIRONMENT ${REF_ENV})
target_include_directories(reference_sparse_iterative PRIVATE ${CMAKE_SOURCE_DIR}/include ${REF_INCLUDES})
target_link_libraries(reference_sparse_iterative PRIVATE zrv)
add_dependencies(reference_sparse_iterative reference_backend)
