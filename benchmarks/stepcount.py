#!/usr/bin/env python3
"""Exact instruction counts of single calls, by stepping the program one instruction at a time.

  stepcount.py [--env NAME=VALUE]... [--after F0] --functions F1,F2,... -- PROGRAM ARGS...

Runs PROGRAM under the i386 user-mode emulator's gdb stub (qemu-i386-static -g PORT), which works
whether or not the kernel runs i386 programs itself, and for every call of each listed function
counts the instructions from its first one until it returns to its caller (everything it calls
included), from the first call of F0 on if given (so that set-up, such as the first calls that
load a back-end, is not stepped). Prints one line per call: "FUNCTION COUNT". The counts are exact and repeatable; valgrind
is not needed. Stepping is slow (some thousands of instructions a second), so measure single calls.

gdb loads this same file as its script (the half under `import gdb`)."""
import os
import socket
import subprocess
import sys
import time

try:
    import gdb  # noqa: F401  (only inside gdb)
except ImportError:
    gdb = None


def gdb_side():
    gdb.execute("set pagination off")
    gdb.execute("set confirm off")
    for attempt in range(100):  # the emulator may not listen yet
        try:
            gdb.execute(f"target remote :{os.environ['STEPCOUNT_PORT']}", to_string=True)
            break
        except gdb.error:
            time.sleep(0.1)
    names = os.environ["STEPCOUNT_FUNCTIONS"].split(",")
    after = os.environ.get("STEPCOUNT_AFTER")
    with open(os.environ["STEPCOUNT_OUT"], "w") as out:
        if after:
            gdb.Breakpoint(after, internal=True, temporary=True)
            if not resume():
                return
        for name in names:
            gdb.Breakpoint(name, internal=True)
        # Stopped at the marker, which may itself be counted; then at each counted call.
        at_marker = after is not None
        while True:
            if frame_function() in names:
                out.write(f"{frame_function()} {step_to_return()}\n")
                out.flush()
            elif not at_marker:
                break
            at_marker = False
            if not resume():
                break
    try:
        gdb.execute("kill", to_string=True)
    except gdb.error:
        pass


def frame_function():
    """The current frame's function name, without the parameter list gdb gives C++ functions."""
    return (gdb.selected_frame().name() or "").split("(")[0]


def resume():
    """Continues to the next breakpoint; False once the program has ended."""
    try:
        gdb.execute("continue", to_string=True)
    except gdb.error:
        return False
    return gdb.selected_inferior().pid != 0 and gdb.selected_thread() is not None


def step_to_return():
    """Steps the current call, from its first instruction, until it has returned to its caller."""
    esp = int(gdb.parse_and_eval("$esp"))
    ret = int.from_bytes(bytes(gdb.selected_inferior().read_memory(esp, 4)), "little")
    count = 0
    # Returned when the return address is reached with the word that held it popped: a recursive
    # call reaching the same address deeper down does not end the count.
    while True:
        gdb.execute("stepi", to_string=True)
        count += 1
        if int(gdb.parse_and_eval("$pc")) == ret and int(gdb.parse_and_eval("$esp")) > esp:
            return count


def emulated():
    """Whether i386 programs run under user-mode emulation here (where times mean nothing)."""
    script = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "scripts", "i386-emulation")
    return subprocess.run(["bash", script, "status"], capture_output=True, text=True).stdout.strip() == "emulated"


def finish_report(lines, bench, env, heading, report):
    """Appends, under HEADING, what `BENCH time` prints (noting when the times are the emulator's),
    prints the report and writes it to REPORT if given. HEADING None: no timed part."""
    if heading is not None:
        lines = lines + ["", heading, ""]
        if emulated():
            lines += ["(i386 programs run under user-mode emulation here: times are the emulator's, "
                      "not the processor's)", ""]
        lines += subprocess.run([bench, "time"], env=env, check=True, capture_output=True,
                                text=True).stdout.splitlines()
    text = "\n".join(lines) + "\n"
    print(text, end="")
    if report:
        with open(report, "w") as f:
            f.write(text)
    return 0


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def count_calls(program, args, functions, env=None, after=None, timeout=600):
    """Returns [(function, instructions)] for every call of the listed functions, in call order,
    from the first call of `after` on."""
    import tempfile
    port = free_port()
    with tempfile.TemporaryDirectory() as tmp:
        out = os.path.join(tmp, "counts")
        emulator = subprocess.Popen(["qemu-i386-static", "-g", str(port), program, *args],
                                    env=dict(os.environ, **(env or {})), stdout=subprocess.DEVNULL)
        try:
            gdb_env = dict(os.environ, STEPCOUNT_PORT=str(port), STEPCOUNT_FUNCTIONS=",".join(functions),
                           STEPCOUNT_OUT=out)
            if after:
                gdb_env["STEPCOUNT_AFTER"] = after
            subprocess.run(["gdb", "-q", "-batch", "-nx", "-x", os.path.abspath(__file__), program],
                           env=gdb_env, check=True, timeout=timeout, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL)
        finally:
            emulator.kill()
            emulator.wait()
        with open(out) as f:
            return [(name, int(count)) for name, count in (line.split() for line in f)]


def main(argv):
    env, functions, after = {}, [], None
    i = 1
    while i < len(argv) and argv[i] != "--":
        if argv[i] == "--env":
            name, value = argv[i + 1].split("=", 1)
            env[name] = value
            i += 2
        elif argv[i] == "--after":
            after = argv[i + 1]
            i += 2
        elif argv[i] == "--functions":
            functions = argv[i + 1].split(",")
            i += 2
        else:
            print(__doc__, file=sys.stderr)
            return 2
    if i >= len(argv) - 1 or not functions:
        print(__doc__, file=sys.stderr)
        return 2
    for name, count in count_calls(argv[i + 1], argv[i + 2:], functions, env, after):
        print(name, count)
    return 0


if gdb is not None:
    gdb_side()
elif __name__ == "__main__":
    sys.exit(main(sys.argv))
