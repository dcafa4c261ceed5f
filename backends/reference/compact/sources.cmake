# Sources of the reference back-end's compact family (added to ref_core_own).
