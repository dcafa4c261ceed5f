# Tests of the reference back-end's DFTI family through libzrv.so; FFTW3 is also opened directly
# (by absolute path) for comparison. Their names start with reference_dfti.
zrv_gtest(reference_dfti 120 ${CMAKE_CURRENT_LIST_DIR}/transforms_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/parameters_test.cpp ${CMAKE_CURRENT_LIST_DIR}/fortran_forms_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/threads_test.cpp
  PREFIX reference_dfti. ENVIRONMENT ${REF_ENV})
target_compile_definitions(reference_dfti PRIVATE
  FFTW3_PATH="/usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}/libfftw3.so.3")
target_link_libraries(reference_dfti PRIVATE zrv ${CMAKE_DL_LIBS} pthread)
add_dependencies(reference_dfti reference_backend)

# The header's routing of ordinary argument types to the widths the functions read, from C at -O0
# and -O2 and from C++.
foreach(level 0 2)
  add_library(dfti_widths_c_O${level} OBJECT ${CMAKE_CURRENT_LIST_DIR}/widths_c.c)
  target_compile_options(dfti_widths_c_O${level} PRIVATE -O${level} -Wall -Wextra)
  target_compile_definitions(dfti_widths_c_O${level} PRIVATE ZRV_WIDTHS_NAME=zrv_dfti_widths_c_O${level})
  target_include_directories(dfti_widths_c_O${level} PRIVATE ${CMAKE_SOURCE_DIR}/include)
endforeach()
zrv_gtest(reference_dfti_widths 120 ${CMAKE_CURRENT_LIST_DIR}/widths_test.cpp
  $<TARGET_OBJECTS:dfti_widths_c_O0> $<TARGET_OBJECTS:dfti_widths_c_O2> PREFIX reference_dfti. ENVIRONMENT ${REF_ENV})
target_link_libraries(reference_dfti_widths PRIVATE zrv)
add_dependencies(reference_dfti_widths reference_backend)
