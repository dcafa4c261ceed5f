# Sources of the reference back-end's refinement family (added to ref_core_own): extra-precise
# iterative refinement, its expert drivers, helper routines and LAPACKE forms.
target_sources(ref_core_own PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/fortran_forms.cpp
  ${CMAKE_CURRENT_LIST_DIR}/helper_routines.cpp
  ${CMAKE_CURRENT_LIST_DIR}/lapacke_forms.cpp)
# The double-double residuals need every double operation rounded once to double (SSE2
# arithmetic), which the x87 registers' extended precision does not give.
file(GLOB ZRV_REFINEMENT_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp)
set_source_files_properties(${ZRV_REFINEMENT_SOURCES} PROPERTIES COMPILE_OPTIONS "-msse2;-mfpmath=sse")
