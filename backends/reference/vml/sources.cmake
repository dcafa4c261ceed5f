# Sources of the reference back-end's vml family (added to ref_core_own). They use SSE2 for float
# and double arithmetic, so that every conversion to the element type rounds (x87 registers
# would keep excess range and hide overflows from the finiteness test).
set(ZRV_VML_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/vml_errors.cpp
  ${CMAKE_CURRENT_LIST_DIR}/vml_special.cpp
  ${CMAKE_CURRENT_LIST_DIR}/vml_functions.cpp)
target_sources(ref_core_own PRIVATE ${ZRV_VML_SOURCES})
set_source_files_properties(${ZRV_VML_SOURCES} PROPERTIES COMPILE_OPTIONS "-msse2;-mfpmath=sse")
