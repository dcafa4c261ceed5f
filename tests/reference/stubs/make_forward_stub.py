#!/usr/bin/env python3
"""Writes one of the core's indirect-function resolvers, as gen_core.py writes them all, for the
stub alignment test: usage make_forward_stub.py OUTPUT.S"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "backends", "reference"))
import gen_core  # noqa: E402

with open(sys.argv[1], "w") as out:
    out.write(gen_core.forwards_asm([("zrv_test_forward", "OPENBLAS", "unused")]))
