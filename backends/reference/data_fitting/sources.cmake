# Sources of the reference back-end: data fitting: spline construction, interpolation, integration and cell search (added to ref_core_own).
target_sources(ref_core_own PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/task.cpp
  ${CMAKE_CURRENT_LIST_DIR}/construct.cpp
  ${CMAKE_CURRENT_LIST_DIR}/interpolate.cpp
  ${CMAKE_CURRENT_LIST_DIR}/integrate.cpp)
