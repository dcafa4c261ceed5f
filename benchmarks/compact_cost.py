#!/usr/bin/env python3
"""Compact LU without pivoting and compact TRSM over 64 matrices of 8x8 against a loop of DGETRF
and DTRSM calls (compact_bench.cpp), two ways:
  exact   instructions per batch: one call of each case stepped an instruction at a time under the
          emulator's gdb stub (stepcount.py); repeatable on any machine;
  time    microseconds per batch, fastest of interleaved rounds in one run (compact_bench time);
          only meaningful where the kernel runs i386 programs itself, not under user-mode emulation.
Usage: compact_cost.py PATH/compact_bench [--report FILE] [--no-time]"""
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import stepcount  # noqa: E402


def main(argv):
    if len(argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    bench, report, timed = argv[1], None, "--no-time" not in argv
    if "--report" in argv:
        report = argv[argv.index("--report") + 1]
    env = dict(os.environ, ZRV_THREADING_LAYER="sequential", OPENBLAS_NUM_THREADS="1")
    cases = [line.split("\t") for line in
             subprocess.run([bench, "list"], env=env, check=True, capture_output=True, text=True).stdout.splitlines()]
    counts = stepcount.count_calls(bench, ["step"], ["run_case"],
                                   env={"ZRV_THREADING_LAYER": "sequential", "OPENBLAS_NUM_THREADS": "1"},
                                   after="compact_bench_ready", timeout=7200)
    counts = [c for _, c in counts]
    if len(counts) != len(cases):
        print(f"stepped {len(counts)} calls for {len(cases)} cases", file=sys.stderr)
        return 1
    per = {name: count for (name, _), count in zip(cases, counts)}
    lines = ["## Instructions per batch of 64 matrices 8x8 (exact, one call each, double precision)", "",
             "| case | instructions | per matrix | / peer's |", "|---|---|---|---|"]
    for name, peer in cases:
        ratio = f"{per[name] / per[peer]:.3f}" if peer != name else "(peer)"
        lines.append(f"| {name} | {per[name]} | {per[name] / 64:.0f} | {ratio} |")
    heading = "## Time (fastest of 20 interleaved rounds of 50 batches)"
    return stepcount.finish_report(lines, bench, env, heading if timed else None, report)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
