#!/usr/bin/python3
"""Writes a model's ODD description (docs/*-odd.md, as filled from the code) as a page of the
site and of the package's documentation, with the guides' stylesheets. Debian's
python3-markdown (/usr/bin/python3) reads the Markdown."""

import argparse
import html
import os
import re
import sys

import markdown

PAGE = """<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>{title}</title>
<link rel="icon" href="data:,">
<link rel="stylesheet" href="site.css">
<link rel="stylesheet" href="guide.css">
</head>
<body class="guide">
<header>
<nav aria-label="The site"><a href="{base}index.html">All programs</a> <a href="{guide}.html">The guide</a></nav>
</header>
<main>
{body}</main>
</body>
</html>
"""


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--source", required=True, help="the filled ODD description")
    parser.add_argument("--guide", required=True, help="the model's guide, without .html")
    parser.add_argument("--links-base", default="")
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    try:
        with open(args.source, encoding="utf-8") as source:
            text = re.sub(r"<!--.*?-->\n?", "", source.read(), flags=re.S)
        body = markdown.markdown(text, extensions=["tables"])
        title = re.search(r"<h1>(.*?)</h1>", body)
        page = PAGE.format(title=title.group(1) if title else html.escape(args.guide),
                           base=html.escape(args.links_base), guide=html.escape(args.guide),
                           body=body + "\n")
        with open(args.out + ".part", "w", encoding="utf-8") as out:
            out.write(page)
        os.replace(args.out + ".part", args.out)
    except (OSError, ValueError) as error:
        print(f"odd_page: {error}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
