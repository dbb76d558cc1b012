#!/usr/bin/python3
"""The guides, lesson plans and the models' descriptions are filled from the code: each ODD
description in docs/ is what its source gives with the models' facts now (so a changed number
in the code cannot leave it behind), each guide fills with every claim of its own, each lesson
plan answers every one of its guide's questions, in order, with the guide's own words, and a
source that types a number of the models itself, names a question its guide has not or a
claim there is not, is refused, naming what it names."""

import argparse
import os
import re
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True


def fill(root, facts, source, out, form, questions=None):
    more = ["--questions", questions] if questions else []
    return subprocess.run(
        [sys.executable, os.path.join(root, "guides", "fill_document.py"), "--facts", facts,
         "--claims", os.path.join(root, "guides", "claims.json"), "--source", source,
         "--out", out, "--format", form, *more], capture_output=True, text=True)


def questions_of(text):
    found = re.search(r'<ol class="questions">(.*?)</ol>', text, re.S)
    return [" ".join(item.split()) for item in re.findall(r"<li>(.*?)</li>", found.group(1),
                                                          re.S)] if found else []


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
            asked = []
            if done.returncode == 0:
                with open(made, encoding="utf-8") as page:
                    text = page.read()
                check("{{" not in text and 'class="questions"' in text,
                      f"guide-{model}: filled whole, with its questions")
                asked = questions_of(text)

            guide_source = source
            source = os.path.join(args.root, package, "docs", f"lesson-{model}.html.in")
            made = os.path.join(folder, f"lesson-{model}.html")
            done = fill(args.root, args.facts, source, made, "html", guide_source)
            check(done.returncode == 0, f"{source} fills: {done.stderr.strip()}")
            if done.returncode == 0:
                with open(made, encoding="utf-8") as page:
                    text = page.read()
                answered = [" ".join(re.sub(r"^\d+\.\s*", "", item).split()) for item in
                            re.findall(r"<dt>(.*?)</dt>",
                                       text.split('id="answers"', 1)[-1], re.S)]
                check("{{" not in text and asked and answered == asked,
                      f"lesson-{model} answers its guide's {len(asked)} questions in order: "
                      f"{answered}")
                check('class="claim"' in text and "experiment.html?" in text,
                      f"lesson-{model} quotes checked claims with their experiments")

        # A number of the models typed into a source is refused, and named; so is a question
        # its guide has not, or a claim there is not.
        planted = os.path.join(folder, "planted.html.in")
        guide = os.path.join(args.root, "organisation", "docs", "guide-clarvel.html.in")
        for text, refused in (("<p>The organisation has 1424 positions.</p>", "1424"),
                              ("<p>It has {{clarvel.slots}} positions, a 5% bias.</p>", None),
                              ("<!-- numbers: 12 (a dozen) --><p>A dozen is 12.</p>", None),
                              ("<p>{{clarvel.no_such_fact}}</p>", "no_such_fact"),
                              ("<dt>{{question:5}}</dt>", None),
                              ("<dt>{{question:6}}</dt>", "no question 6"),
                              ("<p>{{claim:top-fewer-women}}</p>", None),
                              ("<p>{{claim:no-such-claim}}</p>", "no claim no-such-claim")):
            with open(planted, "w", encoding="utf-8") as file:
                file.write(text)
            done = fill(args.root, args.facts, planted, os.path.join(folder, "planted.html"),
                        "html", guide)
            if refused is None:
                check(done.returncode == 0, f"{text!r} is taken: {done.stderr.strip()}")
            else:
                check(done.returncode != 0 and refused in done.stderr,
                      f"{text!r} is refused naming {refused}: {done.stderr.strip()!r}")
    print(f"{passed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
