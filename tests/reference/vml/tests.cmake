# Tests of the reference back-end's vml family through libzrv.so: accuracy against long double
# references (ZRV_VML_ULP_TABLE=1 makes the program print its table of largest errors), mode,
# status and callback, and the shapes of the less common forms. Their names start with
# "reference_vml." so that ctest -R reference_vml selects them.
zrv_gtest(reference_vml 120
  ${CMAKE_CURRENT_LIST_DIR}/ulp_table.cpp
  ${CMAKE_CURRENT_LIST_DIR}/accuracy_real_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/accuracy_binary_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/accuracy_complex_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/errors_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/shapes_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fast_kernels_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fast_exact_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fast_pow_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fast_roots_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fast_erf_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fast_trig_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fast_erfinv_test.cpp
  PREFIX reference_vml. ENVIRONMENT ${REF_ENV})
target_link_libraries(reference_vml PRIVATE zrv pthread)
add_dependencies(reference_vml reference_backend)
# The exact functions' references (1/x, x*x) must round once, as the library's SSE2 arithmetic
# does (x87 registers would round twice); -frounding-math keeps the compiler's inline forms of
# rint and floor from assuming rounding to nearest.
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/fast_exact_test.cpp PROPERTIES
  COMPILE_OPTIONS "-msse2;-mfpmath=sse;-frounding-math")
