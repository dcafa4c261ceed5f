# Sources of the reference back-end's DFTI family (added to ref_core_own): descriptors and their
# parameters, FFTW3 plans and compute calls, status texts, the C and Fortran entry points.
target_sources(ref_core_own PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/descriptor.cpp
  ${CMAKE_CURRENT_LIST_DIR}/parameters.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fftw_transforms.cpp
  ${CMAKE_CURRENT_LIST_DIR}/status_messages.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dfti_c_functions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dfti_fortran_forms.cpp)
# The descriptor words the library's DFTI entries read, shared with them.
target_include_directories(ref_core_own PRIVATE ${CMAKE_SOURCE_DIR}/entries/dfti)
