# Sources of the reference back-end's blas family (added to ref_core_own).
