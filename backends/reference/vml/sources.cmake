# Sources of the reference back-end's vml family (added to ref_core_own).
