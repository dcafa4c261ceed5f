#!/usr/bin/env python3
"""Counts, with callgrind, the instructions a call through libzrv.so adds to a direct call of the
same back-end function, and compares them with the fast-path targets:
  pass-through entry: at most 7 instructions, no argument copied;
  length-appending entry: at most 2 per forwarded word plus 16.
callgrind counts instructions, not time: the figures are the same on every run.
Usage: callgrind_forwarding.py PATH/forwarding_bench [CALLS]"""
import os
import re
import subprocess
import sys
import tempfile

# entry: (loop suffix, words the entry forwards, target)
CASES = [
    ("zrv_get_max_threads (service, pass-through)", "service", 0, 7),
    ("ddot_ (pass-through, 5 words)", "dot", 5, 7),
    ("dgemm_ (13 words + 2 hidden lengths)", "gemm", 15, 2 * 15 + 16),
]


def inclusive_costs(bench, calls):
    env = dict(os.environ, LD_LIBRARY_PATH=os.path.dirname(bench), ZRV_THREADING_LAYER="seq")
    with tempfile.TemporaryDirectory() as tmp:
        out = os.path.join(tmp, "callgrind.out")
        subprocess.run(["valgrind", "--tool=callgrind", f"--callgrind-out-file={out}", bench, "loops", str(calls)],
                       check=True, env=env, capture_output=True)
        text = subprocess.run(["callgrind_annotate", "--inclusive=yes", "--threshold=100", out],
                              check=True, capture_output=True, text=True).stdout
    costs = {}
    for line in text.splitlines():
        m = re.match(r"\s*([\d,]+)\s+.*\b(loop_(?:direct|entry)_\w+)\b", line)
        if m:
            costs[m.group(2)] = int(m.group(1).replace(",", ""))
    return costs


def main(argv):
    bench = argv[1]
    calls = int(argv[2]) if len(argv) > 2 else 100000
    costs = inclusive_costs(bench, calls)
    failed = False
    print(f"{'entry':46} {'direct':>8} {'entry':>8} {'added':>7} {'target':>7}")
    for label, kind, words, target in CASES:
        direct = costs[f"loop_direct_{kind}"] / calls
        entry = costs[f"loop_entry_{kind}"] / calls
        added = entry - direct
        ok = added <= target + 0.01
        failed |= not ok
        print(f"{label:46} {direct:8.2f} {entry:8.2f} {added:7.2f} {target:7d} {'ok' if ok else 'MISSED'}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
