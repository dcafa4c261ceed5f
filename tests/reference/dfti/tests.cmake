# Tests of the reference back-end's DFTI family through libzrv.so; FFTW3 is also opened directly
# (by absolute path) for comparison. Their names start with reference_dfti.
add_executable(reference_dfti ${CMAKE_CURRENT_LIST_DIR}/transforms_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/parameters_test.cpp ${CMAKE_CURRENT_LIST_DIR}/fortran_forms_test.cpp)
target_compile_options(reference_dfti PRIVATE ${ZRV_WARNINGS})
target_include_directories(reference_dfti PRIVATE ${CMAKE_SOURCE_DIR}/include)
target_compile_definitions(reference_dfti PRIVATE
  FFTW3_PATH="/usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}/libfftw3.so.3")
target_link_libraries(reference_dfti PRIVATE zrv GTest::gtest_main ${CMAKE_DL_LIBS})
add_dependencies(reference_dfti reference_backend)
gtest_discover_tests(reference_dfti TEST_PREFIX reference_dfti.
  PROPERTIES TIMEOUT 120 ENVIRONMENT "${REF_ENV}")
