# Tests of the reference back-end's random streams through libzrv.so: generators and streams,
# stream images, distributions, Fortran forms and error statuses. Their names start with
# "reference_vsl.".
zrv_gtest(reference_vsl 300
  ${CMAKE_CURRENT_LIST_DIR}/generators_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mrg32k3a_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/philox4x32x10_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/r250_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mcg59_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sfmt19937_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/stream_images_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/distributions_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/continuous_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/discrete_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fortran_forms_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/errors_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gamma_beta_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gaussian_mv_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/convolution_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/convolution_tasks_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sobol_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/niederreiter_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mt2203_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/quasi_random_gsl_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/wichmann_hill_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ars5_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/nondeterministic_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/abstract_streams_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/registry_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/summary_moments_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/summary_order_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/summary_missing_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sobol_joe_kuo_test.cpp
  PREFIX reference_vsl. ENVIRONMENT ${REF_ENV})
target_link_libraries(reference_vsl PRIVATE zrv ${CMAKE_DL_LIBS})
add_dependencies(reference_vsl reference_backend)
