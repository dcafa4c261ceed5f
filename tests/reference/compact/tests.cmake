# Tests of the reference back-end's compact family through libzrv.so: the compact BLAS (layout,
# packing, GEMM, TRSM, Fortran forms, errors) and LAPACK (GETRFNP, GETRINP, GEQRF, POTRF) against
# the standard routines one matrix at a time. The program defines its own xerbla_, which the
# back-end's reports must reach, so it exports its symbols.
zrv_gtest(reference_compact 300
  ${CMAKE_CURRENT_LIST_DIR}/compact_blas_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/compact_lapack_test.cpp
  PREFIX reference_compact. ENVIRONMENT ${REF_ENV})
target_include_directories(reference_compact PRIVATE ${REF_INCLUDES})
target_link_libraries(reference_compact PRIVATE zrv)
set_target_properties(reference_compact PROPERTIES ENABLE_EXPORTS ON)
add_dependencies(reference_compact reference_backend)
