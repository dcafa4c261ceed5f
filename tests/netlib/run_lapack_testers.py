#!/usr/bin/env python3
"""Runs netlib's LAPACK testers (Debian's liblapack-test, with the package's own input files)
against libzrv.so with the reference back-end and against OpenBLAS directly, and compares them.

Each tester is linked against liblapack.so.3 and libblas.so.3, which a directory of links first on
LD_LIBRARY_PATH makes OpenBLAS's own LAPACK and BLAS on both sides; through the library, libzrv.so
is preloaded in front of them (it exports the routines of its tables, and the testers also call
routines newer than those). Through libzrv.so the testers use the GNU interface layer (they are gfortran programs that call
the complex dot products as functions) and, like OpenBLAS alone, one thread. The wrapped library's
blocked routines ask ILAENV for their block sizes by name through the library's entries, so a
lost answer there shows up as workspace errors and failed tests.

A run's result is the number of tests run, of tests failing the threshold, of illegal-value
reports and of INFO errors, and the tester's exit status. A run that passes on OpenBLAS must pass
through libzrv.so with the same counts; one that does not must be no worse.

Where i386 programs run under user-mode emulation (scripts/i386-emulation) the whole set takes
hours, so a representative subset runs there (--subset decides; "auto" by default): see
EMULATED_SUBSET.

Exit status 0 when nothing is lost."""
import argparse
import concurrent.futures
import os
import re
import subprocess
import sys

from testers import OPENBLAS_DIR, library_directory, run_tester

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPTS = os.path.join(HERE, "..", "..", "scripts")


def all_runs(p):
    """(tester, input file) of one precision, as LAPACK's own test driver runs them."""
    eig = ["nep", "sep", "se2", "svd", f"{p}ec", f"{p}ed", f"{p}gg", f"{p}gd", f"{p}sb", f"{p}sg", f"{p}bal",
           f"{p}bak", f"{p}gbal", f"{p}gbak", f"{p}bb", "glm", "gqr", "gsv", "csd", "lse"]
    runs = [(f"xeigtst{p}", f"{name}.in") for name in eig]
    runs += [(f"xlintst{p}", f"{p}test.in"), (f"xlintstrf{p}", f"{p}test_rfp.in")]
    runs += {"d": [("xlintstds", "dstest.in")], "z": [("xlintstzc", "zctest.in")]}.get(p, [])
    return runs


# Under emulation (about 8 minutes on 2 cores): the inputs whose tests depend most on the tuning
# answers agreeing with themselves, the 2-stage and generalized symmetric eigenvalue problems, in
# every precision; in double precision every other family but the slowest three (the SVD and
# eigen-condition inputs take 5 and 3 minutes a side there); the RFP linear equations in
# double complex too.
EMULATED_SUBSET = {f"{p}:{name}" for p in "sdcz" for name in ("se2.in", f"{p}sg.in")} | {
    f"d:{name}" for name in ("nep.in", "sep.in", "ded.in", "dgg.in", "dgd.in", "dsb.in", "dbal.in", "dbak.in",
                             "dgbal.in", "dgbak.in", "dbb.in", "glm.in", "gqr.in", "gsv.in", "csd.in", "lse.in",
                             "dtest.in", "dtest_rfp.in", "dstest.in")} | {"z:ztest_rfp.in"}


def counts(status, text):
    """(tests run, failing the threshold, illegal-value reports, INFO errors, exit status). The
    balancing testers report examples instead: "total number of examples tested = N", and the
    examples with a nonzero INFO or a wrong ILO/IHI."""
    run = failed = illegal = info = 0
    for line in text.splitlines():
        m = re.search(r"(\d+)\s+tests?\s+run\)", line) or re.search(r"total number of examples tested\s*=\s*(\d+)", line)
        if m:
            run += int(m.group(1))
        m = re.search(r"(\d+)\s+out of\s+\d+", line) or re.search(r"ILO or IHI wrong\s*=\s*([1-9]\d*)", line)
        if m:
            failed += 1 if "ILO" in line else int(m.group(1))
        m = re.search(r"examples where info is not 0\s*=\s*(\d+)", line)
        if m:
            info += int(m.group(1))
            continue
        if "illegal" in line.lower():
            illegal += 1
        if " INFO" in line:
            info += 1
    return run, failed, illegal, info, status


def clean(result):
    run, failed, illegal, info, status = result
    return status == 0 and run > 0 and failed == illegal == info == 0


def describe(result):
    run, failed, illegal, info, status = result
    text = f"{run} run"
    for count, what in ((failed, "failed"), (illegal, "illegal"), (info, "INFO")):
        if count:
            text += f", {count} {what}"
    if status != 0:
        text += f", status {status}"
    return text


def lost(reference, ours):
    """Why OURS is worse than REFERENCE, or None."""
    if clean(reference):
        return None if ours == reference else "passes on OpenBLAS alone"
    worse = [what for what, r, o in zip(("failed", "illegal", "INFO"), reference[1:4], ours[1:4]) if o > r]
    if ours[0] != reference[0]:
        worse.append("tests run")
    if reference[4] == 0 and ours[4] != 0:
        worse.append("exit status")
    return ", ".join(worse) or None


def emulated():
    result = subprocess.run(["bash", os.path.join(SCRIPTS, "i386-emulation"), "status"], capture_output=True, text=True)
    return result.stdout.strip() == "emulated"


def main(argv):
    parser = argparse.ArgumentParser()
    parser.add_argument("--zrv-library", required=True)
    parser.add_argument("--backend", required=True, help="directory of the reference back-end")
    parser.add_argument("--work", required=True)
    parser.add_argument("--testers", default="/usr/lib/i386-linux-gnu/lapack")
    parser.add_argument("--subset", choices=("auto", "all", "emulated"), default="auto")
    parser.add_argument("--jobs", type=int, default=2)
    parser.add_argument("--timeout", type=int, default=1800)
    parser.add_argument("--report")
    args = parser.parse_args(argv[1:])

    runs = [(p, t, i) for p in "sdcz" for t, i in all_runs(p)]
    runs = [(p, t, i) for p, t, i in runs if os.path.exists(os.path.join(args.testers, t))
            and os.path.exists(os.path.join(args.testers, i))]
    if not runs:
        print(f"no LAPACK testers in {args.testers}: install liblapack-test:i386", file=sys.stderr)
        return 1
    subset = args.subset if args.subset != "auto" else ("emulated" if emulated() else "all")
    if subset == "emulated":
        runs = [(p, t, i) for p, t, i in runs if f"{p}:{i}" in EMULATED_SUBSET]
        print(f"i386 programs run under user-mode emulation: {len(runs)} representative runs of the testers")

    # Both sides run the testers on OpenBLAS's LAPACK and BLAS; through the library, libzrv.so is
    # preloaded in front of them, as for a program that links it first. LAPACK routines newer than
    # the library's tables (DTRSYL3, say) then still come from OpenBLAS.
    openblas = library_directory(os.path.join(args.work, "lib"), {
        "liblapack.so.3": os.path.join(OPENBLAS_DIR, "liblapack.so.3"),
        "libblas.so.3": os.path.join(OPENBLAS_DIR, "libblas.so.3")})
    sides = {
        "OpenBLAS": dict(os.environ, OPENBLAS_NUM_THREADS="1", LD_LIBRARY_PATH=openblas),
        "libzrv.so": dict(os.environ, OPENBLAS_NUM_THREADS="1", LD_PRELOAD=os.path.abspath(args.zrv_library),
                          LD_LIBRARY_PATH=openblas + ":" + os.path.abspath(args.backend),
                          ZRV_INTERFACE_LAYER="gnu", ZRV_THREADING_LAYER="sequential"),
    }

    def one(run, side):
        p, tester, input_name = run
        work = os.path.join(args.work, side.split(".")[0].lower(), f"{tester}-{input_name[:-3]}")
        status, text = run_tester(os.path.join(args.testers, tester), os.path.join(args.testers, input_name), work,
                                  sides[side], args.timeout)
        return counts(status, text), text

    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        futures = {(run, side): pool.submit(one, run, side) for run in runs for side in sides}
        results = {key: future.result() for key, future in futures.items()}

    rows = ["| Tester | input | OpenBLAS directly | through libzrv.so | lost |", "|---|---|---|---|---|"]
    problems = []
    for run in runs:
        (reference, _), (ours, text) = results[(run, "OpenBLAS")], results[(run, "libzrv.so")]
        why = lost(reference, ours)
        rows.append(f"| {run[1]} | {run[2]} | {describe(reference)} | {describe(ours)} | {why or ''} |")
        if why:
            problems.append(f"{run[1]} < {run[2]}: lost through libzrv.so ({why}):\n{text[-800:]}")
    clean_runs = sum(clean(results[(run, "OpenBLAS")][0]) for run in runs)
    rows.append(f"| all | {len(runs)} runs | {clean_runs} pass | "
                f"{sum(clean(results[(run, 'libzrv.so')][0]) for run in runs)} pass | {len(problems)} |")
    report = "\n".join(rows) + "\n"
    print(report)
    for problem in problems:
        print(problem)
    if args.report:
        with open(args.report, "w") as f:
            f.write(report)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
