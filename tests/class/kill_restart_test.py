#!/usr/bin/python3
"""The class server killed (SIGKILL) in the middle of a class's runs and started again on the
same data: every run it had acknowledged is there afterwards, the projectors open new
channels by themselves and catch up with every run, and the students who got no answer send
again and get their run, once.

  kill_restart_test.py --server BUILD/class/clarvel-tamsel-class
"""

import argparse
import asyncio
import os
import sys
import tempfile

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from class_load import Http, Load, teacher_address  # noqa: E402
from server_under_test import Server, stub_site  # noqa: E402

CLASSES = 3
STUDENTS = 12


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--server", required=True, help="clarvel-tamsel-class")
    args = parser.parse_args()
    with tempfile.TemporaryDirectory(prefix="ct-class-kill-") as folder:
        with Server(args.server, stub_site(os.path.join(folder, "site"))) as server:
            before_kill = {}

            async def kill_in_the_middle(load):
                while len(load.acked) < CLASSES * STUDENTS // 3:
                    await asyncio.sleep(0.01)
                server.kill()
                before_kill.update(load.acked)
                await asyncio.sleep(0.5)
                await asyncio.to_thread(server.start)

            load = Load(server.origin, CLASSES, STUDENTS, seed=7, spread=3.0)
            result = asyncio.run(load.run(during=kill_in_the_middle))

            async def kept_after():
                kept = set()
                for c, (code, key) in enumerate(load.codes):
                    http = Http(load.host, load.port, teacher_address(c))
                    _, view = await http.request("GET", f"/api/classes/{code}", secret=key)
                    http.close()
                    kept |= {(c, s["id"]) for s in view["students"] if s["submitted"]}
                return kept

            kept = asyncio.run(kept_after())
            missing = [run for run in before_kill if run not in kept]
            print(f"kill and restart: {len(before_kill)} runs acknowledged before the kill, "
                  f"{len(before_kill) - len(missing)} of them there after it; "
                  f"{result['acknowledged']} acknowledged in all, lost "
                  f"{result['lost_in_class_view']} in the views and "
                  f"{result['lost_in_projector']} on the projectors; the projectors opened "
                  f"{result['projector_reconnects']} new channels by themselves; "
                  f"{result['resent']} requests sent again")
            failures = []
            if not before_kill:
                failures.append("the kill came before any run was acknowledged")
            if missing:
                failures.append(f"acknowledged before the kill and gone: {missing}")
            if result["acknowledged"] != CLASSES * STUDENTS:
                failures.append("not every student's run was acknowledged in the end")
            if result["lost_in_class_view"] or result["lost_in_projector"]:
                failures.append("runs lost")
            if result["projector_reconnects"] < CLASSES:
                failures.append("a projector did not open a new channel by itself")
            if "stopping" in server.log():
                failures.append("the server stopped by itself: it was to be killed")
            failures += server.finish()
            for failure in failures:
                print(f"FAIL {failure}")
            return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
