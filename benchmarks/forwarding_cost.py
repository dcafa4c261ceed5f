#!/usr/bin/env python3
"""Counts the instructions a call through libzrv.so adds to a direct call of the same back-end
function, and compares them with the fast-path targets:
  pass-through entry: at most 7 instructions, no argument copied;
  length-appending entry: at most 2 per forwarded word plus 16.
Two exact methods, both repeatable whatever else the machine is doing:
  callgrind  valgrind's instruction counts over many calls (where valgrind runs i386 programs);
  step       one call stepped an instruction at a time under the emulator's gdb stub
             (stepcount.py; works where valgrind cannot, such as under user-mode emulation).
Usage: forwarding_cost.py PATH/forwarding_bench [--method auto|callgrind|step]"""
import os
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import stepcount  # noqa: E402

SCRIPTS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "scripts")

# entry: (loop suffix, words the entry forwards, target)
CASES = [
    ("zrv_get_max_threads (service, pass-through)", "service", 0, 7),
    ("ddot_ (pass-through, 5 words)", "dot", 5, 7),
    ("dgemm_ (13 words + 2 hidden lengths)", "gemm", 15, 2 * 15 + 16),
]
LOOPS = [f"loop_{how}_{kind}" for _, kind, _, _ in CASES for how in ("direct", "entry")]


def bench_env(bench):
    return {"LD_LIBRARY_PATH": os.path.dirname(bench), "ZRV_THREADING_LAYER": "seq"}


def per_call_callgrind(bench, calls=100000):
    with tempfile.TemporaryDirectory() as tmp:
        out = os.path.join(tmp, "callgrind.out")
        subprocess.run(["valgrind", "--tool=callgrind", f"--callgrind-out-file={out}", bench, "loops", str(calls)],
                       check=True, env=dict(os.environ, **bench_env(bench)), capture_output=True)
        text = subprocess.run(["callgrind_annotate", "--inclusive=yes", "--threshold=100", out],
                              check=True, capture_output=True, text=True).stdout
    costs = {}
    for line in text.splitlines():
        m = re.match(r"\s*([\d,]+)\s+.*\b(loop_(?:direct|entry)_\w+)\b", line)
        if m:
            costs[m.group(2)] = int(m.group(1).replace(",", "")) / calls
    return costs


def per_call_stepped(bench):
    # The first calls through the entries resolve them (and load the back-end); counting starts
    # with the first direct loop, after them. A loop of two calls less a loop of one is one call.
    def loops(calls):
        counts = stepcount.count_calls(bench, ["loops", str(calls)], LOOPS, bench_env(bench), after=LOOPS[0])
        return dict(counts)
    one, two = loops(1), loops(2)
    return {loop: two[loop] - one[loop] for loop in LOOPS}


def valgrind_runs_i386():
    return subprocess.run([os.path.join(SCRIPTS, "valgrind-i386"), "check"], capture_output=True).returncode == 0


def main(argv):
    bench = argv[1]
    method = argv[argv.index("--method") + 1] if "--method" in argv else "auto"
    if method == "auto":
        method = "callgrind" if valgrind_runs_i386() else "step"
    costs = per_call_callgrind(bench) if method == "callgrind" else per_call_stepped(bench)
    how = {"callgrind": "callgrind, mean of 100,000 calls",
           "step": "one call, stepped an instruction at a time under qemu-i386-static's gdb stub"}[method]
    print(f"instructions per call ({how})")
    failed = False
    print(f"{'entry':46} {'direct':>8} {'entry':>8} {'added':>7} {'target':>7}")
    for label, kind, words, target in CASES:
        direct = costs[f"loop_direct_{kind}"]
        entry = costs[f"loop_entry_{kind}"]
        added = entry - direct
        ok = added <= target + 0.01
        failed |= not ok
        print(f"{label:46} {direct:8.2f} {entry:8.2f} {added:7.2f} {target:7d} {'ok' if ok else 'MISSED'}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
