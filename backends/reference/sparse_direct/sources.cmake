# Sources of the reference back-end: the sparse direct solvers (the direct solver interface and
# DSS) on SuiteSparse's UMFPACK and CHOLMOD (added to ref_core_own).
target_sources(ref_core_own PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/pattern.cpp
  ${CMAKE_CURRENT_LIST_DIR}/factor.cpp
  ${CMAKE_CURRENT_LIST_DIR}/inertia.cpp
  ${CMAKE_CURRENT_LIST_DIR}/schur.cpp
  ${CMAKE_CURRENT_LIST_DIR}/solver.cpp
  ${CMAKE_CURRENT_LIST_DIR}/store.cpp
  ${CMAKE_CURRENT_LIST_DIR}/entries.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dss.cpp)
