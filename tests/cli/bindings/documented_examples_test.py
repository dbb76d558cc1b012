#!/usr/bin/python3
"""The documents' examples run as written: the Python and R blocks of docs/bindings.md
(against the built module and R package), and each command of "Runs that stop at a chosen
precision" in docs/tools.md writes exactly the report shown below it (with the built tools on
PATH).

Usage: documented_examples_test.py DOCS_DIR CLARVEL_CLI TAMSEL_CLI PYTHON_MODULE_DIR R_LIBRARY
"""

import os
import re
import subprocess
import sys

docs, clarvel_cli, tamsel_cli, module_dir, r_library = sys.argv[1:6]

BLOCK = re.compile(r"^```(\w*)\n(.*?)^```\n", re.MULTILINE | re.DOTALL)


def section(text, heading):
    start = text.index("\n" + heading + "\n")
    level = heading.split(" ")[0]
    rest = text[start + len(heading) + 2:]
    end = re.search(r"^#{1,%d} " % len(level), rest, re.MULTILINE)
    return rest[:end.start()] if end else rest


def blocks(text):
    return [(match.group(1), match.group(2)) for match in BLOCK.finditer(text)]


def read(name):
    with open(os.path.join(docs, name), encoding="utf-8") as file:
        return file.read()


def main():
    environment = dict(os.environ, PYTHONPATH=module_dir, R_LIBS=r_library,
                       PATH=os.pathsep.join([os.path.dirname(clarvel_cli),
                                             os.path.dirname(tamsel_cli), os.environ["PATH"]]),
                       PYTHONDONTWRITEBYTECODE="1")
    failures = []
    ran = {"python": 0, "r": 0, "sh": 0}

    for language, code in blocks(read("bindings.md")):
        if language == "python":
            command = ["/usr/bin/python3", "-c", code]
        elif language == "r":
            command = ["Rscript", "--vanilla", "-e", code]
        else:
            continue
        ran[language] += 1
        done = subprocess.run(command, env=environment, capture_output=True, text=True,
                              timeout=600)
        if done.returncode != 0 or not done.stdout:
            failures.append("the %s example failed (%d): %s" % (language, done.returncode,
                                                                  done.stderr[-2000:]))

    shown = blocks(section(read("tools.md"), "## Runs that stop at a chosen precision"))
    for (language, code), (next_language, output) in zip(shown, shown[1:]):
        if language != "sh" or next_language != "text":
            continue
        ran["sh"] += 1
        done = subprocess.run(["bash", "-c", code], env=environment, capture_output=True,
                              text=True, timeout=600)
        if done.stdout != output:
            failures.append("%s\nwrites\n%s\nnot the document's\n%s" % (code, done.stdout, output))

    if ran != {"python": 1, "r": 1, "sh": 2}:
        failures.append("examples found: %s" % ran)
    for failure in failures:
        print("FAIL:", failure)
    print("examples run: %s" % ran)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
