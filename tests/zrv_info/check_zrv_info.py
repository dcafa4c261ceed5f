#!/usr/bin/env python3
"""zrv-info on the reference back-end, on the recording back-end and on back-end directories with a
file removed, and its answers to bad options and bad layer variables. Every run is a fresh process
in a scenario directory that holds zrv-info, libzrv.so.0 and the back-end's files, where the loader
finds them beside the library. The recording back-end's log shows what was loaded and called.

usage: check_zrv_info.py BUILD_DIR VERSION
"""
import json
import os
import re
import shutil
import subprocess
import sys
import unittest

BUILD = None
VERSION = None


def read(path):
    with open(path) as f:
        return f.read()


def scenario(name, backend, removed=()):
    """A fresh directory with zrv-info, the library and the back-end's files but the removed ones
    (the reference back-end is the one in build/lib/, beside the library)."""
    directory = os.path.join(BUILD, "test-scratch", "zrv-info", name)
    shutil.rmtree(directory, ignore_errors=True)
    os.makedirs(directory)
    source = os.path.join(BUILD, "lib" if backend == "reference" else backend)
    for f in os.listdir(source):
        if f.endswith((".so", ".so.2")) and not f.startswith("libzrv.so") and f not in removed:
            shutil.copy(os.path.join(source, f), directory)
    shutil.copy(os.path.join(BUILD, "bin", "zrv-info"), directory)
    shutil.copy(os.path.join(BUILD, "lib", "libzrv.so.0"), directory)  # follows the links to the library
    return directory


class Run:
    def __init__(self, directory, args, env):
        self.log_file = os.path.join(directory, "record.log")
        if os.path.exists(self.log_file):
            os.remove(self.log_file)
        clean = {k: v for k, v in os.environ.items() if k != "LD_LIBRARY_PATH" and not k.startswith("ZRV_")}
        clean.update(env, ZRV_RECORD_LOG=self.log_file)
        result = subprocess.run([os.path.join(directory, "zrv-info"), *args], cwd=directory, env=clean,
                                capture_output=True, text=True, timeout=120)
        self.status, self.stdout, self.stderr = result.returncode, result.stdout, result.stderr
        self.log = read(self.log_file).splitlines() if os.path.exists(self.log_file) else []

    def json(self):
        return json.loads(self.stdout)

    def calls(self):
        """The back-end functions called, from the recording back-end's log."""
        return [line.split()[1] for line in self.log if not line.startswith("load ")]


def backend_files(report):
    return [(f["role"], os.path.basename(f["path"])) for f in report["files"] if f["role"] != "dependency"]


def coverage():
    """The reference back-end's coverage report, made at build time from the wrapped libraries'
    symbol lists: {family: (entries, resolved, missing names)}."""
    text = read(os.path.join(BUILD, "generated", "reference", "coverage.md"))
    families = {}
    for row in re.findall(r"^\| (\w+) \| (\d+) \|.* (\d+) \| \d+ \|$", text, re.M):
        families[row[0]] = (int(row[1]), int(row[2]), [])
    for family, names in re.findall(r"^- (\w+) \(\d+\): (.*)$", text, re.M):
        families[family][2].extend(names.split(", "))
    del families["all"]
    return families


class ReferenceBackend(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.dir = scenario("reference", "reference")

    def run_info(self, *args, **env):
        return Run(self.dir, args, env)

    def test_report(self):
        r = self.run_info("--json")
        self.assertEqual(r.status, 0, r.stderr)
        report = r.json()
        self.assertTrue(report["backend_loaded"])
        self.assertEqual(report["library"], os.path.join(self.dir, "libzrv.so.0"))
        self.assertTrue(report["version"].startswith(f"ZRV reference back-end {VERSION} for i386"), report["version"])
        self.assertGreaterEqual(report["threads"], 1)
        paths = [f["path"] for f in report["files"] if f["role"] != "dependency"]
        self.assertEqual(paths, [os.path.join(self.dir, f)
                                 for f in ("libzrv_core.so", "libzrv_vexlo_thread.so", "libzrv_vexlo.so")])
        # the wrapped libraries the core opened, after the core and before the layers
        roles = [f["role"] for f in report["files"]]
        openblas = next(i for i, f in enumerate(report["files"]) if "libopenblas" in f["path"])
        self.assertLess(roles.index("core"), openblas)
        self.assertLess(openblas, roles.index("threading layer"))

        text = self.run_info()
        self.assertEqual(text.status, 0)
        self.assertIn(f"Back-end version: {report['version']}\n", text.stdout)
        self.assertIn(f"Threads:          {report['threads']}\n", text.stdout)
        self.assertRegex(text.stdout, r"\n  core +" + re.escape(paths[0]) + "\n")
        # The default threading layer names a runtime that this back-end's layer does without.
        self.assertEqual(report["missing_runtimes"], ["libvomp5.so"])
        self.assertNotIn("threading runtime", text.stdout)

    def test_wrapped_libraries_found_or_why_not(self):
        report = self.run_info("--json").json()
        wrapped = {w["name"]: w for w in report["wrapped_libraries"]}
        self.assertEqual(list(wrapped), ["OpenBLAS", "LAPACKE", "TMGLIB", "FFTW3", "FFTW3f", "FFTW3-threads",
                                         "FFTW3f-threads", "UMFPACK", "CHOLMOD"])
        self.assertTrue(all(w["error"] is None and not w["from_variable"] and os.path.isabs(w["path"])
                            for w in wrapped.values()), wrapped)
        # A variable names another file: here one that is not there.
        missing = os.path.join(self.dir, "nowhere", "libfftw3f.so.3")
        r = self.run_info("--json", ZRV_REFERENCE_FFTW3F=missing)
        self.assertEqual(r.status, 0)  # the back-end loads; single-precision transforms would not resolve
        fftw3f = next(w for w in r.json()["wrapped_libraries"] if w["name"] == "FFTW3f")
        self.assertEqual((fftw3f["path"], fftw3f["from_variable"], fftw3f["variable"]),
                         (missing, True, "ZRV_REFERENCE_FFTW3F"))
        self.assertIn("No such file or directory", fftw3f["error"])
        text = self.run_info(ZRV_REFERENCE_FFTW3F=missing)
        self.assertIn(f"FFTW3f             NOT LOADED: {missing} (from ZRV_REFERENCE_FFTW3F)\n", text.stdout)
        # OpenBLAS from a variable: the same file by another path is taken.
        same = os.path.join(self.dir, "libopenblas.so.0")
        os.symlink(wrapped["OpenBLAS"]["path"], same)
        try:
            openblas = next(w for w in self.run_info("--json", ZRV_REFERENCE_OPENBLAS=same).json()["wrapped_libraries"]
                            if w["name"] == "OpenBLAS")
        finally:
            os.remove(same)
        self.assertEqual((openblas["path"], openblas["from_variable"], openblas["error"]), (same, True, None))

    def test_layer_decisions_and_their_sources(self):
        cases = [
            # environment, options -> threading (layer, source, setting), interface (layer, source)
            ({}, [], ("default", "default", None), ("default", "default")),
            ({"ZRV_THREADING_LAYER": " 'seq' "}, [],
             ("sequential", "environment", "ZRV_THREADING_LAYER= 'seq' "), ("default", "default")),
            ({"ZRV_THREADING_LAYER": "sequential" + " " * 22 + "junk"}, [],  # only 32 characters count
             ("sequential", "environment", "ZRV_THREADING_LAYER=sequential" + " " * 22 + "junk"), ("default", "default")),
            ({"ZRV_THREADING_LAYER": "  "}, [], ("default", "default", None), ("default", "default")),
            ({"ZRV_THREADING_LAYER": "GNU"}, ["--threading", "sequential"],
             ("sequential", "setter", "--threading sequential"), ("default", "default")),
            ({"ZRV_INTERFACE_LAYER": "\"gnu\""}, [], ("default", "default", None), ("gnu", "environment")),
            ({"ZRV_INTERFACE_LAYER": "gnu"}, ["--interface=default"], ("default", "default", None), ("default", "setter")),
        ]
        layer_files = {"default": "libzrv_vexlo_thread.so", "sequential": "libzrv_sequential.so"}
        interface_files = {"default": "libzrv_vexlo.so", "gnu": "libzrv_gf.so"}
        for env, args, threading, interface in cases:
            with self.subTest(env=env, args=args):
                r = self.run_info("--json", *args, **env)
                self.assertEqual(r.status, 0, r.stderr)
                report = r.json()
                t, i = report["threading"], report["interface"]
                self.assertEqual((t["layer"], t["source"], t["setting"]), threading)
                self.assertEqual((i["layer"], i["source"]), interface)
                self.assertEqual(backend_files(report), [("core", "libzrv_core.so"),
                                                         ("threading layer", layer_files[threading[0]]),
                                                         ("interface layer", interface_files[interface[0]])])
                if threading[0] == "sequential":
                    self.assertEqual(report["threads"], 1)  # the sequential layer's policy

    def test_check_agrees_with_the_coverage_report(self):
        r = self.run_info("--check", "--verbose", "--json")
        self.assertEqual(r.status, 3)  # loads and works, without the families it does not implement
        check = r.json()["check"]
        found = {f["family"]: (f["entries"], f["resolved"], f["missing_names"]) for f in check["families"]}
        self.assertEqual(found, coverage())
        for names in (f[2] for f in found.values()):
            self.assertEqual(len(names), len(set(names)))  # each missing function once
        provided = {f["family"]: f["provided"] for f in check["families"]}
        self.assertEqual((provided["vml"], provided["blas"], provided["dnn"]), ("all", "part", "none"))
        self.assertEqual(check["all"]["entries"], sum(f[0] for f in found.values()))
        self.assertIsNone(r.json()["version"])  # nothing is called

        text = self.run_info("--check")
        self.assertEqual(text.status, 3)
        blas = found["blas"]
        self.assertRegex(text.stdout, rf"\n  blas +{blas[0]} +{blas[1]} +{blas[0] - blas[1]}  partly provided\n")
        none = [family for family, (entries, resolved, _) in found.items() if resolved == 0]
        self.assertIn("  Not provided: " + ", ".join(none) + "\n", text.stdout)
        self.assertNotIn("Missing in", text.stdout)  # names only with --verbose
        verbose = self.run_info("--verbose")  # which implies --check
        self.assertEqual(verbose.status, 3)
        self.assertIn(f"  Missing in blas ({len(blas[2])} functions):\n", verbose.stdout)


class RecordingBackend(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.dir = scenario("recording", "recording")

    def test_report_shows_what_the_backend_returns(self):
        r = Run(self.dir, ["--json"], {})
        self.assertEqual(r.status, 0, r.stderr)
        report = r.json()
        self.assertEqual(backend_files(report), [("core", "libzrv_core.so"), ("threading runtime", "libvomp5.so"),
                                                 ("threading layer", "libzrv_vexlo_thread.so"),
                                                 ("interface layer", "libzrv_vexlo.so")])
        self.assertEqual([line for line in r.log if line.startswith("load ")],
                         ["load core", "load vomp5", "load vexlo_thread", "load vexlo"])
        self.assertEqual(r.calls(), ["ZRV_SET_EXIT_HANDLER", "ZRV_Get_Version_String", "ZRV_GET_MAX_THREADS"])
        self.assertEqual(report["version"], "")  # the recording function writes nothing
        returned = int(r.log[-1].split(" = ")[1], 16)
        self.assertEqual(report["threads"], returned - (1 << 32) if returned >= 1 << 31 else returned)

    def test_check_resolves_every_entry_without_calling(self):
        r = Run(self.dir, ["--check", "--json"], {})
        self.assertEqual(r.status, 0, r.stdout)
        check = r.json()["check"]
        self.assertEqual({f["family"]: f["resolved"] for f in check["families"]},
                         {family: entries for family, (entries, _, _) in coverage().items()})
        self.assertEqual(r.calls(), ["ZRV_SET_EXIT_HANDLER"])  # the registration that loads the back-end


    def test_backend_without_functions(self):
        directory = scenario("empty", "recording")
        for f in ("libzrv_core.so", "libzrv_vexlo.so"):  # a core and an interface layer that define nothing
            shutil.copy(os.path.join(BUILD, "recording", "empty", f), directory)
        r = Run(directory, ["--json"], {})
        self.assertEqual(r.status, 0, r.stderr)  # loaded, but it can tell nothing
        report = r.json()
        self.assertEqual((report["version"], report["threads"]), (None, None))
        self.assertEqual(report["library_output"],
                         [f"Vexlo ZRV FATAL ERROR: Error on loading function {name}."
                          for name in ("ZRV_SET_EXIT_HANDLER", "ZRV_Get_Version_String", "ZRV_GET_MAX_THREADS")])
        check = Run(directory, ["--check", "--json"], {})
        self.assertEqual(check.status, 3)  # it loads: a back-end of no functions
        self.assertEqual(check.json()["check"]["all"]["resolved"], 0)


class MissingFiles(unittest.TestCase):
    NOT_THERE = "not there: No such file or directory"
    CASES = [
        # name, back-end, files removed, environment, the file that fails, its role, what loaded
        # before, why the candidate beside libzrv.so did not do, what the dynamic linker's search found
        ("core", "recording", ["libzrv_core.so"], {}, "libzrv_core.so", "core", [], NOT_THERE, "not found there"),
        ("threading-layer", "recording", ["libzrv_sequential.so"], {"ZRV_THREADING_LAYER": "seq"},
         "libzrv_sequential.so", "threading layer", ["core"], NOT_THERE, "not found there"),
        ("runtime", "recording", ["libvomp5.so"], {},  # the layer is there but needs the runtime
         "libzrv_vexlo_thread.so", "threading layer", ["core"],
         "libvomp5.so: cannot open shared object file", "not found there"),
        ("interface-layer", "reference", ["libzrv_vexlo.so"], {"LD_LIBRARY_PATH": "elsewhere"},
         "libzrv_vexlo.so", "interface layer", ["core", "threading layer"], NOT_THERE,
         "found {dir}/elsewhere/libzrv_vexlo.so: {dir}/elsewhere/libzrv_vexlo.so: invalid ELF header"),
    ]

    def test_missing_file_is_reported_with_the_candidates_tried(self):
        for name, backend, removed, env, file, role, before, beside, search in self.CASES:
            with self.subTest(name):
                directory = scenario("missing-" + name, backend, removed)
                os.makedirs(os.path.join(directory, "elsewhere"))
                with open(os.path.join(directory, "elsewhere", "libzrv_vexlo.so"), "w") as f:
                    f.write("not a library\n" * 20)  # found only through LD_LIBRARY_PATH=elsewhere
                r = Run(directory, ["--json"], env)
                self.assertEqual(r.status, 1, r.stderr)  # not the library's fatal status 2
                report = r.json()
                self.assertFalse(report["backend_loaded"])
                self.assertEqual([role for role, _ in backend_files(report)], before)
                failure = report["failure"]
                self.assertEqual((failure["role"], failure["file"]), (role, file))
                candidates = [(c["where"], c["path"]) for c in failure["candidates"]]
                self.assertEqual(candidates[0], ("beside libzrv.so", os.path.join(directory, file)))
                self.assertEqual(candidates[1][1], file)  # then the dynamic linker's search
                self.assertEqual(len(candidates), 2)  # the program is beside the library
                self.assertIn(f"LD_LIBRARY_PATH={env['LD_LIBRARY_PATH']}" if "LD_LIBRARY_PATH" in env
                              else "LD_LIBRARY_PATH not set", candidates[1][0])
                self.assertIn(beside, failure["candidates"][0]["result"])
                self.assertEqual(failure["candidates"][1]["result"], search.format(dir=directory))
                if name == "runtime":
                    self.assertEqual(report["missing_runtimes"], ["libvomp5.so"])
                    self.assertIn("(threading runtime libvomp5.so not found either: the layer may need it)",
                                  Run(directory, [], env).stdout)
                self.assertIn(f"Vexlo ZRV FATAL ERROR: Cannot load {file}.", report["library_output"])
                self.assertIsNone(report["version"])

                text = Run(directory, [], env)
                self.assertEqual((text.status, text.stderr), (1, ""))
                self.assertIn(f"NOT LOADED: the {role} {file} could not be loaded", text.stdout)

                check = Run(directory, ["--check", "--json"], env)
                self.assertEqual(check.status, 1)
                self.assertTrue(all(f["resolved"] == 0 for f in check.json()["check"]["families"]))


class BadInput(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.dir = scenario("bad-input", "recording")

    def test_usage_errors_and_bad_variables_give_one_line(self):
        cases = [
            (["--bogus"], {}, "unknown option '--bogus'"),
            (["--check", "extra"], {}, "unknown option 'extra'"),
            (["--threading"], {}, "--threading needs a layer name"),
            (["--threading", "fast"], {}, "--threading: 'fast' is not a threading layer"),
            (["--interface=pgi"], {}, "--interface: 'pgi' is not an interface layer"),
            ([], {"ZRV_THREADING_LAYER": "Seq"}, "ZRV_THREADING_LAYER: 'Seq' is not a threading layer"),
            ([], {"ZRV_THREADING_LAYER": "'sequentially'"}, "ZRV_THREADING_LAYER: 'sequentially'"),
            (["--check"], {"ZRV_INTERFACE_LAYER": "gf,lp64"}, "ZRV_INTERFACE_LAYER: 'gf' is not an interface layer"),
        ]
        for args, env, message in cases:
            with self.subTest(args=args, env=env):
                r = Run(self.dir, args, env)
                self.assertEqual(r.status, 2)
                self.assertEqual(r.stdout, "")
                self.assertEqual(len(r.stderr.splitlines()), 1, r.stderr)
                self.assertTrue(r.stderr.startswith("zrv-info: " + message), r.stderr)
                self.assertEqual(r.log, [])  # nothing was loaded

    def test_errors_as_json_with_json(self):
        for args, env, message in [(["--json", "--bogus"], {}, "unknown option '--bogus'"),
                                   (["--json"], {"ZRV_THREADING_LAYER": "bogus"}, "ZRV_THREADING_LAYER: 'bogus'")]:
            with self.subTest(args=args, env=env):
                r = Run(self.dir, args, env)
                self.assertEqual((r.status, r.stderr), (2, ""))
                self.assertTrue(r.json()["error"].startswith(message), r.stdout)
                self.assertEqual(r.log, [])

    def test_what_the_library_would_still_use_is_no_error(self):
        # gnu in a list selects the GNU layer; the library ignores the rest, and zrv-info says so.
        r = Run(self.dir, ["--json"], {"ZRV_INTERFACE_LAYER": "gnu,lp64"})
        self.assertEqual(r.status, 0, r.stdout)
        self.assertEqual(r.json()["interface"]["layer"], "gnu")
        self.assertEqual(len(r.json()["warnings"]), 1)
        self.assertIn("'lp64' means nothing to the library", r.json()["warnings"][0])
        text = Run(self.dir, [], {"ZRV_INTERFACE_LAYER": "gnu,lp64"})
        self.assertEqual((text.status, len(text.stderr.splitlines())), (0, 1))
        # An option wins over its variable, as a setter does in a program.
        r = Run(self.dir, ["--json", "--threading", "seq"], {"ZRV_THREADING_LAYER": "bogus"})
        self.assertEqual(r.status, 0, r.stdout)
        self.assertEqual((r.json()["threading"]["layer"], r.json()["threading"]["source"]), ("sequential", "setter"))

    def test_help_and_version(self):
        r = Run(self.dir, ["--help"], {})
        self.assertEqual((r.status, r.stderr, r.log), (0, "", []))
        for option in ("--check", "--verbose", "--json", "--threading LAYER", "--interface LAYER", "Exit status"):
            self.assertIn(option, r.stdout)
        self.assertEqual(Run(self.dir, ["--version"], {}).stdout, f"zrv-info {VERSION}\n")


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit("usage: check_zrv_info.py BUILD_DIR VERSION")
    BUILD, VERSION = os.path.abspath(sys.argv[1]), sys.argv[2]
    unittest.main(argv=sys.argv[:1], verbosity=2)
