#!/usr/bin/env python3
"""Compiles every header of the tree alone (syntax only), with the flags that
the build's compile_commands.json gives a source including it, and lists each
header that does not include what it uses. The build must compile file by
file (VENQUOR_UNITY=OFF).

    check-headers.py <source tree> <build folder> [jobs]

Headers of a folder the build does not compile (the benchmarks when they are
off) are left out. Run by scripts/check-includes.sh after its build."""
import json
import os
import re
import shlex
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor


def main():
    root = os.path.realpath(sys.argv[1])
    build = os.path.realpath(sys.argv[2])
    jobs = int(sys.argv[3]) if len(sys.argv) > 3 else os.cpu_count()
    with open(os.path.join(build, "compile_commands.json")) as f:
        commands = json.load(f)

    # A header takes the flags of a source that includes it, from its own
    # folder when one does (its target knows the libraries it needs), else of
    # a source of its folder or of the nearest folder above it with sources.
    by_folder = {}
    by_include = {}
    include = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
    for c in commands:
        source = os.path.realpath(os.path.join(c["directory"], c["file"]))
        if not source.startswith(root + os.sep) or source.startswith(build + os.sep):
            continue
        by_folder.setdefault(os.path.dirname(source), c)
        with open(source, errors="replace") as f:
            for name in include.findall(f.read()):
                by_include.setdefault(name, []).append((os.path.dirname(source), c))

    if not by_folder:
        print(f"{build} compiles no source of the tree file by file: configure it with -DVENQUOR_UNITY=OFF",
              file=sys.stderr)
        return 2

    def command_for(header):
        here = os.path.dirname(header)
        users = by_include.get(os.path.relpath(header, root), [])
        for d, c in users:
            if d == here:
                return c
        if users:
            return users[0][1]
        d = here
        while d.startswith(root + os.sep):
            if d in by_folder:
                return by_folder[d]
            d = os.path.dirname(d)
        return None

    headers = []
    for d, subdirs, files in os.walk(root):
        subdirs[:] = sorted(s for s in subdirs if not s.startswith((".", "build")))
        if os.path.realpath(d) == build:
            continue
        headers += [os.path.join(d, f) for f in sorted(files) if f.endswith(".h")]

    def check(header):
        c = command_for(header)
        if c is None:
            return header, None, False
        args = c["arguments"] if "arguments" in c else shlex.split(c["command"])
        source = os.path.realpath(os.path.join(c["directory"], c["file"]))
        flags = []
        skip = False
        for i, a in enumerate(args):
            if skip:
                skip = False
            elif a in ("-o", "-c", "-MF", "-MT", "-MQ"):
                skip = a != "-c"
            elif a in ("-MD", "-MMD") or (i == 0 and os.path.basename(a) == "ccache"):
                pass
            elif a == "-include" and i + 1 < len(args) and "cmake_pch" in args[i + 1]:
                skip = True  # a precompiled header would hide what is missing
            elif os.path.realpath(os.path.join(c["directory"], a)) == source:
                pass
            else:
                flags.append(a)
        # Included from a one-line unit, not compiled as the main file, so
        # that "#pragma once" is where it belongs.
        rel = os.path.relpath(header, root)
        r = subprocess.run(flags + ["-fsyntax-only", "-x", "c++", "-"], cwd=c["directory"],
                           input=f'#include "{rel}"\n', capture_output=True, text=True)
        return header, (r.stderr if r.returncode else None), True

    with ThreadPoolExecutor(jobs) as pool:
        results = list(pool.map(check, headers))
    failed = [(h, e) for h, e, _ in results if e]
    checked = sum(1 for _, _, done in results if done)
    for h, e in failed:
        print(f"== {os.path.relpath(h, root)} does not compile alone:\n{e}")
    print(f"{checked} headers compiled alone, {len(failed)} failed", file=sys.stderr)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
