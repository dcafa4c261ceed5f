# Tests of the reference back-end's DFTI family through libzrv.so; FFTW3 is also opened directly
# (by absolute path) for comparison. Their names start with reference_dfti.
zrv_gtest(reference_dfti 120 ${CMAKE_CURRENT_LIST_DIR}/transforms_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/parameters_test.cpp ${CMAKE_CURRENT_LIST_DIR}/fortran_forms_test.cpp
  PREFIX reference_dfti. ENVIRONMENT ${REF_ENV})
target_compile_definitions(reference_dfti PRIVATE
  FFTW3_PATH="/usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}/libfftw3.so.3")
target_link_libraries(reference_dfti PRIVATE zrv ${CMAKE_DL_LIBS})
add_dependencies(reference_dfti reference_backend)
