#!/usr/bin/env python3
"""Runs netlib's BLAS testers (Debian's libblas-test) against libzrv.so with the reference
back-end and against OpenBLAS directly, and compares what passes.

Each tester is linked against libblas.so.3; a directory holding a libblas.so.3 that is libzrv.so
(or OpenBLAS's) put first on LD_LIBRARY_PATH decides which library it runs on. Through libzrv.so
the testers use the GNU interface layer (ZRV_INTERFACE_LAYER=gnu): they are gfortran programs
that call CDOTC and its kin as functions. The CBLAS testers get RowMajorStrg and
CBLAS_CallFromC from a preloaded shim.

Exit status 0 when every check that passes on OpenBLAS also passes through libzrv.so.
"""
import argparse
import os
import re
import shutil
import sys

from testers import OPENBLAS_DIR, library_directory, run_tester

PRECISIONS = "sdcz"


def testers(directory):
    """(program, input file or None) for every tester that the package installed."""
    runs = []
    for p in PRECISIONS:
        runs += [(f"xblat1{p}", None), (f"xblat2{p}", f"{p}blat2.in"), (f"xblat3{p}", f"{p}blat3.in"),
                 (f"x{p}cblat1", None), (f"x{p}cblat2", f"{p}in2"), (f"x{p}cblat3", f"{p}in3")]
    return [(t, i) for t, i in runs if os.path.exists(os.path.join(directory, t))]


def passed_checks(text):
    """The checks a tester reports as passed, and whether it reported any failure."""
    passed, current = set(), None
    for line in text.splitlines():
        m = re.match(r"\s*Test of subprogram number\s+\d+\s+(\S+)", line)
        if m:
            current = m.group(1)
        elif "----- PASS -----" in line and current:
            passed.add(f"{current} PASSED")
        elif "PASSED" in line:
            passed.add(re.sub(r"\s+", " ", re.sub(r"\(\s*\d+ CALLS\)", "", line)).strip())
    failed = bool(re.search(r"FAIL|FATAL|\*\*\*\*\*\*", text))
    return passed, failed


def run(tester, input_name, args, library_dir, work, extra_env):
    env = dict(os.environ, **extra_env)
    env["LD_LIBRARY_PATH"] = ":".join([library_dir] + ([args.backend] if "ZRV_INTERFACE_LAYER" in extra_env else []))
    if "cblat" in tester:
        env["LD_PRELOAD"] = args.shim
    status, text = run_tester(os.path.join(args.testers, tester),
                              os.path.join(args.testers, input_name) if input_name else None, work, env, args.timeout)
    passed, failed = passed_checks(text)
    return passed, failed or status != 0, status, text


def main(argv):
    parser = argparse.ArgumentParser()
    parser.add_argument("--zrv-library", required=True)
    parser.add_argument("--backend", required=True, help="directory of the reference back-end")
    parser.add_argument("--shim", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--testers", default="/usr/lib/i386-linux-gnu/blas")
    parser.add_argument("--report")
    parser.add_argument("--timeout", type=int, default=300)
    args = parser.parse_args(argv[1:])
    args.backend, args.shim = os.path.abspath(args.backend), os.path.abspath(args.shim)

    runs = testers(args.testers)
    if not runs:
        print(f"no BLAS testers in {args.testers}: install libblas-test:i386", file=sys.stderr)
        return 1
    shutil.rmtree(args.work, ignore_errors=True)
    sides = {
        "OpenBLAS": (library_directory(os.path.join(args.work, "openblas"),
                                       {"libblas.so.3": os.path.join(OPENBLAS_DIR, "libblas.so.3")}), {}),
        "libzrv.so": (library_directory(os.path.join(args.work, "zrv"),
                                        {"libblas.so.3": os.path.abspath(args.zrv_library)}),
                      {"ZRV_INTERFACE_LAYER": "gnu"}),
    }
    rows = ["| Tester | OpenBLAS directly | through libzrv.so | lost |", "|---|---|---|---|"]
    totals = {side: [0, 0] for side in sides}
    lost_total, problems = 0, []
    for tester, input_name in runs:
        results = {}
        for side, (library_dir, env) in sides.items():
            work = os.path.join(args.work, side.split(".")[0].lower(), tester)
            results[side] = run(tester, input_name, args, library_dir, work, env)
        reference, ours = results["OpenBLAS"], results["libzrv.so"]
        lost = sorted(reference[0] - ours[0])
        lost_total += len(lost)
        cells = []
        for side in sides:
            passed, failed, status, _ = results[side]
            totals[side][0] += len(passed)
            totals[side][1] += failed
            cells.append(f"{len(passed)} passed" + (f", failures (status {status})" if failed else ""))
        rows.append(f"| {tester} | {cells[0]} | {cells[1]} | {len(lost)} |")
        if lost:
            problems.append(f"{tester}: lost through libzrv.so: " + "; ".join(lost[:10]))
        if ours[1] and not reference[1]:
            problems.append(f"{tester}: fails through libzrv.so only (status {ours[2]}):\n{ours[3][-600:]}")
    rows.append(f"| all | {totals['OpenBLAS'][0]} passed, {totals['OpenBLAS'][1]} testers with failures | "
                f"{totals['libzrv.so'][0]} passed, {totals['libzrv.so'][1]} testers with failures | {lost_total} |")
    report = "\n".join(rows) + "\n"
    print(report)
    for p in problems:
        print(p)
    if args.report:
        with open(args.report, "w") as f:
            f.write(report)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
