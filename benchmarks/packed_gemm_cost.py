#!/usr/bin/env python3
"""Packed GEMM against plain dgemm_ for many small products with one A, two ways:
  exact   instructions of one call each of dgemm_, dgemm_pack and dgemm_compute (A packed), stepped
          an instruction at a time under the emulator's gdb stub (stepcount.py), for a few sizes;
          the break-even number of products is pack / (dgemm_ - compute); repeatable anywhere;
  time    1000 products with different B, fastest of rounds in one run (packed_gemm_bench time);
          only meaningful where the kernel runs i386 programs itself, not under user-mode emulation.
Usage: packed_gemm_cost.py PATH/packed_gemm_bench [--report FILE] [--no-time] [--sizes 8,16]"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import stepcount  # noqa: E402

FUNCTIONS = ["run_plain", "run_pack", "run_packed"]


def main(argv):
    if len(argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    bench, report, timed = argv[1], None, "--no-time" not in argv
    if "--report" in argv:
        report = argv[argv.index("--report") + 1]
    sizes = argv[argv.index("--sizes") + 1].split(",") if "--sizes" in argv else ["8", "16"]
    env = {"ZRV_THREADING_LAYER": "sequential", "OPENBLAS_NUM_THREADS": "1"}
    counts = stepcount.count_calls(bench, ["step", *sizes], FUNCTIONS, env=env, after="packed_gemm_bench_ready",
                                   timeout=3600)
    if [name for name, _ in counts] != FUNCTIONS * len(sizes):
        print(f"stepped {counts} for sizes {sizes}", file=sys.stderr)
        return 1
    lines = ["## Instructions per call (exact, one call each, C := alpha A B, N x N x N, column-major)", "",
             "| N | dgemm_ | dgemm_pack (once) | dgemm_compute, A packed | compute / dgemm_ | break-even products |",
             "|---|---|---|---|---|---|"]
    for index, size in enumerate(sizes):
        plain, pack, packed = (count for _, count in counts[3 * index:3 * index + 3])
        even = f"{pack / (plain - packed):.1f}" if plain > packed else "never"
        lines.append(f"| {size} | {plain} | {pack} | {packed} | {packed / plain:.2f} | {even} |")
    heading = "## Time (1000 products with different B, A packed once, fastest of 5 rounds)"
    return stepcount.finish_report(lines, bench, dict(os.environ, **env), heading if timed else None, report)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
