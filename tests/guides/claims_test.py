#!/usr/bin/python3
"""The claims' check on a small report in the tools' JSON form, one case a row: an interval
wholly below or above another holds, intervals that meet do not, a fact or a value is a
point, an interval within a margin of a value holds only wholly inside it, and a report
without the interval or the item a claim names is an error, not a pass.
Then the experiment's address and command line as the experiment page and the tools take
them, and the numbers a claim may type."""

import os
import sys

sys.dont_write_bytecode = True
here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "..", "guides"))
from claims import ClaimError, address, command, evaluate, load, unchecked_numbers  # noqa: E402

REPORT = load(os.path.join(here, "fixtures", "clarvel_report.json"))
TAMSEL2 = load(os.path.join(here, "fixtures", "tamsel2_report.json"))
FACTS = {"clarvel": {"woman_chance": 0.5,
                     "settings": {"shape": {"option": "--shape"}, "bias": {"option": "--bias"},
                                  "turnover": {"option": "--turnover"}}},
         "job_set": {"seed": {"option": "--seed"}, "jobs": {"option": "--jobs"}}}
TOP = {"path": "results[0].levels[level=8].women_share"}
BOTTOM = {"path": "results[0].levels[level=1].women_share"}

# name, left, relation, right, holds (None: an error)
CASES = [
    ("top below bottom", TOP, "below", BOTTOM, True),
    ("bottom not below top", BOTTOM, "below", TOP, False),
    ("bottom above top", BOTTOM, "above", TOP, True),
    ("bottom above a fact", BOTTOM, "above", {"fact": "clarvel.woman_chance"}, True),
    ("an interval that meets the fact", {"path": "results[0].levels[level=8].women_share"},
     "above", {"value": 0.22}, False),
    ("a paired difference below zero",
     {"path": "results[0].compared_with_no_bias.levels[level=8].women_share"}, "below",
     {"value": 0}, True),
    ("an item by its place", {"path": "results[0].levels[1].women_share"}, "below", BOTTOM,
     True),
    ("too few jobs for an interval", {"path": "results[0].levels[level=8].mean_score"},
     "above", {"value": 0}, None),
    ("a level the report has not", {"path": "results[0].levels[level=9].women_share"},
     "below", BOTTOM, None),
    ("a report without intervals", {"path": "results[0].settings"}, "below", BOTTOM, None),
    ("a fact the models have not", TOP, "below", {"fact": "clarvel.nothing"}, None),
    ("another relation", TOP, "beside", BOTTOM, None),
]

# The perception model's report: cells by group and period, the groups compared within jobs.
TAMSEL2_CASES = [
    ("a cell by group and period", {"path": "results[0].cells[group=2,period=5].Pd"}, "above",
     {"path": "results[0].cells[group=2,period=1].Pd"}, True),
    ("the outgroup less the ingroup below zero",
     {"path": "results[0].outgroup_less_ingroup.periods[period=5].Pd"}, "below", {"value": 0},
     True),
    ("a difference whose interval holds zero",
     {"path": "results[0].outgroup_less_ingroup.periods[period=5].M"}, "below", {"value": 0},
     False),
    ("a period the comparison has not",
     {"path": "results[0].outgroup_less_ingroup.periods[period=6].Pd"}, "below", {"value": 0},
     None),
]

# Claims of size: name, left, right, margin, holds (None: an error). The bottom level's share
# is 0.58 with the interval [0.57, 0.59]; the top level's 0.26 with [0.21, 0.31].
WITHIN_CASES = [
    ("an interval inside the margin", BOTTOM, {"value": 0.55}, 0.05, True),
    ("an interval reaching past the margin", BOTTOM, {"value": 0.56}, 0.02, False),
    ("an interval just inside at both ends", BOTTOM, {"value": 0.58}, 0.01, True),
    ("a mean on the value with a wide interval", TOP, {"value": 0.26}, 0.03, False),
    ("a fact widened by the margin", BOTTOM, {"fact": "clarvel.woman_chance"}, 0.1, True),
    ("a fact too far off", BOTTOM, {"fact": "clarvel.woman_chance"}, 0.05, False),
    ("no margin", BOTTOM, {"value": 0.58}, None, None),
    ("a margin of zero", BOTTOM, {"value": 0.58}, 0, None),
    ("a margin that is no number", BOTTOM, {"value": 0.58}, "0.1", None),
]

EXPERIMENT = {"model": "clarvel", "settings": {"bias": "1%,5%", "shape": "pyramid",
                                               "turnover": "0.15"},
              "jobs": 200, "seed": 7, "compare": True}


def main():
    passed = failed = 0

    def check(condition, what):
        nonlocal passed, failed
        if condition:
            passed += 1
        else:
            failed += 1
            print(f"FAIL: {what}")

    for report, (name, left, relation, right, holds) in (
            [(REPORT, case) for case in CASES] + [(TAMSEL2, case) for case in TAMSEL2_CASES]):
        claim = {"id": name, "check": {"left": left, "relation": relation, "right": right}}
        try:
            got, why = evaluate(claim, report, FACTS)
        except ClaimError as error:
            check(holds is None, f"{name}: refused ({error}), expected {holds}")
            continue
        check(got == holds, f"{name}: {got} ({why}), expected {holds}")

    for name, left, right, margin, holds in WITHIN_CASES:
        claim = {"id": name, "check": {"left": left, "relation": "within", "right": right}}
        if margin is not None:
            claim["check"]["margin"] = margin
        try:
            got, why = evaluate(claim, REPORT, FACTS)
        except ClaimError as error:
            check(holds is None, f"{name}: refused ({error}), expected {holds}")
            continue
        check(got == holds, f"{name}: {got} ({why}), expected {holds}")

    check(address(EXPERIMENT, FACTS) == "experiment.html?model=clarvel&shape=pyramid"
          "&bias=1%25,5%25&turnover=0.15&jobs=200&seed=7&compare=1",
          f"the page's address: {address(EXPERIMENT, FACTS)}")
    check(command(EXPERIMENT, FACTS) == ["--shape", "pyramid", "--bias", "1%,5%", "--turnover",
                                         "0.15", "--jobs", "200", "--seed", "7", "--compare",
                                         "--format", "json"],
          f"the tool's arguments: {command(EXPERIMENT, FACTS)}")
    claim = {"text": "With the 5% bias at 0.15, level 8 of {{clarvel.slots}} falls by 0.3",
             "check": {"left": TOP, "relation": "below", "right": BOTTOM}}
    check(unchecked_numbers(claim, EXPERIMENT) == ["0.3"],
          f"a claim's own numbers: {unchecked_numbers(claim, EXPERIMENT)}")
    claim = {"text": "Level 1 ends within 0.01 of half, not 0.02",
             "check": {"left": BOTTOM, "relation": "within", "right": {"value": 0.5},
                       "margin": 0.01}}
    check(unchecked_numbers(claim, EXPERIMENT) == ["0.02"],
          f"a claim may type its margin: {unchecked_numbers(claim, EXPERIMENT)}")
    print(f"{passed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
