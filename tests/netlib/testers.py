"""What the netlib tester runs share: a directory that makes a tester's libraries resolve to one
side (OpenBLAS directly, or libzrv.so with the reference back-end), and one run of a tester in a
work directory of its own, with its input file on standard input."""
import os
import shutil
import subprocess

OPENBLAS_DIR = "/usr/lib/i386-linux-gnu/openblas-pthread"


def library_directory(work, links):
    """A directory of symbolic links {soname: target}; first on LD_LIBRARY_PATH, it decides which
    library a tester linked against those sonames runs on."""
    directory = os.path.join(work, "lib")
    os.makedirs(directory, exist_ok=True)
    for soname, target in links.items():
        link = os.path.join(directory, soname)
        if os.path.lexists(link):
            os.remove(link)
        os.symlink(target, link)
    return directory


def run_tester(program, input_file, work, env, timeout):
    """Runs PROGRAM in a fresh WORK directory with INPUT_FILE (or nothing) on standard input.
    Returns (exit status or "timeout", everything it wrote: standard output and error, then the
    reports it left in WORK, *.out and *.SUMM)."""
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    stdin = open(input_file) if input_file else subprocess.DEVNULL
    try:
        result = subprocess.run([program], stdin=stdin, cwd=work, env=env, capture_output=True, text=True,
                                errors="replace", timeout=timeout)
        text, status = result.stdout + result.stderr, result.returncode
    except subprocess.TimeoutExpired:
        text, status = "", "timeout"
    finally:
        if input_file:
            stdin.close()
    for name in sorted(os.listdir(work)):
        if name.endswith(".out") or name.endswith(".SUMM"):
            with open(os.path.join(work, name), errors="replace") as f:
                text += f.read()
    return status, text
