/* The library's PDE support: trigonometric transforms and the fast Helmholtz/Poisson solvers on
 * Cartesian grids and on the sphere. Every argument by address, as Fortran passes them. */
#ifndef ZRV_PDE_H
#define ZRV_PDE_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Trigonometric transforms. */
/* DFTI_DESCRIPTOR_HANDLE, the handle of the transforms and the solvers, comes from zrv_dfti.h,
 * which declares its own linkage (and C++ overloads): included outside this block's extern "C". */
#ifdef __cplusplus
}
#endif
#include "zrv_dfti.h"
#ifdef __cplusplus
extern "C" {
#endif

/* tt_type */
#define ZRV_SINE_TRANSFORM 0
#define ZRV_COSINE_TRANSFORM 1
#define ZRV_STAGGERED_COSINE_TRANSFORM 2
#define ZRV_STAGGERED_SINE_TRANSFORM 3
#define ZRV_STAGGERED2_COSINE_TRANSFORM 4
#define ZRV_STAGGERED2_SINE_TRANSFORM 5

/* ipar has 128 entries; dpar (spar) 5*n/2+2. f has n+1 entries (n for the staggered2 types). */
void d_init_trig_transform(int *n, int *tt_type, int *ipar, double *dpar, int *stat);
void d_commit_trig_transform(double *f, DFTI_DESCRIPTOR_HANDLE *handle, int *ipar, double *dpar, int *stat);
void d_forward_trig_transform(double *f, DFTI_DESCRIPTOR_HANDLE *handle, int *ipar, double *dpar, int *stat);
void d_backward_trig_transform(double *f, DFTI_DESCRIPTOR_HANDLE *handle, int *ipar, double *dpar, int *stat);
void s_init_trig_transform(int *n, int *tt_type, int *ipar, float *spar, int *stat);
void s_commit_trig_transform(float *f, DFTI_DESCRIPTOR_HANDLE *handle, int *ipar, float *spar, int *stat);
void s_forward_trig_transform(float *f, DFTI_DESCRIPTOR_HANDLE *handle, int *ipar, float *spar, int *stat);
void s_backward_trig_transform(float *f, DFTI_DESCRIPTOR_HANDLE *handle, int *ipar, float *spar, int *stat);
void free_trig_transform(DFTI_DESCRIPTOR_HANDLE *handle, int *ipar, int *stat);

/* Fast Helmholtz and Poisson solvers. */
/* -Δu + q·u = f on [ax,bx]×[ay,by](×[az,bz]) with nx (ny, nz) intervals; BCtype: one of 'D', 'N', 'P'
 * per side in the order ax, bx, ay, by (, az, bz). ipar has 128 entries; dpar (spar) 5*nx/2+7 (2D)
 * or 5*(nx+ny)/2+9 (3D). f: (nx+1)·(ny+1)(·(nz+1)) values, x fastest. */
void d_init_helmholtz_2d(const double *ax, const double *bx, const double *ay, const double *by, const int *nx,
                         const int *ny, const char *BCtype, const double *q, int *ipar, double *dpar, int *stat);
void d_commit_helmholtz_2d(double *f, const double *bd_ax, const double *bd_bx, const double *bd_ay,
                           const double *bd_by, DFTI_DESCRIPTOR_HANDLE *xhandle, int *ipar, double *dpar, int *stat);
void d_helmholtz_2d(double *f, const double *bd_ax, const double *bd_bx, const double *bd_ay, const double *bd_by,
                    DFTI_DESCRIPTOR_HANDLE *xhandle, int *ipar, const double *dpar, int *stat);
void s_init_helmholtz_2d(const float *ax, const float *bx, const float *ay, const float *by, const int *nx,
                         const int *ny, const char *BCtype, const float *q, int *ipar, float *spar, int *stat);
void s_commit_helmholtz_2d(float *f, const float *bd_ax, const float *bd_bx, const float *bd_ay, const float *bd_by,
                           DFTI_DESCRIPTOR_HANDLE *xhandle, int *ipar, float *spar, int *stat);
void s_helmholtz_2d(float *f, const float *bd_ax, const float *bd_bx, const float *bd_ay, const float *bd_by,
                    DFTI_DESCRIPTOR_HANDLE *xhandle, int *ipar, const float *spar, int *stat);
void free_helmholtz_2d(DFTI_DESCRIPTOR_HANDLE *xhandle, int *ipar, int *stat);

void d_init_helmholtz_3d(const double *ax, const double *bx, const double *ay, const double *by, const double *az,
                         const double *bz, const int *nx, const int *ny, const int *nz, const char *BCtype,
                         const double *q, int *ipar, double *dpar, int *stat);
void d_commit_helmholtz_3d(double *f, const double *bd_ax, const double *bd_bx, const double *bd_ay,
                           const double *bd_by, const double *bd_az, const double *bd_bz,
                           DFTI_DESCRIPTOR_HANDLE *xhandle, DFTI_DESCRIPTOR_HANDLE *yhandle, int *ipar, double *dpar,
                           int *stat);
void d_helmholtz_3d(double *f, const double *bd_ax, const double *bd_bx, const double *bd_ay, const double *bd_by,
                    const double *bd_az, const double *bd_bz, DFTI_DESCRIPTOR_HANDLE *xhandle,
                    DFTI_DESCRIPTOR_HANDLE *yhandle, int *ipar, const double *dpar, int *stat);
void s_init_helmholtz_3d(const float *ax, const float *bx, const float *ay, const float *by, const float *az,
                         const float *bz, const int *nx, const int *ny, const int *nz, const char *BCtype,
                         const float *q, int *ipar, float *spar, int *stat);
void s_commit_helmholtz_3d(float *f, const float *bd_ax, const float *bd_bx, const float *bd_ay, const float *bd_by,
                           const float *bd_az, const float *bd_bz, DFTI_DESCRIPTOR_HANDLE *xhandle,
                           DFTI_DESCRIPTOR_HANDLE *yhandle, int *ipar, float *spar, int *stat);
void s_helmholtz_3d(float *f, const float *bd_ax, const float *bd_bx, const float *bd_ay, const float *bd_by,
                    const float *bd_az, const float *bd_bz, DFTI_DESCRIPTOR_HANDLE *xhandle,
                    DFTI_DESCRIPTOR_HANDLE *yhandle, int *ipar, const float *spar, int *stat);
void free_helmholtz_3d(DFTI_DESCRIPTOR_HANDLE *xhandle, DFTI_DESCRIPTOR_HANDLE *yhandle, int *ipar, int *stat);

/* On the sphere: -Δu + q·u = f in (φ, θ) on [ap,bp]×[at,bt] with np and nt intervals, φ fastest in f.
 * _p: periodic in φ (poles where θ reaches 0 or π); _np: Dirichlet values in f's boundary points. */
void d_init_sph_p(const double *ap, const double *bp, const double *at, const double *bt, const int *np, const int *nt,
                  const double *q, int *ipar, double *dpar, int *stat);
void d_commit_sph_p(double *f, DFTI_DESCRIPTOR_HANDLE *handle_s, DFTI_DESCRIPTOR_HANDLE *handle_c, int *ipar,
                    double *dpar, int *stat);
void d_sph_p(double *f, DFTI_DESCRIPTOR_HANDLE *handle_s, DFTI_DESCRIPTOR_HANDLE *handle_c, int *ipar, double *dpar,
             int *stat);
void s_init_sph_p(const float *ap, const float *bp, const float *at, const float *bt, const int *np, const int *nt,
                  const float *q, int *ipar, float *spar, int *stat);
void s_commit_sph_p(float *f, DFTI_DESCRIPTOR_HANDLE *handle_s, DFTI_DESCRIPTOR_HANDLE *handle_c, int *ipar,
                    float *spar, int *stat);
void s_sph_p(float *f, DFTI_DESCRIPTOR_HANDLE *handle_s, DFTI_DESCRIPTOR_HANDLE *handle_c, int *ipar, float *spar,
             int *stat);
void free_sph_p(DFTI_DESCRIPTOR_HANDLE *handle_s, DFTI_DESCRIPTOR_HANDLE *handle_c, int *ipar, int *stat);
void d_init_sph_np(const double *ap, const double *bp, const double *at, const double *bt, const int *np, const int *nt,
                   const double *q, int *ipar, double *dpar, int *stat);
void d_commit_sph_np(double *f, DFTI_DESCRIPTOR_HANDLE *handle, int *ipar, double *dpar, int *stat);
void d_sph_np(double *f, DFTI_DESCRIPTOR_HANDLE *handle, int *ipar, double *dpar, int *stat);
void s_init_sph_np(const float *ap, const float *bp, const float *at, const float *bt, const int *np, const int *nt,
                   const float *q, int *ipar, float *spar, int *stat);
void s_commit_sph_np(float *f, DFTI_DESCRIPTOR_HANDLE *handle, int *ipar, float *spar, int *stat);
void s_sph_np(float *f, DFTI_DESCRIPTOR_HANDLE *handle, int *ipar, float *spar, int *stat);
void free_sph_np(DFTI_DESCRIPTOR_HANDLE *handle, int *ipar, int *stat);

/* The published mixed-case spellings of the C names. */
#define d_init_Helmholtz_2D d_init_helmholtz_2d
#define d_commit_Helmholtz_2D d_commit_helmholtz_2d
#define d_Helmholtz_2D d_helmholtz_2d
#define s_init_Helmholtz_2D s_init_helmholtz_2d
#define s_commit_Helmholtz_2D s_commit_helmholtz_2d
#define s_Helmholtz_2D s_helmholtz_2d
#define free_Helmholtz_2D free_helmholtz_2d
#define d_init_Helmholtz_3D d_init_helmholtz_3d
#define d_commit_Helmholtz_3D d_commit_helmholtz_3d
#define d_Helmholtz_3D d_helmholtz_3d
#define s_init_Helmholtz_3D s_init_helmholtz_3d
#define s_commit_Helmholtz_3D s_commit_helmholtz_3d
#define s_Helmholtz_3D s_helmholtz_3d
#define free_Helmholtz_3D free_helmholtz_3d

#ifdef __cplusplus
}
#endif

#endif /* ZRV_PDE_H */
