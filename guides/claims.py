"""The guides' claims and how each is checked, shared by the guides' build step and the
claims' test.

A claim (claims.json) is a sentence of a guide that states a direction or a size, the
experiment that shows it (a model, lists of settings as the tools' files name them, jobs,
a seed, and whether each job is compared: Clarvel's with its twin at no bias, Tamsel2's
outgroup with its ingroup), and what must hold in the tools' JSON report of that experiment:
one interval below or above another. A side is a path into the report, whose object gives a
mean and the half-width of its 95 % interval (`ci95`), or a fact of the models
(model_facts.h), or a plain value; it holds when the intervals do not meet. A claim of size
("about as many women as men") is `within`: the left interval lies wholly inside the right
side widened by the check's `margin` on both ends, so a wide interval fails it as surely as
a mean far off.

A path is dot-separated; `name[2]` takes an item of a list by its place, `name[key=value]`
and `name[key=value,key=value]` the item whose fields have those values.
"""

import json
import re
import urllib.parse

PATH_STEP = re.compile(r"^([A-Za-z_][A-Za-z0-9_]*)(?:\[([^\]]+)\])?$")
PROGRAMS = {"clarvel": "clarvel-cli", "tamsel2": "tamsel-cli"}
# The model each program's settings and the page's fields belong to in the facts.
FACTS_OF = {"clarvel": "clarvel", "tamsel2": "perception"}


class ClaimError(Exception):
    """A claims file, a path or a report that cannot be read as a claim needs."""


def load(path):
    try:
        with open(path, encoding="utf-8") as file:
            return json.load(file)
    except (OSError, ValueError) as error:
        raise ClaimError(f"{path}: {error}") from error


def fact(facts, path):
    value = facts
    for step in path.split("."):
        if isinstance(value, list) and step.isdigit() and int(step) < len(value):
            value = value[int(step)]
        elif isinstance(value, dict) and step in value:
            value = value[step]
        else:
            raise ClaimError(f"the facts have no {path}")
    return value


def _selected(items, selector, where):
    if not isinstance(items, list):
        raise ClaimError(f"{where} is no list")
    if selector.isdigit():
        index = int(selector)
        if index >= len(items):
            raise ClaimError(f"{where} has no item {index}")
        return items[index]
    wanted = {}
    for pair in selector.split(","):
        key, _, value = pair.partition("=")
        wanted[key.strip()] = value.strip()
    for item in items:
        if all(str(item.get(key)) == value for key, value in wanted.items()):
            return item
    raise ClaimError(f"{where} has no item with {selector}")


def resolve(report, path):
    """The object a path names in a report."""
    value = report
    where = ""
    for step in path.split("."):
        match = PATH_STEP.match(step)
        if not match:
            raise ClaimError(f"'{path}': '{step}' is no step of a path")
        name, selector = match.groups()
        where = f"{where}.{name}" if where else name
        if not isinstance(value, dict) or name not in value:
            raise ClaimError(f"the report has no {where}")
        value = value[name]
        if selector is not None:
            value = _selected(value, selector, where)
            where = f"{where}[{selector}]"
    return value


def interval(side, report, facts):
    """(low, mean, high, what) of one side of a claim."""
    if "path" in side:
        summary = resolve(report, side["path"])
        if not isinstance(summary, dict) or "mean" not in summary or "ci95" not in summary:
            raise ClaimError(f"the report's {side['path']} gives no mean and ci95")
        mean, half = summary["mean"], summary["ci95"]
        if mean is None or half is None:
            raise ClaimError(f"the report's {side['path']} has no interval "
                             f"(mean {mean}, ci95 {half}): too few jobs")
        return mean - half, mean, mean + half, side["path"]
    if "fact" in side:
        value = fact(facts, side["fact"])
        return value, value, value, side["fact"]
    if "value" in side:
        return side["value"], side["value"], side["value"], str(side["value"])
    raise ClaimError(f"a side of a claim names no path, fact or value: {side}")


def evaluate(claim, report, facts):
    """(holds, explanation): whether the claim's left side lies wholly below (or above, or
    within a margin of) its right side in the report."""
    check = claim["check"]
    left = interval(check["left"], report, facts)
    right = interval(check["right"], report, facts)
    relation = check["relation"]
    if relation == "below":
        holds = left[2] < right[0]
    elif relation == "above":
        holds = left[0] > right[2]
    elif relation == "within":
        margin = check.get("margin")
        if isinstance(margin, bool) or not isinstance(margin, (int, float)) or margin <= 0:
            raise ClaimError(f"{claim['id']}: 'within' needs a margin above 0, not {margin!r}")
        holds = left[0] >= right[0] - margin and left[2] <= right[2] + margin
        relation = f"within {margin:g} of"
    else:
        raise ClaimError(f"{claim['id']}: relation '{relation}' is neither below, above nor "
                         "within")

    def shown(side):
        low, mean, high, what = side
        if low == high:
            return f"{what} = {mean:.4g}"
        return f"{what} = {mean:.4g}, 95 % interval [{low:.4g}, {high:.4g}]"

    return holds, f"{shown(left)} {'is' if holds else 'is not'} wholly {relation} {shown(right)}"


def experiment_of(claims_file, claim):
    name = claim["experiment"]
    experiments = claims_file["experiments"]
    if name not in experiments:
        raise ClaimError(f"{claim['id']}: no experiment '{name}'")
    return experiments[name]


def page_fields(experiment, facts):
    """The experiment page's fields of an experiment, in the page's own order: the model, its
    settings, jobs, seed, and the comparison."""
    settings = fact(facts, f"{FACTS_OF[experiment['model']]}.settings")
    fields = [("model", experiment["model"])]
    for field in settings:
        if field in experiment["settings"]:
            fields.append((field, experiment["settings"][field]))
    unknown = set(experiment["settings"]) - set(settings)
    if unknown:
        raise ClaimError(f"an experiment names settings the model has not: {sorted(unknown)}")
    fields += [("jobs", str(experiment["jobs"])), ("seed", str(experiment["seed"]))]
    if experiment.get("compare"):
        fields.append(("compare", "1"))
    return fields


def address(experiment, facts):
    """The experiment page's address that runs the experiment, lists kept readable."""
    return "experiment.html?" + "&".join(
        f"{key}={urllib.parse.quote(value, safe=',-_.!~*()')}"
        for key, value in page_fields(experiment, facts))


def command(experiment, facts):
    """The tool's command line (after the tool) that writes the experiment's JSON report."""
    model = FACTS_OF[experiment["model"]]
    arguments = []
    for key, value in page_fields(experiment, facts)[1:]:
        if key == "compare":
            arguments.append("--compare")
            continue
        table = fact(facts, f"{model}.settings").get(key) or fact(facts, f"job_set.{key}")
        arguments += [table["option"], value]
    return arguments + ["--format", "json"]


NUMBER = re.compile(r"(?<![\w.])\d+(?:\.\d+)?%?")


def numbers_in(text):
    return NUMBER.findall(text)


def unchecked_numbers(claim, experiment):
    """The numbers of a claim's sentence that are neither among its experiment's settings nor
    the levels, periods or groups its check selects (its facts come in as placeholders)."""
    given = {"jobs": str(experiment["jobs"]), "seed": str(experiment["seed"])}
    values = set(given.values())
    for text in experiment["settings"].values():
        values.update(item.strip() for item in text.split(","))
    for side in claim["check"].values():
        if isinstance(side, dict) and "path" in side:
            values.update(re.findall(r"=(\d+)", side["path"]))
    if "margin" in claim["check"]:
        values.add(f"{claim['check']['margin']:g}")
    text = re.sub(r"\{\{.*?\}\}", "", claim["text"])
    return [number for number in numbers_in(text) if number not in values]
