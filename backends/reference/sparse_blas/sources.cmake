# Sources of the reference back-end: the handle-based sparse BLAS: matrix handles, conversions and their operations (added to ref_core_own).
