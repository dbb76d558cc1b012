#!/usr/bin/python3
"""Serves the browser edition on 127.0.0.1 until stopped (what `./dev web` runs)."""

import argparse
import os
import sys

sys.dont_write_bytecode = True  # no __pycache__ beside the sources
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from headless_chromium import SiteServer  # noqa: E402


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--site", required=True, help="the built edition (build/web)")
    parser.add_argument("--port", type=int, default=8000)
    args = parser.parse_args()
    try:
        server = SiteServer(args.site, port=args.port, log_requests=True)
    except OSError as error:
        sys.exit(f"dev: cannot serve on 127.0.0.1:{args.port}: {error.strerror}; "
                 "choose another port with --port N")
    print(f"dev: the browser edition is at {server.origin}/ (Ctrl-C stops)", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
