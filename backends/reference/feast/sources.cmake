# Sources of the reference back-end: the extended eigensolver by contour integration (added to ref_core_own).
