#!/usr/bin/env python3
"""The cost of loading libzrv.so: the median time of one dlopen in many fresh processes, against
the same for a trivial shared library, and the dynamic linker's own relocation statistics.
Usage: dlopen_cost.py DLOPEN_TIMER LIBZRV TRIVIAL_LIBRARY [PROCESSES]"""
import os
import re
import statistics
import subprocess
import sys


def median_ns(timer, library, runs):
    times = [int(subprocess.run([timer, library], check=True, capture_output=True, text=True).stdout)
             for _ in range(runs)]
    return statistics.median(times)


def relocations(timer, library):
    env = dict(os.environ, LD_DEBUG="statistics")
    err = subprocess.run([timer, library], env=env, capture_output=True, text=True).stderr
    counts = re.findall(r"number of relocations:\s+(\d+)", err)
    return [int(c) for c in counts]


def main(argv):
    timer, library, trivial = argv[1:4]
    runs = int(argv[4]) if len(argv) > 4 else 301
    ours, base = median_ns(timer, library, runs), median_ns(timer, trivial, runs)
    print(f"dlopen, median of {runs} fresh processes: libzrv.so {ours / 1000:.0f} us, "
          f"trivial library {base / 1000:.0f} us, ratio {ours / base:.2f} (target at most 2)")
    print(f"relocations (LD_DEBUG=statistics, program start then the dlopen): "
          f"libzrv.so {relocations(timer, library)}, trivial library {relocations(timer, trivial)}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
