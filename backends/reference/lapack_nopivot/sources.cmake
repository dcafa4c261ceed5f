# Sources of the reference back-end's LU without pivoting (added to ref_core_own): the Fortran
# routines and their LAPACKE forms.
target_sources(ref_core_own PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/getrfnp.cpp
  ${CMAKE_CURRENT_LIST_DIR}/lapacke_nopivot.cpp)
