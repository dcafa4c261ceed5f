# Sources of the reference back-end: the extended eigensolver by contour integration (added to ref_core_own).
target_sources(ref_core_own PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/parameters.cpp
  ${CMAKE_CURRENT_LIST_DIR}/rci.cpp
  ${CMAKE_CURRENT_LIST_DIR}/reduced.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dense.cpp
  ${CMAKE_CURRENT_LIST_DIR}/band.cpp
  ${CMAKE_CURRENT_LIST_DIR}/csr.cpp)
