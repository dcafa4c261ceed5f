#!/usr/bin/env python3
"""Random numbers through the library against the C++ standard library, two ways:
  exact   instructions per number: one block of 200 numbers of every case stepped an instruction at
          a time under the emulator's gdb stub (stepcount.py), the call included; repeatable on
          any machine;
  time    numbers per second, fastest of interleaved rounds in one run (rng_bench time); only
          meaningful where the kernel runs i386 programs itself, not under user-mode emulation.
Usage: rng_cost.py PATH/rng_bench [--report FILE] [--no-time] [--only TEXT]
  --only TEXT  step only the cases whose name, or whose peer's name, contains TEXT"""
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import stepcount  # noqa: E402

STEP_BLOCK = 200  # rng_bench's kStepBlock


def main(argv):
    if len(argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    bench, report, timed = argv[1], None, "--no-time" not in argv
    if "--report" in argv:
        report = argv[argv.index("--report") + 1]
    only = [argv[argv.index("--only") + 1]] if "--only" in argv else []
    env = dict(os.environ, ZRV_THREADING_LAYER="sequential")
    cases = [line.split("\t") for line in
             subprocess.run([bench, "list", *only], env=env, check=True, capture_output=True, text=True).stdout.splitlines()]
    counts = stepcount.count_calls(bench, ["step", *only], ["run_block"], env={"ZRV_THREADING_LAYER": "sequential"},
                                   after="rng_bench_ready", timeout=3600)
    counts = [c for _, c in counts]
    if len(counts) != len(cases):
        print(f"stepped {len(counts)} calls for {len(cases)} cases", file=sys.stderr)
        return 1
    per = {name: count / STEP_BLOCK for (name, _), count in zip(cases, counts)}
    lines = ["## Instructions per number (exact, blocks of 200, the call included)", "",
             "| case | instructions per number | / peer's |", "|---|---|---|"]
    for name, peer in cases:
        ratio = f"{per[name] / per[peer]:.2f}" if peer in per else "(peer)"
        lines.append(f"| {name} | {per[name]:.1f} | {ratio} |")
    heading = "## Time (fastest of 20 interleaved rounds of 200 blocks of 1000 numbers)"
    return stepcount.finish_report(lines, bench, env, heading if timed else None, report)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
