#!/usr/bin/python3
"""Writes the site's service worker from its source: @FILES@ becomes the list of the site's
files it keeps (the folder itself first, which is the index), @VERSION@ a hash of their
names and contents, so that any change to any of them makes a new worker with a cache of its
own. The files are those named, and the fonts that faces.json names."""

import argparse
import hashlib
import json
import os
import sys


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--site", required=True)
    parser.add_argument("--template", required=True)
    parser.add_argument("--faces", required=True, help="faces.json")
    parser.add_argument("--out", required=True)
    parser.add_argument("files", nargs="+", help="the site's files, in it or relative to it")
    args = parser.parse_args()

    site = os.path.abspath(args.site)
    try:
        with open(args.faces, encoding="utf-8") as faces_file:
            faces = json.load(faces_file)
        names = {os.path.relpath(os.path.join(site, file), site) for file in args.files}
        names.update(face["file"] for listed in faces.values() for face in listed)
        names = sorted(names)
        digest = hashlib.sha256()
        for name in names:
            if name.startswith("..") or os.path.isabs(name):
                raise ValueError(f"{name} is not in {site}")
            with open(os.path.join(site, name), "rb") as file:
                content = file.read()
            digest.update(f"{name}\0{len(content)}\0".encode())
            digest.update(content)
        with open(args.template, encoding="utf-8") as template:
            text = template.read()
        text = (text.replace("@FILES@", json.dumps(["./"] + names, indent=2))
                .replace("@VERSION@", digest.hexdigest()[:16]))
        with open(args.out + ".part", "w", encoding="utf-8") as out:
            out.write(text)
        os.replace(args.out + ".part", args.out)
    except (OSError, ValueError) as error:
        print(f"service_worker: {error}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
