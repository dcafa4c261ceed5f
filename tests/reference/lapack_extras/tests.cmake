# Tests of the reference back-end's lapack_extras family through libzrv.so: tridiagonal solves
# from both ends against GTSV, packed-triangle copies against plain loops, the band reduction
# against the eigenvalues of SYEV/HEEV, and the small routines against their definitions. The
# program defines its own xerbla_, which the back-end's reports must reach, so it exports its
# symbols.
zrv_gtest(reference_lapack_extras 300
  ${CMAKE_CURRENT_LIST_DIR}/xerbla_capture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tridiagonal_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pack_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/band_reduction_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/small_routines_test.cpp
  PREFIX reference_lapack_extras. ENVIRONMENT ${REF_ENV})
target_include_directories(reference_lapack_extras PRIVATE ${CMAKE_CURRENT_LIST_DIR}/..)
target_link_libraries(reference_lapack_extras PRIVATE zrv)
set_target_properties(reference_lapack_extras PROPERTIES ENABLE_EXPORTS ON)
add_dependencies(reference_lapack_extras reference_backend)
