# Sources of the reference back-end's lapack_extras family (added to ref_core_own).
