# Sources of the reference back-end's random streams (added to ref_core_own): the generators,
# stream objects and images, and the distributions.
target_sources(ref_core_own PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/mcg31.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mt19937.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mrg32k3a.cpp
  ${CMAKE_CURRENT_LIST_DIR}/philox4x32x10.cpp
  ${CMAKE_CURRENT_LIST_DIR}/r250.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mcg59.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sfmt19937.cpp
  ${CMAKE_CURRENT_LIST_DIR}/streams.cpp
  ${CMAKE_CURRENT_LIST_DIR}/stream_images.cpp
  ${CMAKE_CURRENT_LIST_DIR}/inverse_normal.cpp
  ${CMAKE_CURRENT_LIST_DIR}/uniform.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gaussian.cpp
  ${CMAKE_CURRENT_LIST_DIR}/exponential.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cauchy.cpp
  ${CMAKE_CURRENT_LIST_DIR}/laplace.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gumbel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/rayleigh.cpp
  ${CMAKE_CURRENT_LIST_DIR}/weibull.cpp
  ${CMAKE_CURRENT_LIST_DIR}/lognormal.cpp
  ${CMAKE_CURRENT_LIST_DIR}/bernoulli.cpp
  ${CMAKE_CURRENT_LIST_DIR}/geometric.cpp
  ${CMAKE_CURRENT_LIST_DIR}/binomial.cpp
  ${CMAKE_CURRENT_LIST_DIR}/poisson.cpp
  ${CMAKE_CURRENT_LIST_DIR}/hypergeometric.cpp
  ${CMAKE_CURRENT_LIST_DIR}/negbinomial.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gamma.cpp
  ${CMAKE_CURRENT_LIST_DIR}/beta.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gaussian_mv.cpp
  ${CMAKE_CURRENT_LIST_DIR}/quasi_random.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sobol.cpp
  ${CMAKE_CURRENT_LIST_DIR}/niederreiter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/quasi_tables.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mt2203.cpp
  ${CMAKE_CURRENT_LIST_DIR}/wichmann_hill.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ars5.cpp
  ${CMAKE_CURRENT_LIST_DIR}/nondeterministic.cpp
  ${CMAKE_CURRENT_LIST_DIR}/registry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/uniform_bits.cpp
  ${CMAKE_CURRENT_LIST_DIR}/abstract_streams.cpp)
# Convolution and correlation tasks.
target_sources(ref_core_own PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/convolution_task.cpp
  ${CMAKE_CURRENT_LIST_DIR}/convolution_exec.cpp
  ${CMAKE_CURRENT_LIST_DIR}/convolution_direct.cpp
  ${CMAKE_CURRENT_LIST_DIR}/convolution_fft.cpp
  ${CMAKE_CURRENT_LIST_DIR}/convolution_functions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/convolution_fortran_forms.cpp)
# Summary statistics: tasks, moment-like sums, quantiles, group and partial covariances,
# correlation parameterization, outlier detection and robust covariance.
target_sources(ref_core_own PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/summary_task.cpp
  ${CMAKE_CURRENT_LIST_DIR}/summary_moments.cpp
  ${CMAKE_CURRENT_LIST_DIR}/summary_quantiles.cpp
  ${CMAKE_CURRENT_LIST_DIR}/summary_groups.cpp
  ${CMAKE_CURRENT_LIST_DIR}/summary_correlation.cpp
  ${CMAKE_CURRENT_LIST_DIR}/summary_outliers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/summary_robust.cpp
  ${CMAKE_CURRENT_LIST_DIR}/summary_imputation.cpp
  ${CMAKE_CURRENT_LIST_DIR}/summary_missing.cpp
  ${CMAKE_CURRENT_LIST_DIR}/summary_compute.cpp)
# The random streams compute in SSE2 arithmetic, as the vector math does: every double and float
# operation rounds to its type (as on x86-64), rather than keeping x87 excess precision until a
# store, which made results depend on the compiler's register allocation; long double (the
# accurate methods' wider type) stays the x87 extended type.
file(GLOB ZRV_VSL_ALL_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp)
set_source_files_properties(${ZRV_VSL_ALL_SOURCES} PROPERTIES COMPILE_OPTIONS "-msse2;-mfpmath=sse")
