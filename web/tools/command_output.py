#!/usr/bin/python3
"""Runs a command and keeps what it prints in a file, written whole or not at all: a build
step's output that a failing command must not leave half written."""

import argparse
import os
import subprocess
import sys


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", required=True)
    parser.add_argument("command", nargs=argparse.REMAINDER, help="-- and the command")
    args = parser.parse_args()
    command = args.command[1:] if args.command[:1] == ["--"] else args.command
    if not command:
        parser.error("the command is missing after --")
    done = subprocess.run(command, capture_output=True)
    if done.returncode != 0:
        sys.stderr.write(done.stderr.decode("utf-8", "replace"))
        print(f"command_output: {' '.join(command)} failed ({done.returncode})", file=sys.stderr)
        return 1
    try:
        with open(args.out + ".part", "wb") as out:
            out.write(done.stdout)
        os.replace(args.out + ".part", args.out)
    except OSError as error:
        print(f"command_output: {args.out}: {error.strerror}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
