# Sources of the reference back-end's refinement family (added to ref_core_own).
