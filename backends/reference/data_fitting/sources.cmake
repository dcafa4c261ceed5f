# Sources of the reference back-end: data fitting: spline construction, interpolation, integration and cell search (added to ref_core_own).
