#!/usr/bin/python3
"""The guides and the models' descriptions are filled from the code: each ODD description in
docs/ is what its source gives with the models' facts now (so a changed number in the code
cannot leave it behind), each guide fills with every claim of its own, and a source that
types a number of the models itself is refused, naming the number."""

import argparse
import os
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True


def fill(root, facts, source, out, form):
    return subprocess.run(
        [sys.executable, os.path.join(root, "guides", "fill_document.py"), "--facts", facts,
         "--claims", os.path.join(root, "guides", "claims.json"), "--source", source,
         "--out", out, "--format", form], capture_output=True, text=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", required=True)
    parser.add_argument("--facts", required=True)
    args = parser.parse_args()
    passed = failed = 0

    def check(condition, what):
        nonlocal passed, failed
        if condition:
            passed += 1
        else:
            failed += 1
            print(f"FAIL: {what}", flush=True)

    with tempfile.TemporaryDirectory(prefix="ct-documents-") as folder:
        # Each model's documents stand in its package's docs/ folder.
        for model, package in (("clarvel", "organisation"), ("perception", "perception")):
            source = os.path.join(args.root, package, "docs", f"{model}-odd.md.in")
            made = os.path.join(folder, f"{model}-odd.md")
            done = fill(args.root, args.facts, source, made, "markdown")
            check(done.returncode == 0, f"{source} fills: {done.stderr.strip()}")
            committed = os.path.join(args.root, "docs", f"{model}-odd.md")
            if done.returncode == 0:
                with open(made, encoding="utf-8") as a, open(committed, encoding="utf-8") as b:
                    check(a.read() == b.read(), f"docs/{model}-odd.md is not what its source "
                          "gives now: run `cmake --build build/release --target ct_odd_documents`")

            source = os.path.join(args.root, package, "docs", f"guide-{model}.html.in")
            made = os.path.join(folder, f"guide-{model}.html")
            done = fill(args.root, args.facts, source, made, "html")
            check(done.returncode == 0, f"{source} fills: {done.stderr.strip()}")
            if done.returncode == 0:
                with open(made, encoding="utf-8") as page:
                    text = page.read()
                check("{{" not in text and 'class="questions"' in text,
                      f"guide-{model}: filled whole, with its questions")

        # A number of the models typed into a source is refused, and named.
        planted = os.path.join(folder, "planted.html.in")
        for text, refused in (("<p>The organisation has 1424 positions.</p>", "1424"),
                              ("<p>It has {{clarvel.slots}} positions, a 5% bias.</p>", None),
                              ("<!-- numbers: 12 (a dozen) --><p>A dozen is 12.</p>", None),
                              ("<p>{{clarvel.no_such_fact}}</p>", "no_such_fact")):
            with open(planted, "w", encoding="utf-8") as file:
                file.write(text)
            done = fill(args.root, args.facts, planted, os.path.join(folder, "planted.html"),
                        "html")
            if refused is None:
                check(done.returncode == 0, f"{text!r} is taken: {done.stderr.strip()}")
            else:
                check(done.returncode != 0 and refused in done.stderr,
                      f"{text!r} is refused naming {refused}: {done.stderr.strip()!r}")
    print(f"{passed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
