/* Shared by the parts of the C demo on the reference back-end. */
#ifndef ZRV_REFERENCE_DEMO_H
#define ZRV_REFERENCE_DEMO_H

/* Prints one checked result and counts it as a failure when error exceeds tolerance. */
void verdict(const char *what, double error, double tolerance);

/* The math families beyond dense linear algebra (reference_demo_math.c). */
void demo_dfti(void);
void demo_vml(void);
void demo_vsl(void);

/* A Monte Carlo estimate with two generators and summary statistics (reference_demo_monte_carlo.c). */
void demo_monte_carlo(void);

/* A sparse system, a spline fit and a Poisson problem (reference_demo_sparse.c). */
void demo_sparse_system(void);
void demo_spline(void);
void demo_poisson(void);

#endif
