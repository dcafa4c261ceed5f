// Shared code of the PDE tests: the routines of each precision under one name, and stdout capture for
// the diagnostics.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "zrv_pde.h"

namespace pde_test {

// Trig<T> gathers the trigonometric-transform routines of precision T under common names; only
// float and double are specialised, so any other T does not compile.
template <typename T>
struct Trig;
template <>
struct Trig<double> {
    static constexpr double kTolerance = 1e-12;
    static void init(int *n, int *type, int *ipar, double *par, int *stat) {
        d_init_trig_transform(n, type, ipar, par, stat);
    }
    static void commit(double *f, DFTI_DESCRIPTOR_HANDLE *h, int *ipar, double *par, int *stat) {
        d_commit_trig_transform(f, h, ipar, par, stat);
    }
    static void forward(double *f, DFTI_DESCRIPTOR_HANDLE *h, int *ipar, double *par, int *stat) {
        d_forward_trig_transform(f, h, ipar, par, stat);
    }
    static void backward(double *f, DFTI_DESCRIPTOR_HANDLE *h, int *ipar, double *par, int *stat) {
        d_backward_trig_transform(f, h, ipar, par, stat);
    }
};
template <>
struct Trig<float> {
    static constexpr double kTolerance = 2e-5;
    static void init(int *n, int *type, int *ipar, float *par, int *stat) {
        s_init_trig_transform(n, type, ipar, par, stat);
    }
    static void commit(float *f, DFTI_DESCRIPTOR_HANDLE *h, int *ipar, float *par, int *stat) {
        s_commit_trig_transform(f, h, ipar, par, stat);
    }
    static void forward(float *f, DFTI_DESCRIPTOR_HANDLE *h, int *ipar, float *par, int *stat) {
        s_forward_trig_transform(f, h, ipar, par, stat);
    }
    static void backward(float *f, DFTI_DESCRIPTOR_HANDLE *h, int *ipar, float *par, int *stat) {
        s_backward_trig_transform(f, h, ipar, par, stat);
    }
};

// What the code under test prints to the standard output meanwhile.
template <typename F>
std::string printed(F run) {
    // Only output printed while run executes is captured and returned as a string; run is called
    // exactly once.
    testing::internal::CaptureStdout();
    run();
    return testing::internal::GetCapturedStdout();
}

}  // namespace pde_test
