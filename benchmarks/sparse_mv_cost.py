#!/usr/bin/env python3
"""zrv_sparse_d_mv against a plain C loop over the same CSR arrays (2-D Laplacian), two ways:
  exact   instructions of one call each of the plain loop, zrv_sparse_d_mv on an optimized handle
          and on one that was not optimized (it checks the caller's arrays in a pass of its own
          first), stepped an instruction at a time under the emulator's gdb stub (stepcount.py);
          repeatable anywhere;
  time    1000 products each way, fastest of rounds in one run (sparse_mv_bench time); only
          meaningful where the kernel runs i386 programs itself, not under user-mode emulation.
Usage: sparse_mv_cost.py PATH/sparse_mv_bench [--report FILE] [--no-time] [--grid 32]"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import stepcount  # noqa: E402

FUNCTIONS = ["run_plain", "run_optimized", "run_unoptimized"]


def main(argv):
    if len(argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    bench, report, timed = argv[1], None, "--no-time" not in argv
    if "--report" in argv:
        report = argv[argv.index("--report") + 1]
    grid = argv[argv.index("--grid") + 1] if "--grid" in argv else "32"
    env = {"ZRV_THREADING_LAYER": "sequential", "OPENBLAS_NUM_THREADS": "1"}
    counts = stepcount.count_calls(bench, ["step", grid], FUNCTIONS, env=env, after="sparse_mv_bench_ready",
                                   timeout=7200)
    if [name for name, _ in counts] != FUNCTIONS:
        print(f"stepped {counts}", file=sys.stderr)
        return 1
    plain, optimized, unoptimized = (count for _, count in counts)
    rows = int(grid) ** 2
    lines = [f"## Instructions per call (exact, one call each, y := A x, 5-point Laplacian on a {grid}x{grid} grid,"
             f" {rows} rows, CSR)", "",
             "| way | instructions | per row | / plain loop's |", "|---|---|---|---|",
             f"| plain C loop | {plain} | {plain / rows:.1f} | 1.00 |",
             f"| zrv_sparse_d_mv, optimized handle | {optimized} | {optimized / rows:.1f} | {optimized / plain:.3f} |",
             f"| zrv_sparse_d_mv, not optimized | {unoptimized} | {unoptimized / rows:.1f} | {unoptimized / plain:.3f} |"]
    heading = "## Time (1000 products each way, fastest of 5 rounds)"
    return stepcount.finish_report(lines, bench, dict(os.environ, **env), heading if timed else None, report)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
