# Sources of the reference back-end's vsl family (added to ref_core_own).
