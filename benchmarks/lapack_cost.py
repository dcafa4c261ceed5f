#!/usr/bin/env python3
"""What blocked LAPACK drivers lose through libzrv.so against OpenBLAS called directly, measured
two ways (lapack_bench runs the drivers, one thread on both sides):

1. Exactly, whatever the machine: an audit module (entry_call_counter.so) counts the wrapped
   library's own calls that travel through the library's entries during the driver, and each
   costs the entry's fast path: 7 instructions for a pass-through entry, at most W + 15 for one
   that pushes W words (the frame, the pushes, the call and the return). Set against the driver's
   floating-point work: i386 double-precision kernels do at most two operations per instruction,
   so a driver of F operations executes at least F / 2 instructions, and the added share is at
   most added / (F / 2). F is the leading term of the driver's operation count (a lower bound).
2. As time ratios in one run: processes of the two sides alternate, each timing the driver
   several times; the ratio is that of the two sides' medians. Under user-mode emulation times
   are indicative only (they swing by several percent either way with the address layout), so
   there the exact bound decides.

Target: at most 5% lost. Usage:
  lapack_cost.py LAPACK_BENCH AUDIT_MODULE ENTRY_LIST LIBZRV OPENBLAS BACKEND_DIR
                 [--sizes 200,1000] [--rounds 5] [--drivers D1,D2] [--report FILE]
--rounds 0 leaves the timed part out."""
import argparse
import ast
import os
import statistics
import subprocess
import sys
import tempfile

SCRIPTS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "scripts")
# Driver: leading term of its floating-point operation count, in units of n^3.
DRIVERS = {"DGETRF": 2 / 3, "DPOTRF": 1 / 3, "DGEQRF": 4 / 3, "DSYTRD": 4 / 3, "DGESVD": 8 / 3, "DSYEVD": 4 / 3,
           "DSYEVD_2STAGE": 4 / 3}


def entry_costs(entry_list):
    """Added instructions per call, by exported name: 7 for a pass-through entry, W + 15 for an entry
    that re-pushes W words (its declared words and appended lengths). Only the entries that forward
    the caller's words are counted. Each ZRV_ROW's arguments of the generator's entry list read as a
    Python literal."""
    costs = {}
    with open(entry_list) as f:
        for line in f:
            if not line.startswith("ZRV_ROW("):
                continue
            _, code, role, _, types, hidden, *_, names = ast.literal_eval(line[len("ZRV_ROW"):])
            if code == "local" or role != "forward":
                continue
            words = [w for t in types.split() for w in (["w"] * int(t[1:]) if t.startswith("*") else [t])]
            cost = 7 if hidden == 0 and set(words) <= {"w"} else len(words) + hidden + 15
            for name in names:
                costs[name] = cost
    return costs


def run_bench(args, side, driver, n, repeats, env):
    library = args.libzrv if side == "library" else args.openblas
    out = subprocess.run([args.bench, side, library, driver, str(n), str(repeats)], env=env, check=True,
                         capture_output=True, text=True).stdout
    return float(out.strip())


def internal_calls(args, driver, n, env, costs):
    """(calls through the library's entries, instructions they add) for one driver call."""
    def count(repeats):
        with tempfile.NamedTemporaryFile("r") as counts:
            run_bench(args, "library", driver, n, repeats,
                      dict(env, LD_AUDIT=os.path.abspath(args.audit), ZRV_CALL_COUNTS=counts.name))
            return {name: int(calls) for name, calls in (line.split() for line in counts)}
    # Two runs differ by exactly one driver call: set-up and workspace queries cancel.
    one, two = count(1), count(2)
    calls = {name: two.get(name, 0) - one.get(name, 0) for name in two}
    return sum(calls.values()), sum(c * costs.get(name, 0) for name, c in calls.items())


def main(argv):
    parser = argparse.ArgumentParser()
    for name in ("bench", "audit", "entry_list", "libzrv", "openblas", "backend"):
        parser.add_argument(name)
    parser.add_argument("--sizes", default="200,1000")
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--drivers", default=",".join(DRIVERS))
    parser.add_argument("--report")
    args = parser.parse_args(argv[1:])

    how = subprocess.run(["bash", os.path.join(SCRIPTS, "i386-emulation"), "status"], capture_output=True,
                         text=True).stdout.strip()
    env = dict(os.environ, OPENBLAS_NUM_THREADS="1", ZRV_THREADING_LAYER="sequential",
               LD_LIBRARY_PATH=os.path.abspath(args.backend))
    costs = entry_costs(args.entry_list)
    sizes = [int(s) for s in args.sizes.split(",")]
    drivers = args.drivers.split(",")

    exact = ["Exact: the wrapped library's calls through the library's entries in one driver call",
             "", "| driver | n | calls | instructions added (at most) | operations (at least) | share (at most) |",
             "|---|---:|---:|---:|---:|---:|"]
    worst_share = 0.0
    for driver in drivers:
        for n in sizes:
            calls, added = internal_calls(args, driver, n, env, costs)
            operations = DRIVERS[driver] * n ** 3
            share = added / (operations / 2)
            worst_share = max(worst_share, share)
            exact.append(f"| {driver} | {n} | {calls:,} | {added:,} | {operations:,.0f} | {100 * share:.3f}% |")
            print(exact[-1], flush=True)

    timed = [f"Timed: median of {args.rounds} alternating processes per side, i386 programs run {how} here", "",
             "| driver | n | OpenBLAS directly (s) | through libzrv.so (s) | ratio |", "|---|---:|---:|---:|---:|"]
    worst_ratio = 0.0
    for driver in drivers if args.rounds > 0 else []:
        for n in sizes:
            repeats = 5 if n <= 300 else 1
            times = {"direct": [], "library": []}
            for _ in range(args.rounds):
                for side in times:
                    times[side].append(run_bench(args, side, driver, n, repeats, env))
            direct, through = statistics.median(times["direct"]), statistics.median(times["library"])
            worst_ratio = max(worst_ratio, through / direct)
            timed.append(f"| {driver} | {n} | {direct:.4f} | {through:.4f} | {through / direct:.3f} |")
            print(timed[-1], flush=True)

    ratio = (f"largest time ratio: {worst_ratio:.3f}" + (" (indicative only under emulation)" if how == "emulated" else "")
             if args.rounds > 0 else "not timed")
    verdict = [f"largest share added (exact bound): {100 * worst_share:.3f}%; {ratio}", ""]
    report = "\n".join(exact + [""] + (timed + [""] if args.rounds > 0 else []) + verdict)
    print("\n" + report)
    if args.report:
        with open(args.report, "w") as f:
            f.write(report)
    failed = worst_share > 0.05 or (how != "emulated" and worst_ratio > 1.05)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
