# Sources of the reference back-end's lapack_nopivot family (added to ref_core_own).
