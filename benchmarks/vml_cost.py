#!/usr/bin/env python3
"""The vector functions in each accuracy mode against a loop over the C library and SLEEF's SSE2
functions, two ways:
  exact   instructions per element: one call of every case on N elements (default 1000) stepped
          an instruction at a time under the emulator's gdb stub (stepcount.py), the call
          included; repeatable on any machine;
  time    elements per second for n = 1,000 and 100,000, fastest of interleaved rounds in one run
          (vml_bench time); only meaningful where the kernel runs i386 programs itself, not under
          user-mode emulation.
Usage: vml_cost.py PATH/vml_bench [--n N] [--report FILE] [--no-time] [--only NAMES]
  --only NAMES  only these functions, comma-separated (Exp,Ln)"""
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import stepcount  # noqa: E402


def main(argv):
    if len(argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    bench, report, timed, n = argv[1], None, "--no-time" not in argv, 1000
    if "--report" in argv:
        report = argv[argv.index("--report") + 1]
    if "--n" in argv:
        n = int(argv[argv.index("--n") + 1])
    only = [argv[argv.index("--only") + 1]] if "--only" in argv else []
    env = dict(os.environ, ZRV_THREADING_LAYER="sequential")
    cases = [line.split("\t") for line in
             subprocess.run([bench, "list", *only], env=env, check=True, capture_output=True, text=True).stdout.splitlines()]
    counts = stepcount.count_calls(bench, ["step", str(n), *only], ["run_case"],
                                   env={"ZRV_THREADING_LAYER": "sequential",
                                        "ZRV_SLEEF_LIBRARY": os.environ.get("ZRV_SLEEF_LIBRARY", "")},
                                   after="vml_bench_ready", timeout=7200)
    counts = [c for _, c in counts]
    if len(counts) != len(cases):
        print(f"stepped {len(counts)} calls for {len(cases)} cases", file=sys.stderr)
        return 1
    per = {name: count / n for (name, _, _), count in zip(cases, counts)}
    lines = [f"## Instructions per element (exact, one call on {n} elements, the call included)", ""]
    if not any(sleef for _, _, sleef in cases):
        lines += ["(no SLEEF case: SLEEF lacks these functions, or it was not found: install libsleef-dev:i386 "
                  "or set ZRV_SLEEF_LIBRARY)", ""]
    lines += ["| case | instructions per element | / C loop's (library or plain) | / SLEEF's (peer) |", "|---|---|---|---|"]
    for name, libc, sleef in cases:
        libc_ratio = f"{per[name] / per[libc]:.2f}" if libc in per else "(peer)"
        sleef_ratio = f"{per[name] / per[sleef]:.2f} ({sleef.split(' SLEEF ')[1]})" if sleef in per else ""
        lines.append(f"| {name} | {per[name]:.1f} | {libc_ratio} | {sleef_ratio} |")
    if timed:
        lines += ["", "## Time (fastest of 3 interleaved rounds of 400,000 elements per case and n)", ""]
        if stepcount.emulated():
            lines.append("(i386 programs run under user-mode emulation here: the times are the emulator's and "
                         "mean nothing for the processor)")
            lines.append("")
        lines += subprocess.run([bench, "time", *only], env=env, check=True, capture_output=True,
                                text=True).stdout.splitlines()
    text = "\n".join(lines) + "\n"
    print(text, end="")
    if report:
        with open(report, "w") as f:
            f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
