# Sources of the reference back-end: PDE support: trigonometric transforms and the fast Helmholtz/Poisson solvers (added to ref_core_own).
target_sources(ref_core_own PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/messages.cpp
  ${CMAKE_CURRENT_LIST_DIR}/line_transform.cpp
  ${CMAKE_CURRENT_LIST_DIR}/trig_transforms.cpp
  ${CMAKE_CURRENT_LIST_DIR}/helmholtz.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sphere.cpp)
