# Tests of the reference back-end's LU without pivoting through libzrv.so: the Fortran routines
# and their LAPACKE forms against GETRF/GETRI. The program defines its own xerbla_, which the
# back-end's reports must reach, so it exports its symbols.
zrv_gtest(reference_lapack_nopivot 300 ${CMAKE_CURRENT_LIST_DIR}/nopivot_test.cpp
  PREFIX reference_lapack_nopivot. ENVIRONMENT ${REF_ENV})
target_link_libraries(reference_lapack_nopivot PRIVATE zrv)
set_target_properties(reference_lapack_nopivot PROPERTIES ENABLE_EXPORTS ON)
add_dependencies(reference_lapack_nopivot reference_backend)
