# Tests of the reference back-end through libzrv.so: the extended eigensolver by contour integration.
zrv_gtest(reference_feast 300
  ${CMAKE_CURRENT_LIST_DIR}/drivers_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/errors_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/rci_test.cpp
  PREFIX reference_feast. ENVIRONMENT ${REF_ENV})
target_include_directories(reference_feast PRIVATE ${CMAKE_SOURCE_DIR}/include ${REF_INCLUDES})
target_link_libraries(reference_feast PRIVATE zrv)
add_dependencies(reference_feast reference_backend)
