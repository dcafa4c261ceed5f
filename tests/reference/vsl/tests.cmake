# Tests of the reference back-end's random streams through libzrv.so: generators and streams,
# stream images, distributions, Fortran forms and error statuses. Their names start with
# "reference_vsl.".
add_executable(reference_vsl
  ${CMAKE_CURRENT_LIST_DIR}/generators_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/stream_images_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/distributions_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fortran_forms_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/errors_test.cpp)
target_compile_options(reference_vsl PRIVATE ${ZRV_WARNINGS})
target_include_directories(reference_vsl PRIVATE ${CMAKE_SOURCE_DIR}/include)
target_link_libraries(reference_vsl PRIVATE zrv GTest::gtest_main)
add_dependencies(reference_vsl reference_backend)
gtest_discover_tests(reference_vsl TEST_PREFIX reference_vsl.
  PROPERTIES TIMEOUT 120 ENVIRONMENT "${REF_ENV}")
