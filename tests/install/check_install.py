#!/usr/bin/env python3
"""The installed library as its users meet it. Installs the build into a fresh temporary prefix,
then, outside the build and source trees and without LD_LIBRARY_PATH, builds and runs a C program
with `pkg-config --cflags --libs zrv`, a CMake project with find_package(ZRV), a Fortran program
with -lzrv, and gfortran programs with the companion (pkg-config zrv-gfortran, ZRV::gfortran)
calling the complex-valued functions as functions at -O0 and -O2; checks the tree's shape, that catopen finds the message catalog where it was put, and
zrv-info run from the installed tree.

usage: check_install.py BUILD_DIR VERSION
"""
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

BUILD = None
HERE = os.path.dirname(os.path.abspath(__file__))
VERSION = None
BACKEND = ["libzrv_core.so", "libzrv_vexlo_thread.so", "libzrv_gnu_thread.so", "libzrv_sequential.so",
           "libzrv_vexlo.so", "libzrv_gf.so"]


def run(args, cwd, env=None, check=True):
    result = subprocess.run(args, cwd=cwd, env=env, capture_output=True, text=True, timeout=300)
    if check and result.returncode != 0:
        raise AssertionError(f"{' '.join(args)} exited {result.returncode}\n{result.stdout}\n{result.stderr}")
    return result


def clean_environment(**extra):
    """The caller's environment without anything that would point at the build tree."""
    env = {k: v for k, v in os.environ.items()
           if k not in ("LD_LIBRARY_PATH", "NLSPATH", "LANG", "PKG_CONFIG_PATH", "CMAKE_PREFIX_PATH")
           and not k.startswith("ZRV_") and not k.startswith("LC_")}
    env.update(extra)
    return env


class InstalledTree(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.top = tempfile.mkdtemp(prefix="zrv-install-")
        cls.prefix = os.path.join(cls.top, "prefix")
        cls.work = os.path.join(cls.top, "work")
        shutil.copytree(HERE, cls.work, ignore=shutil.ignore_patterns("*.py", "__pycache__"))
        run(["cmake", "--install", BUILD, "--prefix", cls.prefix], cwd=cls.top)
        cls.lib = os.path.join(cls.prefix, "lib")
        cls.env = clean_environment(PKG_CONFIG_PATH=os.path.join(cls.lib, "pkgconfig"))

    @classmethod
    def tearDownClass(cls):
        if not os.environ.get("ZRV_KEEP_INSTALL_TEST"):
            shutil.rmtree(cls.top, ignore_errors=True)

    def run_consumer(self, program):
        result = run([program], cwd=self.top, env=self.env)
        self.assertNotIn("WRONG", result.stdout)
        self.assertIn(f"libzrv: {self.lib}/libzrv.so.0", result.stdout)  # the installed library
        self.assertIn(f"version: ZRV reference back-end {VERSION}", result.stdout)

    def test_layout(self):
        self.assertEqual(os.readlink(os.path.join(self.lib, "libzrv.so")), "libzrv.so.0")
        self.assertEqual(os.readlink(os.path.join(self.lib, "libzrv.so.0")), f"libzrv.so.{VERSION}")
        dynamic = run(["readelf", "-d", os.path.join(self.lib, "libzrv.so")], cwd=self.top).stdout
        self.assertIn("Library soname: [libzrv.so.0]", dynamic)
        for name in BACKEND + ["pkgconfig/zrv.pc", "pkgconfig/zrv-gfortran.pc", "cmake/ZRV/ZRVConfig.cmake",
                               "zrv_gnu_fortran.o"]:
            self.assertTrue(os.path.isfile(os.path.join(self.lib, name)), name)
        for name in ["include/zrv_service.h", "include/zrv_dfti.h", "include/zrv_vml.h", "include/zrv_vsl.h",
                     "include/zrv_service.mod", "bin/zrv-info", "share/doc/zrv/coverage.md"]:
            self.assertTrue(os.path.isfile(os.path.join(self.prefix, name)), name)

    def test_c_program_built_with_pkg_config(self):
        flags = run(["pkg-config", "--cflags", "--libs", "zrv"], cwd=self.top, env=self.env).stdout.split()
        libdir = run(["pkg-config", "--variable=libdir", "zrv"], cwd=self.top, env=self.env).stdout.strip()
        self.assertEqual(libdir, self.lib)
        program = os.path.join(self.work, "consumer_pc")
        run(["gcc", "-m32", "-Wall", "-Werror", os.path.join(self.work, "consumer.c"), *flags,
             f"-Wl,-rpath,{libdir}", "-lm", "-o", program], cwd=self.work, env=self.env)
        self.run_consumer(program)

    def test_cmake_project_with_find_package(self):
        source = os.path.join(self.work, "cmake_project")
        build = os.path.join(self.work, "cmake_build")
        run(["cmake", "-S", source, "-B", build, "-DCMAKE_C_FLAGS=-m32", f"-DCMAKE_PREFIX_PATH={self.prefix}"],
            cwd=self.work, env=self.env)
        run(["cmake", "--build", build], cwd=self.work, env=self.env)
        self.run_consumer(os.path.join(build, "consumer"))
        # a 64-bit project is refused at configure time rather than at link time
        refused = run(["cmake", "-S", source, "-B", build + "64", f"-DCMAKE_PREFIX_PATH={self.prefix}"],
                      cwd=self.work, env=self.env, check=False)
        self.assertNotEqual(refused.returncode, 0)
        self.assertIn("32bit", refused.stdout + refused.stderr)

    def test_fortran_program_linked_with_lzrv(self):
        program = os.path.join(self.work, "consumer_f")
        run(["gfortran", "-m32", os.path.join(self.work, "consumer.f90"), f"-L{self.lib}", "-lzrv",
             f"-Wl,-rpath,{self.lib}", "-o", program], cwd=self.work, env=self.env)
        self.assertIn("fortran consumer: ok", run([program], cwd=self.top, env=self.env).stdout)

    def test_fortran_program_with_the_companion(self):
        # The documented line for gfortran programs: pkg-config's zrv-gfortran adds the companion
        # object (the GNU interface layer from the start) and the zrv_service module.
        flags = run(["pkg-config", "--cflags", "--libs", "zrv-gfortran"], cwd=self.top, env=self.env).stdout.split()
        for level in ("-O0", "-O2"):
            with self.subTest(level=level):
                program = os.path.join(self.work, f"consumer_complex{level}")
                run(["gfortran", "-m32", level, os.path.join(self.work, "consumer_complex.f90"), *flags,
                     f"-Wl,-rpath,{self.lib}", "-o", program], cwd=self.work, env=self.env)
                self.assertIn("fortran companion consumer: ok", run([program], cwd=self.top, env=self.env).stdout)

    def test_fortran_cmake_project_with_the_companion(self):
        source = os.path.join(self.work, "cmake_fortran_project")
        build = os.path.join(self.work, "cmake_fortran_build")
        run(["cmake", "-S", source, "-B", build, "-DCMAKE_Fortran_FLAGS=-m32 -O2",
             f"-DCMAKE_PREFIX_PATH={self.prefix}"], cwd=self.work, env=self.env)
        run(["cmake", "--build", build], cwd=self.work, env=self.env)
        result = run([os.path.join(build, "consumer_complex")], cwd=self.top, env=self.env)
        self.assertIn("fortran companion consumer: ok", result.stdout)

    def test_message_catalog_found_by_catopen(self):
        # The C library's own search list, moved from /usr to the prefix.
        libc = run(["gcc", "-m32", "-print-file-name=libc.so.6"], cwd=self.top).stdout.strip()
        with open(libc, "rb") as f:
            found = re.search(rb"/usr/share/locale/%L/%N[^\0]*", f.read())
        self.assertIsNotNone(found, "the C library's default catalog path")
        nlspath = found.group(0).decode().replace("/usr/share/locale", os.path.join(self.prefix, "share/locale"))
        program = os.path.join(self.work, "catalog_reader")
        run(["gcc", "-m32", os.path.join(self.work, "consumer.c"), "-I", os.path.join(self.prefix, "include"),
             f"-L{self.lib}", "-lzrv", f"-Wl,-rpath,{self.lib}", "-lm", "-o", program], cwd=self.work, env=self.env)
        for lang, expected in [(None, True), ("C", True), ("C.UTF-8", True), ("en_US", True), ("de_DE", False)]:
            with self.subTest(LANG=lang):
                env = dict(self.env, NLSPATH=nlspath, **({"LANG": lang} if lang else {}))
                result = run([program, "catalog"], cwd=self.top, env=env, check=False)
                if expected:
                    self.assertEqual(result.stdout.strip(), "Vexlo ZRV FATAL ERROR: Cannot load %s.")
                else:
                    self.assertEqual(result.stdout.strip(), "no catalog")

    def test_zrv_info_from_the_installed_tree(self):
        result = run([os.path.join(self.prefix, "bin", "zrv-info"), "--json"], cwd=self.top, env=self.env)
        report = json.loads(result.stdout)
        self.assertTrue(report["backend_loaded"])
        self.assertEqual(report["library"], f"{self.lib}/libzrv.so.0")
        backend = [(f["role"], f["path"]) for f in report["files"] if f["role"] != "dependency"]
        self.assertEqual(backend, [("core", f"{self.lib}/libzrv_core.so"),
                                   ("threading layer", f"{self.lib}/libzrv_vexlo_thread.so"),
                                   ("interface layer", f"{self.lib}/libzrv_vexlo.so")])
        self.assertTrue(report["version"].startswith(f"ZRV reference back-end {VERSION}"))


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit("usage: check_install.py BUILD_DIR VERSION")
    BUILD, VERSION = os.path.abspath(sys.argv[1]), sys.argv[2]
    unittest.main(argv=sys.argv[:1], verbosity=2)
