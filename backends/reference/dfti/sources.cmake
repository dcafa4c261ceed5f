# Sources of the reference back-end's dfti family (added to ref_core_own).
