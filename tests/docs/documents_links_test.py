#!/usr/bin/python3
"""The README and the documents under docs/ and tests/ hang together: every relative link and
picture names a file that is there, and every #anchor a heading of the file it points into;
the README shows its two commands within its first 40 lines and stays short. The check is
first made to refuse planted faults, so that it is known to find them.

Usage: documents_links_test.py SOURCE_DIR
"""

import glob
import os
import re
import sys
import tempfile

FENCE = re.compile(r"^```.*?^```[^\n]*$", re.MULTILINE | re.DOTALL)
LINK = re.compile(r"\]\(([^)\s]+)\)")
HEADING = re.compile(r"^#{1,6} (.+)$", re.MULTILINE)
README_HEAD_LINES = 40
README_MOST_LINES = 300


def prose(path):
    with open(path, encoding="utf-8") as file:
        return FENCE.sub("", file.read())


def anchor(heading):
    """The anchor a Markdown renderer gives a heading: lower case, without punctuation,
    spaces as hyphens."""
    return re.sub(r"[^\w\- ]", "", heading.strip().lower()).replace(" ", "-")


def anchors(path):
    return {anchor(heading) for heading in HEADING.findall(prose(path))}


def link_faults(path):
    faults = []
    for target in LINK.findall(prose(path)):
        if re.match(r"^[a-z]+:", target):
            continue  # another site's address, or mail
        name, _, fragment = target.partition("#")
        linked = os.path.normpath(os.path.join(os.path.dirname(path), name)) if name else path
        if not os.path.exists(linked):
            faults.append(f"{path}: ({target}) names no file")
        elif fragment and linked.endswith(".md") and fragment not in anchors(linked):
            faults.append(f"{path}: ({target}) names no heading of {os.path.basename(linked)}")
    return faults


def readme_faults(path):
    with open(path, encoding="utf-8") as file:
        lines = file.read().splitlines()
    faults = []
    head = "\n".join(lines[:README_HEAD_LINES])
    for command in ("./dev run", "./dev test"):
        if command not in head:
            faults.append(f"{path}: `{command}` is not within its first {README_HEAD_LINES} lines")
    if len(lines) > README_MOST_LINES:
        faults.append(f"{path}: {len(lines)} lines, more than {README_MOST_LINES}")
    return faults


def faults_of(root):
    documents = [os.path.join(root, "README.md"), os.path.join(root, "tests", "README.md")]
    documents += sorted(glob.glob(os.path.join(root, "docs", "*.md")))
    faults = readme_faults(documents[0])
    for path in documents:
        if os.path.exists(path):
            faults += link_faults(path)
        else:
            faults.append(f"{path} is missing")
    return faults


# Planted trees: each fault must be found, naming what is wrong; the sound tree passes.
SOUND_README = "# A\n\n```sh\n./dev run\n./dev test\n```\n\n[Tools](docs/tools.md#an-option)\n"
PLANTED = [
    ({}, None),
    ({"docs/tools.md": "# Tools\n\n[Gone](gone.md)\n"}, "(gone.md) names no file"),
    ({"docs/tools.md": "# Tools\n\n```sh\n## An option\n```\n"},
     "(docs/tools.md#an-option) names no heading"),
    ({"README.md": "# A\n" + "\n" * 40 + "./dev run ./dev test\n"},
     "`./dev run` is not within its first 40 lines"),
    ({"README.md": SOUND_README + "\n" * 300}, "more than 300"),
    ({"tests/README.md": None}, "tests/README.md is missing"),
]


def planted_tree(folder, changes):
    files = {"README.md": SOUND_README, "tests/README.md": "# Tests\n\n[Up](../README.md)\n",
             "docs/tools.md": "# Tools\n\n## An option\n\n[Back](../README.md#a)\n"}
    files.update(changes)
    for name, text in files.items():
        if text is None:
            continue
        path = os.path.join(folder, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as file:
            file.write(text)


def main():
    failures = []
    for number, (changes, expected) in enumerate(PLANTED):
        with tempfile.TemporaryDirectory(prefix="ct-documents-links-") as folder:
            planted_tree(folder, changes)
            found = faults_of(folder)
        if expected is None and found:
            failures.append(f"planted tree {number}: a sound tree is refused: {found}")
        elif expected is not None and not any(expected in fault for fault in found):
            failures.append(f"planted tree {number}: '{expected}' is not found: {found}")
    failures += faults_of(sys.argv[1])
    for failure in failures:
        print("FAIL:", failure)
    print(f"{len(PLANTED)} planted trees, {len(failures)} faults")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
