#!/usr/bin/env python3
"""Fails when a source file includes a header of a higher layer.

The layers, lowest first: the helpers every model shares (common/: the random source,
rounding, the settings' tables); the models and their job sets (each model's model/ and
job_set/ folders: the job loops, their records and the reports, with common/report and
common/experiment); the UI core (common/ui and each model's ui/ folder: the charts, layouts
and run controls); the front ends and tools (desktop/, web/, cli/, class/ (the class server),
and guides/, which prints the models' facts for the documents); and last benchmarks, fuzzers
and tests, which may include anything. A file may include its own part and any lower layer, with two more
rules: Clarvel's organisation and the perception programs never include each other, and a
part shared by both subsystems never includes either one's, but for the registry, which lists
every model (and sits above their packages); the front ends and tools never include each
other.

Every quoted include is read, relative to the project's root (as the project writes them)
or to the including file's folder; one that names no file of the project is a fault too,
since it cannot be checked. Run as: include_layers_test.py ROOT [--list]
"""

import argparse
import os
import re
import sys

SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".h.in")
SKIPPED_FOLDERS = {".git", "build", "node_modules"}
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.MULTILINE)

# Where each file belongs: the first pattern that starts its path (from the root) names
# its part, and the part's layer and subsystem (None: shared by both, or neither).
PARTS = [
    # pattern                                  part                    layer  subsystem
    ("common/ui/",                             "UI core",              2,     None),
    ("common/report/",                         "reports",              1,     None),
    ("common/experiment/",                     "experiments",          1,     None),
    ("common/",                                "helpers",              0,     None),
    ("organisation/ui/",                       "organisation UI",      2,     "organisation"),
    ("organisation/",                          "organisation model",   1,     "organisation"),
    ("perception/ui/",                         "perception UI",        2,     "perception"),
    ("perception/",                            "perception model",     1,     "perception"),
    ("registry/",                              "registry",             2,     "every"),
    ("desktop/",                               "desktop",              3,     None),
    ("web/",                                   "web",                  3,     None),
    ("cli/",                                   "cli",                  3,     None),
    ("class/",                                 "class server",         3,     None),
    ("guides/",                                "guides",               3,     None),
    ("bench/",                                 "benchmarks",           4,     None),
    ("fuzz/",                                  "fuzzers",              4,     None),
    ("tests/",                                 "tests",                4,     None),
]

FRONT_END_LAYER = 3


def part_of(path):
    for pattern, part, layer, subsystem in PARTS:
        if path.startswith(pattern):
            return part, layer, subsystem
    return None


def fault(includer, included):
    """Why `includer` may not include `included` (both parts), or None."""
    name, layer, subsystem = includer
    other, other_layer, other_subsystem = included
    if name == other:
        return None
    if other_layer > layer:
        return "a higher layer"
    if layer >= FRONT_END_LAYER + 1:
        return None
    if layer == FRONT_END_LAYER and other_layer == FRONT_END_LAYER:
        return "another front end or tool"
    if "every" in (subsystem, other_subsystem):
        return None  # the registry lists every model; only what is above it may include it
    if subsystem and other_subsystem and subsystem != other_subsystem:
        return "the other subsystem"
    if layer < FRONT_END_LAYER and subsystem is None and other_subsystem is not None:
        return "one subsystem, from a part both share"
    return None


def sources(root):
    for folder, subfolders, files in os.walk(root):
        subfolders[:] = sorted(d for d in subfolders if d not in SKIPPED_FOLDERS)
        for file in sorted(files):
            if file.endswith(SOURCE_SUFFIXES):
                yield os.path.relpath(os.path.join(folder, file), root)


# Headers the build writes, by the source it writes them from.
GENERATED = {"registry/models.h": "registry/CMakeLists.txt",
             "registry/programs.h": "registry/CMakeLists.txt"}


def resolve(root, includer, name):
    """The included file's path from the root, or None where it is not the project's."""
    if name in GENERATED and os.path.isfile(os.path.join(root, GENERATED[name])):
        return name
    candidates = [name, os.path.normpath(os.path.join(os.path.dirname(includer), name))]
    for candidate in candidates:
        for suffix in ("", ".in"):  # a header configured at build time from NAME.in
            if os.path.isfile(os.path.join(root, candidate + suffix)):
                return candidate
    return None


def check(root):
    faults = []
    checked = 0
    for path in sources(root):
        includer = part_of(path)
        if includer is None:
            faults.append(f"{path}: in no part of the project's layers")
            continue
        with open(os.path.join(root, path), encoding="utf-8") as source:
            text = source.read()
        for match in INCLUDE.finditer(text):
            name = match.group(1)
            line = text.count("\n", 0, match.start()) + 1
            included_path = resolve(root, path, name)
            if included_path is None:
                faults.append(f'{path}:{line}: "{name}" is no file of the project')
                continue
            included = part_of(included_path)
            why = fault(includer, included) if included else "a file in no part"
            checked += 1
            if why:
                faults.append(f'{path}:{line}: {includer[0]} includes "{name}" '
                              f"({included[0] if included else '?'}): {why}")
    return checked, faults


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("root")
    parser.add_argument("--list", action="store_true", help="print each file's part")
    args = parser.parse_args()
    root = os.path.abspath(args.root)
    if args.list:
        for path in sources(root):
            part = part_of(path)
            print(f"{part[0] if part else '?':20} {path}")
        return 0
    checked, faults = check(root)
    for line in faults:
        print(line)
    if faults:
        print(f"layers: {len(faults)} of the project's includes break the layers")
        return 1
    print(f"layers: {checked} includes checked, none reaches up or across")
    return 0


if __name__ == "__main__":
    sys.exit(main())
