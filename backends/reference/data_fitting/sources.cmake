# Sources of the reference back-end: data fitting: spline construction, interpolation, integration and cell search (added to ref_core_own).
target_sources(ref_core_own PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/task.cpp
  ${CMAKE_CURRENT_LIST_DIR}/construct.cpp
  ${CMAKE_CURRENT_LIST_DIR}/interpolate.cpp
  ${CMAKE_CURRENT_LIST_DIR}/integrate.cpp)
# Knots are recomputed (uniform partitions, Subbotin's midpoints) and compared with stored ones:
# SSE2 arithmetic rounds every double operation once, where the x87 registers' extended
# precision could make a recomputed knot differ from its stored copy.
file(GLOB ZRV_DATA_FITTING_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp)
set_source_files_properties(${ZRV_DATA_FITTING_SOURCES} PROPERTIES COMPILE_OPTIONS "-msse2;-mfpmath=sse")
