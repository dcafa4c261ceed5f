# Tests of the reference back-end through libzrv.so: data fitting: spline construction, interpolation, integration and cell search.
zrv_gtest(reference_data_fitting 300
  ${CMAKE_CURRENT_LIST_DIR}/splines_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/evaluate_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/errors_test.cpp
  PREFIX reference_data_fitting. ENVIRONMENT ${REF_ENV})
target_include_directories(reference_data_fitting PRIVATE ${CMAKE_SOURCE_DIR}/include ${REF_INCLUDES})
target_link_libraries(reference_data_fitting PRIVATE zrv)
add_dependencies(reference_data_fitting reference_backend)
