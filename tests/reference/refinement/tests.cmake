# Tests of the reference back-end's refinement family through libzrv.so: the expert drivers and
# refiners against exact solutions and the standard solvers, the helper routines against plain
# loops, the LAPACKE forms, and the error reports (the program's own xerbla_ receives them, so it
# exports its symbols).
zrv_gtest(reference_refinement 300
  ${CMAKE_CURRENT_LIST_DIR}/drivers_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/lapacke_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/errors_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/helpers_test.cpp
  PREFIX reference_refinement. ENVIRONMENT ${REF_ENV})
target_include_directories(reference_refinement PRIVATE ${CMAKE_SOURCE_DIR}/include ${REF_INCLUDES})
target_link_libraries(reference_refinement PRIVATE zrv)
set_target_properties(reference_refinement PROPERTIES ENABLE_EXPORTS ON)
add_dependencies(reference_refinement reference_backend)
