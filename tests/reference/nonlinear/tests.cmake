# Tests of the reference back-end through libzrv.so: trust-region nonlinear least squares and Jacobian matrices by central differences.
zrv_gtest(reference_nonlinear 300
  ${CMAKE_CURRENT_LIST_DIR}/trust_region_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/bounds_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/errors_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/jacobian_test.cpp
  PREFIX reference_nonlinear. ENVIRONMENT ${REF_ENV})
target_include_directories(reference_nonlinear PRIVATE ${CMAKE_SOURCE_DIR}/include ${REF_INCLUDES})
target_link_libraries(reference_nonlinear PRIVATE zrv)
add_dependencies(reference_nonlinear reference_backend)
