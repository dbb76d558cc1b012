#!/usr/bin/env python3
"""The Python module clarvel_tamsel: its reports are the tools' texts, its jobs' tables hold
the numbers the reports are computed from, refusals are ValueError with the tool's line, the
jobs run with the GIL released and Ctrl-C stops them.

Run by /usr/bin/python3 with CT_PYTHON_MODULE_DIR (the built module's folder),
CT_CLARVEL_CLI and CT_TAMSEL_CLI (the tools) in the environment.
"""

import csv
import io
import os
import signal
import subprocess
import sys
import threading
import unittest

sys.path.insert(0, os.environ["CT_PYTHON_MODULE_DIR"])
import clarvel_tamsel  # noqa: E402

TOOLS = {"clarvel": os.environ.get("CT_CLARVEL_CLI"), "tamsel": os.environ.get("CT_TAMSEL_CLI")}


def tool_text(program, args):
    run = subprocess.run([TOOLS[program]] + args, capture_output=True, text=True, check=True)
    return run.stdout


class ReportTest(unittest.TestCase):
    # (name, program, keyword arguments, the same as the tool's options)
    CASES = [
        ("clarvel csv of two shapes", "clarvel",
         dict(shape=["pyramid", "rectangle"], bias=4.58, jobs=6, seed=1, threads=2, format="csv"),
         ["--shape", "pyramid,rectangle", "--bias", "4.58", "--jobs", "6", "--seed", "1",
          "--threads", "2", "--format", "csv"]),
        ("clarvel table, turnover list as a tuple", "clarvel",
         dict(turnover=(0.15, 0.3), jobs=4, seed=9, max_periods=60),
         ["--turnover", "0.15,0.3", "--jobs", "4", "--seed", "9", "--max-periods", "60"]),
        ("clarvel json compared", "clarvel",
         dict(jobs=3, seed=2, compare=True, format="json"),
         ["--jobs", "3", "--seed", "2", "--compare", "--format", "json"]),
        ("tamsel csv of two rates", "tamsel",
         dict(rate=["10%", "40%"], dist="skew", runs=20, jobs=5, seed=11, format="csv"),
         ["--rate", "10%,40%", "--dist", "skew", "--runs", "20", "--jobs", "5", "--seed", "11",
          "--format", "csv"]),
        ("tamsel precision", "tamsel",
         dict(rate="20%", runs=30, jobs=400, seed=5, precision=0.02, statistic="Pd:2:5"),
         ["--rate", "20%", "--runs", "30", "--jobs", "400", "--seed", "5", "--precision", "0.02",
          "--statistic", "Pd:2:5"]),
        ("none is not given", "clarvel",
         dict(jobs=2, seed=4, precision=None, statistic=None, format="csv"),
         ["--jobs", "2", "--seed", "4", "--format", "csv"]),
    ]

    def test_each_report_is_the_tools_text(self):
        for name, program, kwargs, args in self.CASES:
            with self.subTest(name):
                report = getattr(clarvel_tamsel, program + "_report")(**kwargs)
                self.assertEqual(report, tool_text(program, args))

    def test_numpy_values_are_taken_as_numbers(self):
        import numpy
        report = clarvel_tamsel.clarvel_report(bias=numpy.array([1.5, 4.58]),
                                               jobs=numpy.int64(2), seed=3, format="csv")
        self.assertEqual(report, tool_text("clarvel", ["--bias", "1.5,4.58", "--jobs", "2",
                                                       "--seed", "3", "--format", "csv"]))

    def test_whole_floats_are_counts(self):
        self.assertEqual(clarvel_tamsel.clarvel_report(max_periods=1e5, jobs=2.0, seed=1),
                         clarvel_tamsel.clarvel_report(jobs=2, seed=1))


class RefusalTest(unittest.TestCase):
    CASES = [
        ("a shape", "clarvel", dict(shape="triangle"),
         "--shape: 'triangle' is not allowed; allowed: pyramid, rectangle, 8 head-counts from "
         "level 1 up, parted by '/', each at least 1 and adding up to 1424, e.g. "
         "500/350/200/150/100/74/40/10, or a comma-separated list of them"),
        ("no jobs", "tamsel", dict(jobs=0), "--jobs: '0' is not allowed; allowed: "
         "a whole number from 1 to 100000000"),
        ("a statistic alone", "clarvel", dict(statistic="women_share:8"),
         "--statistic: needs --precision, the half-width aimed at"),
        ("a comparison", "clarvel", dict(compare="yes"),
         "compare: 'yes' is not allowed; allowed: true or false"),
        ("a keyword", "tamsel", dict(shape="pyramid"),
         "'shape' is not an argument of tamsel-cli; allowed: rate, dist, runs, notice_extreme, "
         "notice_middle, loss, recall_extreme, recall_middle, capacity, members, periods, jobs, "
         "seed, threads, compare, format, precision, statistic, provenance"),
        # What would run the wrong settings, or give a result that is no number.
        ("an empty list", "clarvel", dict(bias=[]),
         "--bias: '' is not a list; allowed: 1% (2.01 points), 5% (4.58 points), a number of "
         "points from 0 to 1000, or a comma-separated list of them"),
        ("an empty text", "tamsel", dict(jobs=""),
         "--jobs: '' is not allowed; allowed: a whole number from 1 to 100000000"),
        ("a value twice", "clarvel", dict(bias=[1, "1%", 2.01]),
         "--bias: '2.01' is given twice, as '1%' first; allowed: 1% (2.01 points), 5% (4.58 "
         "points), a number of points from 0 to 1000, or a comma-separated list of them, each "
         "once"),
        ("a name twice", "tamsel", dict(dist=("bell", "skew", "bell")),
         "--dist: 'bell' is given twice; allowed: bell, skew, bimodal, 7 weights of the categories 1 to 7, parted by '/', "
       "each from 0 to 1000000 and not all 0, e.g. 1/2/4/6/4/2/1, or a comma-separated "
         "list of them, each once"),
        ("a bias beyond the model", "clarvel", dict(bias=1.7e308),
         "--bias: '1.7e+308' is not allowed; allowed: 1% (2.01 points), 5% (4.58 points), a "
         "number of points from 0 to 1000, or a comma-separated list of them"),
        # Escaped, so that the line is whole: a NUL no longer cuts it.
        ("a NUL in a value", "clarvel", dict(shape="pyr\0amid"),
         "--shape: 'pyr\\x00amid' is not allowed; allowed: pyramid, rectangle, 8 head-counts from level 1 up, parted by '/', each "
       "at least 1 and adding up to 1424, e.g. 500/350/200/150/100/74/40/10, or a "
         "comma-separated list of them"),
        ("a control character", "tamsel", dict(dist="\x1b[31mbell"),
         "--dist: '\\x1b[31mbell' is not allowed; allowed: bell, skew, bimodal, 7 weights of the categories 1 to 7, parted by '/', "
       "each from 0 to 1000000 and not all 0, e.g. 1/2/4/6/4/2/1, or a "
         "comma-separated list of them"),
        ("a NUL in a keyword", "clarvel", {"sh\0ape": "pyramid"},
         "'sh\\x00ape' is not an argument of clarvel-cli; allowed: shape, bias, turnover, "
         "max_periods, hire_women, score_mean, score_sd, jobs, seed, threads, compare, format, "
         "precision, statistic, provenance"),
    ]

    def test_each_refusal_is_the_tools_line(self):
        for name, program, kwargs, message in self.CASES:
            with self.subTest(name):
                with self.assertRaises(ValueError) as raised:
                    getattr(clarvel_tamsel, program + "_report")(**kwargs)
                self.assertEqual(str(raised.exception), message)
                with self.assertRaises(ValueError):
                    getattr(clarvel_tamsel, program + "_jobs")(**kwargs)

    def test_tables_too_large_for_the_memory_are_refused_before_any_job_runs(self):
        # 4 combinations of 100,000,000 jobs: over 2 TB of table, far beyond any machine.
        for program, kwargs in (("clarvel", dict(bias=[0, 1, 2, 3])),
                                ("tamsel", dict(rate=["5%", "10%", "20%", "40%"]))):
            with self.subTest(program):
                with self.assertRaises(ValueError) as raised:
                    getattr(clarvel_tamsel, program + "_jobs")(jobs=100000000, **kwargs)
                line = str(raised.exception)
                self.assertRegex(line, r"^--jobs: '100000000' is too many for the memory here: "
                                 r"4 combinations of 100000000 jobs would hold about [0-9.]+ TB "
                                 r"in their results and the jobs' table, and [0-9.]+ [KMGT]B is "
                                 r"available; allowed: at most [0-9]+ jobs per combination "
                                 r"here, or fewer combinations; %s_report\(\) of the same "
                                 r"arguments keeps about [0-9.]+ (bytes|KB) a job$" % program)

    def test_categories_are_their_labels(self):
        import pandas
        self.assertEqual(
            clarvel_tamsel.clarvel_report(bias=pandas.Categorical(["0", "4.58"]), jobs=2, seed=3),
            clarvel_tamsel.clarvel_report(bias=[0, 4.58], jobs=2, seed=3))

    def test_a_statistic_the_tool_refuses(self):
        with self.assertRaises(ValueError) as raised:
            clarvel_tamsel.clarvel_report(precision=0.01, statistic="women_share:9")
        self.assertTrue(str(raised.exception).startswith("--statistic: 'women_share:9' is not"),
                        str(raised.exception))


class JobsTest(unittest.TestCase):
    def test_clarvel_jobs_hold_what_the_report_averages(self):
        args = dict(shape=["pyramid", "rectangle"], jobs=5, seed=21, threads=3)
        jobs = clarvel_tamsel.clarvel_jobs(**args)
        self.assertEqual(list(jobs.columns), ["seed", "combination", "shape", "bias", "turnover",
                                              "max_periods", "job", "record", "value"])
        self.assertEqual(set(jobs["seed"]), {21})
        self.assertEqual(sorted(set(jobs["job"])), [0, 1, 2, 3, 4])
        rows = list(csv.DictReader(io.StringIO(
            clarvel_tamsel.clarvel_report(format="csv", **args))))
        for combination, shape in ((1, "pyramid"), (2, "rectangle")):
            periods = jobs[(jobs["combination"] == combination) & (jobs["record"] == "periods")]
            self.assertEqual(set(periods["shape"]), {shape})
            self.assertEqual(len(periods), 5)
            reported = [r for r in rows if r["shape"] == shape][0]
            self.assertAlmostEqual(periods["value"].mean(), float(reported["periods_mean"]))
            self.assertEqual(periods["value"].max(), float(reported["periods_max"]))

    def test_tamsel_jobs_name_group_and_period(self):
        jobs = clarvel_tamsel.tamsel_jobs(rate="10%", runs=10, jobs=3, seed=7, threads=1)
        one = jobs[jobs["job"] == 0]
        names = list(one["record"])
        self.assertEqual(names[:6], ["M:1:1", "M:1:2", "M:1:3", "M:1:4", "M:1:5", "M:2:1"])
        self.assertEqual(len(jobs), 3 * 4 * 2 * 5)  # jobs x measures x groups x periods
        self.assertEqual(str(jobs["runs"].dtype), "int64")

    def test_compared_jobs_hold_their_twins(self):
        jobs = clarvel_tamsel.clarvel_jobs(jobs=2, seed=5, compare=True)
        twin = jobs[jobs["record"] == "no_bias.periods"]
        self.assertEqual(len(twin), 2)


class ProvenanceTest(unittest.TestCase):
    ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..")

    def test_the_version_is_the_tools_and_the_citations(self):
        for program in TOOLS:
            self.assertEqual(tool_text(program, ["--version"]),
                             "%s-cli %s\n" % (program, clarvel_tamsel.__version__))
        with open(os.path.join(self.ROOT, "CITATION.cff")) as citation:
            fields = dict(line.split(": ", 1) for line in citation.read().splitlines()
                          if ": " in line and not line.startswith(" "))
        self.assertEqual(fields["cff-version"], "1.2.0")
        self.assertEqual(fields["version"], '"%s"' % clarvel_tamsel.__version__)
        with open(os.path.join(self.ROOT, "cli", "bindings", "r", "clarveltamsel",
                               "DESCRIPTION")) as description:
            package = dict(line.split(": ", 1) for line in description.read().splitlines()
                           if ": " in line and not line.startswith(" "))
        self.assertEqual(package["Version"], clarvel_tamsel.__version__)
        self.assertEqual('"%s"' % package["Date"], fields["date-released"])

    def test_a_report_with_provenance_is_kept_with_its_crate_and_replays(self):
        import json
        import tempfile
        with tempfile.TemporaryDirectory(prefix="ct-python-crate-") as folder:
            crate = os.path.join(folder, "run")
            kwargs = dict(rate=["5%", "40%"], runs=10, jobs=3, seed=4, format="csv")
            report = clarvel_tamsel.tamsel_report(provenance=crate, **kwargs)
            self.assertEqual(report, clarvel_tamsel.tamsel_report(**kwargs))
            self.assertEqual(sorted(os.listdir(crate)), ["report.csv", "ro-crate-metadata.json"])
            with open(os.path.join(crate, "report.csv")) as kept:
                self.assertEqual(kept.read(), report)
            with open(os.path.join(crate, "ro-crate-metadata.json")) as metadata:
                graph = {entity["@id"]: entity for entity in json.load(metadata)["@graph"]}
            action = next(e for e in graph.values() if e["@type"] == "CreateAction")
            self.assertEqual(graph[action["instrument"]["@id"]]["name"], "clarvel_tamsel (Python)")
            self.assertEqual(action["description"],
                             "tamsel-cli --rate 5%,40% --dist bell --runs 10 --jobs 3 --seed 4 "
                             "--format csv --output report.csv")
            replay = subprocess.run([TOOLS["tamsel"], "replay", crate], capture_output=True,
                                    text=True)
            self.assertEqual(replay.returncode, 0, replay.stderr)
            self.assertTrue(replay.stdout.startswith("replay: every output is byte-identical"),
                            replay.stdout)
        with self.assertRaises(ValueError) as raised:
            clarvel_tamsel.clarvel_jobs(jobs=2, provenance="anywhere")
        self.assertEqual(str(raised.exception),
                         "provenance: not taken by clarvel_jobs(), whose table is no file; give "
                         "it to clarvel_report(), whose report and crate it writes into the "
                         "folder")


class RunningTest(unittest.TestCase):
    def test_the_gil_is_released_while_jobs_run(self):
        done = threading.Event()
        counted_while_running = 0

        def run():
            clarvel_tamsel.clarvel_report(jobs=300, seed=1, threads=1)
            done.set()

        worker = threading.Thread(target=run)
        worker.start()
        while not done.is_set():
            counted_while_running += 1
        worker.join()
        # With the GIL held for the whole run, this thread could not have counted meanwhile.
        self.assertGreater(counted_while_running, 10000)

    def test_ctrl_c_stops_the_run(self):
        code = (
            "import sys; sys.path.insert(0, %r)\n"
            "import clarvel_tamsel\n"
            "try:\n"
            "    print('running', flush=True)\n"
            "    clarvel_tamsel.clarvel_report(jobs=100000, turnover=0.02, seed=1, threads=2)\n"
            "except KeyboardInterrupt:\n"
            "    print('stopped', flush=True)\n" % os.environ["CT_PYTHON_MODULE_DIR"])
        child = subprocess.Popen(["/usr/bin/python3", "-c", code], stdout=subprocess.PIPE,
                                 text=True)
        try:
            self.assertEqual(child.stdout.readline(), "running\n")
            # The run is under way once its two workers have started beside the main thread.
            while len(os.listdir("/proc/%d/task" % child.pid)) < 3:
                self.assertIsNone(child.poll())
            child.send_signal(signal.SIGINT)
            out, _ = child.communicate(timeout=60)
            self.assertEqual(out, "stopped\n")
            self.assertEqual(child.returncode, 0)
        finally:
            if child.poll() is None:
                os.kill(child.pid, signal.SIGKILL)
                child.wait()


if __name__ == "__main__":
    unittest.main()
