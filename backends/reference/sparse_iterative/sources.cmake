# Sources of the reference back-end: the iterative solvers by reverse communication, incomplete factorisations and the matrix checker (added to ref_core_own).
target_sources(ref_core_own PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/common.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cg.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fgmres.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ilu0.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ilut.cpp
  ${CMAKE_CURRENT_LIST_DIR}/checker.cpp)
