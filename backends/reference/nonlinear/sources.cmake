# Sources of the reference back-end: trust-region nonlinear least squares and Jacobian matrices by central differences (added to ref_core_own).
target_sources(ref_core_own PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/trust_region.cpp
  ${CMAKE_CURRENT_LIST_DIR}/trnlsp.cpp
  ${CMAKE_CURRENT_LIST_DIR}/jacobi.cpp)
# SSE2 arithmetic: a trial point or difference point stored in float or double is the value the
# computation then uses (the x87 registers would keep excess precision behind a conversion).
set_source_files_properties(
  ${CMAKE_CURRENT_LIST_DIR}/trust_region.cpp ${CMAKE_CURRENT_LIST_DIR}/trnlsp.cpp ${CMAKE_CURRENT_LIST_DIR}/jacobi.cpp
  PROPERTIES COMPILE_OPTIONS "-msse2;-mfpmath=sse")
