#!/usr/bin/python3
"""An interrupt stops the R package's run: R's SIGINT, looked for by R_CheckUserInterrupt
from the main thread while the workers run, ends the call with R's interrupt condition.

Usage: r_interrupt_test.py R_LIBRARY
"""

import os
import signal
import subprocess
import sys

CODE = """library(clarveltamsel)
outcome <- tryCatch({
  cat("running\\n")
  clarvel_report(jobs = 100000, turnover = 0.02, seed = 1, threads = 2)
  "finished"
}, interrupt = function(condition) "stopped")
cat(outcome, "\\n", sep = "")
"""


def main():
    child = subprocess.Popen(["Rscript", "--vanilla", "-e", CODE], stdout=subprocess.PIPE,
                             text=True, env=dict(os.environ, R_LIBS=sys.argv[1]))
    try:
        if child.stdout.readline() != "running\n":
            print("FAIL: R did not start the run")
            return 1
        # The run is under way once its two workers have started beside R's own thread.
        while len(os.listdir("/proc/%d/task" % child.pid)) < 3:
            if child.poll() is not None:
                print("FAIL: R ended before its workers started")
                return 1
        child.send_signal(signal.SIGINT)
        out, _ = child.communicate(timeout=60)
    finally:
        if child.poll() is None:
            child.kill()
            child.wait()
    if out != "stopped\n" or child.returncode != 0:
        print("FAIL: after the interrupt R wrote %r and ended with %d" % (out, child.returncode))
        return 1
    print("the interrupt stopped the run")
    return 0


if __name__ == "__main__":
    sys.exit(main())
