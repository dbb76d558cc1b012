#!/usr/bin/python3
"""Cuts the site's fonts down to the characters its pages draw, as WOFF2.

The characters come from the drawn-texts tool (web/tools/drawn_texts.h), which runs every
program's window and prints, per program, each face with the characters drawn in it. The
site's own pages (the index, the navigation and the status line around each window) are
typeset in the window's default face, Liberation Sans, regular and bold: those two faces also
get the printable ASCII characters, for the status line's messages, every character of the
pages' text, and every character of the experiment page's scripts (its status lines, plot titles
and tables).

Writes, for the faces some page draws, SITE/fonts/<face>.woff2 (and removes fonts left there
by earlier builds); SITE/site.css, the site's stylesheet after their @font-face rules; and
faces.json, which names each program's faces (and the pages' own) with the file and the
descriptors a page loads them by. Run with /usr/bin/python3 (Debian's python3-fonttools and
python3-brotli).
"""

import argparse
import html.parser
import json
import logging
import os
import subprocess
import sys

from fontTools import subset

LIBERATION = "/usr/share/fonts/truetype/liberation"
IPA = "/usr/share/fonts/opentype/ipafont-gothic"

# The installed faces behind each family the site serves (common/ui/font_faces.cpp names the
# families), by (bold, italic). The IPA gothics have one weight: bold is made by the browser,
# as on the desktop.
FACE_FILES = {
    "Liberation Sans": {(False, False): f"{LIBERATION}/LiberationSans-Regular.ttf",
                        (True, False): f"{LIBERATION}/LiberationSans-Bold.ttf",
                        (False, True): f"{LIBERATION}/LiberationSans-Italic.ttf",
                        (True, True): f"{LIBERATION}/LiberationSans-BoldItalic.ttf"},
    "Liberation Serif": {(False, False): f"{LIBERATION}/LiberationSerif-Regular.ttf",
                         (True, False): f"{LIBERATION}/LiberationSerif-Bold.ttf",
                         (False, True): f"{LIBERATION}/LiberationSerif-Italic.ttf",
                         (True, True): f"{LIBERATION}/LiberationSerif-BoldItalic.ttf"},
    "IPAGothic": {(False, False): f"{IPA}/ipag.ttf"},
    "IPAPGothic": {(False, False): f"{IPA}/ipagp.ttf"},
}

# The faces of the pages' own text (site.css): body text and headings.
PAGE_FACES = [
    {"family": "Liberation Sans", "weight": 400, "italic": False, "generic": "sans-serif"},
    {"family": "Liberation Sans", "weight": 700, "italic": False, "generic": "sans-serif"},
]
PRINTABLE_ASCII = set(range(0x20, 0x7f))
# FreeType's auto-hinter, which draws the faces in Chromium on Linux and ChromeOS, sets its
# alignment zones and stem widths by these characters of a Latin face (its blue strings and
# standard characters). Kept in every face, so that a cut face is drawn pixel for pixel as
# the whole one; without them the same text comes out a pixel higher or lower.
HINTING_REFERENCE = {ord(c) for c in "THEZOCQSLUfijkdbhuvxzoescnrpqgjy0"}


class Failure(Exception):
    pass


def declared_face(face):
    """The file and @font-face descriptors that show a drawn face: a weight of 600 or more is
    the bold file (declared 700, which a request for 900 also finds), where there is one."""
    files = FACE_FILES.get(face["family"])
    if files is None:
        raise Failure(f"no font file for the family {face['family']!r}: add it to FACE_FILES")
    bold = face["weight"] >= 600
    key = (bold, face["italic"])
    if key not in files:
        key = (False, False)  # one weight and style only
    source = files[key]
    return {
        "family": face["family"],
        "weight": 700 if key[0] else 400,
        "style": "italic" if key[1] else "normal",
        "generic": face["generic"],
        "source": source,
        "file": "fonts/" + os.path.splitext(os.path.basename(source))[0] + ".woff2",
    }


class _PageText(html.parser.HTMLParser):
    """The text of a page outside its scripts and styles."""

    def __init__(self):
        super().__init__()
        self.text = []
        self._skipping = 0

    def handle_starttag(self, tag, attrs):
        if tag in ("script", "style"):
            self._skipping += 1

    def handle_endtag(self, tag):
        if tag in ("script", "style") and self._skipping:
            self._skipping -= 1

    def handle_data(self, data):
        if not self._skipping:
            self.text.append(data)


def page_characters(paths):
    characters = set()
    for path in paths:
        parser = _PageText()
        with open(path, encoding="utf-8") as page:
            parser.feed(page.read())
        characters.update(ord(c) for c in "".join(parser.text) if c.isprintable())
    return characters


def script_characters(paths):
    """Every character of a page's scripts: what they write into the page is among them."""
    characters = set()
    for path in paths:
        with open(path, encoding="utf-8") as script:
            characters.update(ord(c) for c in script.read() if c.isprintable())
    return characters


def drawn_faces(command):
    done = subprocess.run(command, capture_output=True, text=True)
    if done.returncode != 0:
        raise Failure(f"{' '.join(command)} failed ({done.returncode}): {done.stderr.strip()}")
    return json.loads(done.stdout)


def write_subset(source, code_points, target):
    options = subset.Options()
    options.flavor = "woff2"
    options.notdef_outline = True  # a character the set missed shows as a box, not nothing
    # Without the TrueType hints: two thirds of the bytes of a Liberation face, and Chromium on
    # Linux and ChromeOS draws the same pixels without them (its slight hinting is FreeType's
    # auto-hinter, which does not read them).
    options.hinting = False
    font = subset.load_font(source, options)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=sorted(code_points))
    subsetter.subset(font)
    temporary = target + ".part"
    subset.save_font(font, temporary, options)
    os.replace(temporary, target)


def font_face_rule(face):
    return (f'@font-face {{\n  font-family: "{face["family"]}";\n'
            f'  src: url("{face["file"]}") format("woff2");\n'
            f'  font-weight: {face["weight"]};\n  font-style: {face["style"]};\n'
            f'  font-display: swap;\n}}\n')


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--site", required=True, help="the site's folder: fonts/ go in it")
    parser.add_argument("--stylesheet", required=True, help="the site's stylesheet, to follow "
                        "the @font-face rules in SITE/site.css")
    parser.add_argument("--faces", required=True, help="faces.json to write")
    parser.add_argument("--page", action="append", default=[],
                        help="a page whose text the pages' own faces must show")
    parser.add_argument("--script", action="append", default=[],
                        help="a page's script, whose texts the pages' own faces must show")
    parser.add_argument("tool", nargs=argparse.REMAINDER,
                        help="-- and the drawn-texts tool's command")
    args = parser.parse_args()
    # fontTools says which tables it drops; only its errors matter here.
    logging.getLogger("fontTools").setLevel(logging.ERROR)
    command = args.tool[1:] if args.tool[:1] == ["--"] else args.tool
    if not command:
        parser.error("the drawn-texts tool's command is missing after --")

    try:
        drawn = drawn_faces(command)
        pages = page_characters(args.page) | script_characters(args.script)
        # Every face file with the union of the characters it shows on any page.
        files = {}
        programs = {}

        def use(face, code_points):
            declared = declared_face(face)
            entry = files.setdefault(declared["file"], {**declared, "codePoints": set()})
            entry["codePoints"].update(code_points, HINTING_REFERENCE)
            return {k: declared[k] for k in ("family", "weight", "style", "generic", "file")}

        for program, faces in drawn.items():
            listed = []
            for face in faces:
                descriptor = use(face, face["codePoints"])
                if descriptor not in listed:
                    listed.append(descriptor)
            programs[program] = listed
        page_faces = [use(face, PRINTABLE_ASCII | pages) for face in PAGE_FACES]
        for listed in programs.values():
            for descriptor in page_faces[:1]:  # the navigation and the status line
                if descriptor not in listed:
                    listed.append(descriptor)
        programs["pages"] = page_faces

        fonts = os.path.join(args.site, "fonts")
        os.makedirs(fonts, exist_ok=True)
        for file, face in sorted(files.items()):
            if not os.path.isfile(face["source"]):
                raise Failure(f"{face['source']} is missing: install fonts-liberation and "
                              "fonts-ipafont-gothic")
            write_subset(face["source"], face["codePoints"], os.path.join(args.site, file))
        for name in os.listdir(fonts):
            if name.endswith((".ttf", ".woff2")) and f"fonts/{name}" not in files:
                os.remove(os.path.join(fonts, name))
        with open(args.stylesheet, encoding="utf-8") as stylesheet:
            rules = stylesheet.read()
        css_path = os.path.join(args.site, "site.css")
        with open(css_path + ".part", "w", encoding="utf-8") as css:
            css.write("/* The site's faces, cut down to the characters its pages draw. */\n")
            for _, face in sorted(files.items()):
                css.write(font_face_rule(face))
            css.write(rules)
        os.replace(css_path + ".part", css_path)
        with open(args.faces, "w", encoding="utf-8") as faces_file:
            json.dump(programs, faces_file, indent=1)
            faces_file.write("\n")
    except (Failure, OSError, ValueError) as error:
        print(f"subset_faces: {error}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
