#!/usr/bin/python3
"""Writes the offline file: the site's index, its three program pages and the guides in one
page that holds everything they use (stylesheets, scripts, the windows module and the faces),
so that it runs opened from a disk, with no request at all.

Made from the built site itself: each page's body as the site serves it (the index without
its parts marked "site only", links between the pages turned into #program addresses), the
site's stylesheet without its @font-face rules, and the files the pages load, inlined. The
faces and the module are given to the page as base64 in a JSON block, which the offline boot
script (web/site/offline_boot.js) hands to the page's script.
"""

import argparse
import base64
import json
import os
import re
import sys

SITE_ONLY = re.compile(r"<!-- site only -->.*?<!-- end site only -->\n?", re.S)
BODY = re.compile(r"<body([^>]*)>\n?(.*)</body>", re.S)


class Failure(Exception):
    pass


def read(path, mode="r"):
    with open(path, mode, **({} if "b" in mode else {"encoding": "utf-8"})) as file:
        return file.read()


def body_of(path):
    match = BODY.search(read(path))
    if not match:
        raise Failure(f"{path} has no body")
    return match.group(2)


def linked(text, pages):
    """Links between the site's pages as addresses inside the offline file; a link's query
    (a program's seed) stays with it, before the page's name."""
    text = text.replace('href="index.html"', 'href="#"')
    for page in pages:
        text = re.sub(f'href="{page}\\.html(\\?[^"#]*)?(#[^"]*)?"',
                      lambda match, page=page: f'href="{match.group(1) or ""}#{page}"', text)
    return text


def inline_script(text, name):
    if re.search(r"</script", text, re.I):
        raise Failure(f"{name} holds </script and cannot be inlined")
    return f"<script>\n{text}\n</script>\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--site", required=True, help="the built site")
    parser.add_argument("--faces", required=True, help="faces.json")
    parser.add_argument("--stylesheet", required=True, help="the site's stylesheet (no faces)")
    parser.add_argument("--boot", required=True, help="offline_boot.js")
    parser.add_argument("--program", action="append", required=True, metavar="NAME=TITLE")
    parser.add_argument("--guide", action="append", default=[], metavar="NAME=TITLE")
    parser.add_argument("--guide-stylesheet", help="the guides' own stylesheet")
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    titles = dict(item.split("=", 1) for item in args.program)
    guides = dict(item.split("=", 1) for item in args.guide)

    try:
        faces = json.loads(read(args.faces))
        face_files = {}
        for listed in faces.values():
            for face in listed:
                face_files.setdefault(face["file"], face)
        offline_files = {
            "titles": {**titles, **guides},
            "programs": list(titles),
            "faces": [{"family": face["family"], "weight": face["weight"],
                       "style": face["style"],
                       "data": base64.b64encode(read(os.path.join(args.site, file), "rb"))
                       .decode("ascii")}
                      for file, face in sorted(face_files.items())],
            "windowsModule": base64.b64encode(read(os.path.join(args.site, "windows.wasm"), "rb"))
            .decode("ascii"),
        }
        pages = [("index", body_of(os.path.join(args.site, "index.html")))]
        pages += [(program, body_of(os.path.join(args.site, f"{program}.html")))
                  for program in titles]
        pages += [(guide, body_of(os.path.join(args.site, f"{guide}.html"))) for guide in guides]
        sections = []
        for name, body in pages:
            body = linked(SITE_ONLY.sub("", body), [*titles, *guides])
            hidden = "" if name == "index" else " hidden"
            kind = ' class="guide"' if name in guides else ""
            sections.append(f'<div data-offline-page="{name}"{kind}{hidden}>\n{body}</div>\n')

        stylesheet = read(args.stylesheet)
        if args.guide_stylesheet:
            stylesheet += read(args.guide_stylesheet)
        if re.search(r"@font-face\s*{", stylesheet) or re.search(r"</style", stylesheet, re.I):
            raise Failure(f"{args.stylesheet} declares faces or ends its own style element")
        data = json.dumps(offline_files, separators=(",", ":"))
        document = (
            '<!DOCTYPE html>\n<html lang="en">\n<head>\n<meta charset="utf-8">\n'
            '<meta name="viewport" content="width=device-width, initial-scale=1">\n'
            '<meta name="description" content="Clarvel, Tamsel2 and Tamsel1 in one file that '
            'runs from a disk or a USB stick, without a network.">\n'
            "<title>Clarvel, Tamsel2 and Tamsel1</title>\n"
            '<link rel="icon" href="data:,">\n'
            f"<style>\n{stylesheet}</style>\n</head>\n<body>\n"
            + "".join(sections)
            + f'<script type="application/json" id="offline-files">{data}</script>\n'
            + inline_script(read(args.boot), "offline_boot.js")
            + inline_script(read(os.path.join(args.site, "windows.js")), "windows.js")
            + inline_script(read(os.path.join(args.site, "window_page.js")), "window_page.js")
            + "</body>\n</html>\n")
        with open(args.out + ".part", "w", encoding="utf-8") as out:
            out.write(document)
        os.replace(args.out + ".part", args.out)
    except (Failure, OSError, ValueError, KeyError) as error:
        print(f"offline_file: {error}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
