# Tests of the reference back-end through libzrv.so: PDE support: trigonometric transforms and the fast Helmholtz/Poisson solvers.
zrv_gtest(reference_pde 300
  ${CMAKE_CURRENT_LIST_DIR}/trig_transforms_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/helmholtz_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sphere_test.cpp
  PREFIX reference_pde. ENVIRONMENT ${REF_ENV})
target_include_directories(reference_pde PRIVATE ${CMAKE_SOURCE_DIR}/include ${REF_INCLUDES})
target_link_libraries(reference_pde PRIVATE zrv pthread)
add_dependencies(reference_pde reference_backend)
