#!/usr/bin/python3
"""The site's scripts checked as the C++ is, one check per run:

  typecheck  tsc --noEmit over their JSDoc types, strict (web/site/tsconfig.json), with the
             types the build makes (--types: what the windows module calls on its page);
  eslint     ESLint with the project's small config (eslint.config.cjs);
  node       the unit tests of the modules that need no browser, by node's own test runner
             (tests/web/modules/*.test.mjs).

TypeScript and ESLint come from npm, pinned, installed by the set-up into build/web-tools
(`./dev build web`); where they are not there yet the check says so and counts as skipped
(exit 77).
"""

import argparse
import glob
import json
import os
import subprocess
import sys
import tempfile


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", required=True, choices=["typecheck", "eslint", "node"])
    parser.add_argument("--source", required=True, help="the source tree")
    parser.add_argument("--tools", required=True, help="the checks' node_modules")
    parser.add_argument("--node", required=True, help="node")
    parser.add_argument("--types", action="append", default=[],
                        help="a declaration file the build made, checked with the scripts")
    args = parser.parse_args()

    source = os.path.abspath(args.source)
    modules = os.path.abspath(args.tools)
    made = [os.path.abspath(path) for path in args.types]
    for path in made:
        if not os.path.isfile(path):
            print(f"FAIL: {path} is missing: the build makes it", flush=True)
            return 1
    with tempfile.TemporaryDirectory() as folder:
        return run(args, source, modules, made, folder)


def run(args, source, modules, made, folder):
    if args.check == "typecheck":
        tool = os.path.join(modules, "typescript", "bin", "tsc")
        project = os.path.join(source, "web", "site", "tsconfig.json")
        if made:
            # The site's own project with the build's declarations added; its include list,
            # relative to it, is kept.
            project = os.path.join(folder, "tsconfig.json")
            with open(project, "w", encoding="utf-8") as config:
                json.dump({"extends": os.path.join(source, "web", "site", "tsconfig.json"),
                           "files": made}, config)
        command = [args.node, tool, "--project", project]
    elif args.check == "eslint":
        tool = os.path.join(modules, "eslint", "bin", "eslint.js")
        command = [args.node, tool, "--config", os.path.join(source, "eslint.config.cjs"),
                   "--max-warnings", "0", "web/site", "tests/web/modules", "web/tools"]
    else:
        tool = args.node
        tests = sorted(glob.glob(os.path.join(source, "tests", "web", "modules", "*.test.mjs")))
        if not tests:
            print(f"FAIL: no tests in {source}/tests/web/modules", flush=True)
            return 1
        command = [args.node, "--test", *tests]
    if not os.path.isfile(tool):
        print(f"skipped: {tool} is missing: `./dev build web` installs the site's checks",
              flush=True)
        return 77
    # The config finds ESLint's own packages beside ESLint.
    environment = {**os.environ, "NODE_PATH": modules}
    done = subprocess.run(command, cwd=source, env=environment, timeout=600)
    if done.returncode == 0 and args.check != "node":
        print(f"{args.check}: the site's scripts pass")
    return 0 if done.returncode == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
