#!/usr/bin/python3
"""Writes one of the site's pages from its source, with the faces it draws.

In the source, @PRELOADS@ becomes a preload link for each face the page draws (so the browser
fetches them while it reads the page, not once a script asks), @FACES@ those faces as JSON for
the page's script (which loads them before it draws), @LAYOUT@ the window layout of the
program --faces-of names, as the module gives it (layouts.json, from
web/tools/page_layouts_main.cpp), @QUESTIONS@ the questions for a class of the built guide
--questions names (its <ol class="questions">, for the printed page, so that printing needs
no request), and @NAME@ the value of each --set NAME=VALUE. The faces are those faces.json
(web/tools/subset_faces.py) gives for --faces-of.
"""

import argparse
import html
import json
import os
import re
import sys


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--source", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--faces", required=True, help="faces.json")
    parser.add_argument("--faces-of", required=True, help="a program, or 'pages'")
    parser.add_argument("--layouts", required=True, help="layouts.json")
    parser.add_argument("--set", action="append", default=[], metavar="NAME=VALUE")
    parser.add_argument("--questions", help="a built guide, whose questions the page holds")
    args = parser.parse_args()

    try:
        with open(args.faces, encoding="utf-8") as faces_file:
            faces = json.load(faces_file)[args.faces_of]
        with open(args.layouts, encoding="utf-8") as layouts_file:
            layout = json.load(layouts_file).get(args.faces_of)
        with open(args.source, encoding="utf-8") as source:
            text = source.read()
    except (OSError, ValueError, KeyError) as error:
        print(f"site_page: {error}", file=sys.stderr)
        return 1

    values = dict(item.split("=", 1) for item in args.set)
    if args.questions:
        try:
            with open(args.questions, encoding="utf-8") as guide:
                found = re.search(r'<ol class="questions">.*?</ol>', guide.read(), re.S)
        except OSError as error:
            print(f"site_page: {error}", file=sys.stderr)
            return 1
        if not found:
            print(f"site_page: {args.questions} holds no questions for a class", file=sys.stderr)
            return 1
        values["QUESTIONS"] = found.group(0)
    if layout is not None:
        # Inside a script element: "</" cannot appear, and JSON may write it "<\/".
        values["LAYOUT"] = json.dumps(layout, separators=(",", ":")).replace("</", "<\\/")
    files = list(dict.fromkeys(face["file"] for face in faces))
    values["PRELOADS"] = "\n".join(
        f'<link rel="preload" href="{html.escape(file)}" as="font" type="font/woff2" crossorigin>'
        for file in files)
    values["FACES"] = html.escape(json.dumps(
        [{k: face[k] for k in ("family", "weight", "style", "generic")} for face in faces],
        separators=(",", ":")))

    def substitute(match):
        name = match.group(1)
        if name not in values:
            raise KeyError(f"{args.source} names @{name}@, which has no value")
        return values[name]

    try:
        text = re.sub(r"@([A-Z_]+)@", substitute, text)
        temporary = args.out + ".part"
        with open(temporary, "w", encoding="utf-8") as out:
            out.write(text)
        os.replace(temporary, args.out)
    except (OSError, KeyError) as error:
        print(f"site_page: {error}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
