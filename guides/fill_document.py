#!/usr/bin/python3
"""Fills a guide's or a model description's source with the models' own numbers and the
guides' claims, and refuses a source that types a number of its own.

In the source, {{a.b.c}} becomes the fact at that path of the models' facts (model_facts.h),
{{a.b.c|N}} the same with N decimals; {{claims:GUIDE:SECTION}} the claims of that guide's
section (claims.json), each with the experiment that shows it and, folded away, the tool's
command line; {{claim:ID}} one claim's sentence within a text (a lesson's expected answer),
with a link to its experiment; {{question:N}} the N-th of the questions for a class of the
guide --questions names (a lesson's answers, so that each question is written once);
{{table:NAME}} one of the tables below; {{site:PAGE}} a page of the site's address. A number written in the source itself (outside a placeholder, a tag
or a comment) must be the name of a setting's value ("5%") or be listed in the source's
`<!-- numbers: ... -->` comment, which says why; anything else is refused, so that no number
of the models is typed twice.

--format html writes HTML (the guides), markdown Markdown (the descriptions in docs/).
--links-base is put before the experiment page's and the program pages' addresses (the
published site's address, for documents read outside it).
"""

import argparse
import html
import os
import re
import sys

sys.dont_write_bytecode = True  # no __pycache__ beside the sources
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from claims import (PROGRAMS, ClaimError, address, command, experiment_of, fact,  # noqa: E402
                    load, numbers_in, unchecked_numbers)

PLACEHOLDER = re.compile(r"\{\{([^{}]+)\}\}")
NUMBERS_NOTE = re.compile(r"<!--\s*numbers:(.*?)-->", re.S)
TAG_OR_COMMENT = re.compile(r"<!--.*?-->|<[^>]*>", re.S)
MARKDOWN_CODE = re.compile(r"`[^`]*`")


def number_text(value, decimals=None):
    if isinstance(value, bool) or not isinstance(value, (int, float)):
        return str(value)
    if decimals is not None:
        return f"{value:.{decimals}f}"
    if float(value).is_integer():
        return str(int(value))
    return repr(float(value))


QUESTIONS = re.compile(r'<ol class="questions">(.*?)</ol>', re.S)
QUESTION = re.compile(r"<li>(.*?)</li>", re.S)


def questions_of(guide_source):
    """The questions for a class of a guide's source, in order, as the guide writes them."""
    with open(guide_source, encoding="utf-8") as guide:
        found = QUESTIONS.search(guide.read())
    if not found:
        raise ClaimError(f"{guide_source} holds no questions for a class")
    return [" ".join(item.split()) for item in QUESTION.findall(found.group(1))]


class Document:
    def __init__(self, facts, claims_file, form, links_base, questions=None):
        self.facts = facts
        self.claims_file = claims_file
        self.form = form
        self.links_base = links_base
        self.questions = questions or []

    def escape(self, text):
        return html.escape(text, quote=False) if self.form == "html" else text

    def fill_text(self, text):
        """Facts only: for the claims' own sentences."""
        def one(match):
            path, _, decimals = match.group(1).strip().partition("|")
            return number_text(fact(self.facts, path), int(decimals) if decimals else None)
        return PLACEHOLDER.sub(one, text)

    def claim(self, claim):
        experiment = experiment_of(self.claims_file, claim)
        wrong = unchecked_numbers(claim, experiment)
        if wrong:
            raise ClaimError(f"claim {claim['id']} types {wrong}, which its experiment's "
                             "settings do not hold: use a placeholder")
        text = self.fill_text(claim["text"])
        link = self.links_base + address(experiment, self.facts)
        tool = PROGRAMS[experiment["model"]]
        line = f"{tool} {' '.join(command(experiment, self.facts))}"
        what = f"{experiment['jobs']} jobs a combination, seed {experiment['seed']}"
        watch = claim.get("watch")
        watch_link = f"{self.links_base}{watch}.html?seed={experiment['seed']}" if watch else None
        if self.form == "markdown":
            more = f"; [one job in the window]({watch_link})" if watch else ""
            return (f"- {text} ([the experiment]({link}), {what}{more}; "
                    f"`{line}`)\n")
        more = (f' or <a href="{html.escape(watch_link)}">watch one job of seed '
                f'{experiment["seed"]} in the window</a>') if watch else ""
        return (f'<li id="claim-{claim["id"]}"><p>{self.escape(text)}</p>\n'
                f'<p class="claim-links"><a href="{html.escape(link)}">Run the experiment that '
                f'shows it</a> ({what}){more}.</p>\n'
                f'<details class="claim-command"><summary>The same on the command line'
                f'</summary><code>{html.escape(line)}</code></details></li>\n')

    def quoted_claim(self, claim_id):
        """One claim's sentence in a text, with a link to the experiment that shows it."""
        chosen = [claim for claim in self.claims_file["claims"] if claim["id"] == claim_id]
        if not chosen:
            raise ClaimError(f"no claim {claim_id}")
        claim = chosen[0]
        experiment = experiment_of(self.claims_file, claim)
        wrong = unchecked_numbers(claim, experiment)
        if wrong:
            raise ClaimError(f"claim {claim_id} types {wrong}, which its experiment's "
                             "settings do not hold: use a placeholder")
        text = self.fill_text(claim["text"])
        link = self.links_base + address(experiment, self.facts)
        if self.form == "markdown":
            return f"{text} ([the experiment]({link}))"
        return (f'<span class="claim">{self.escape(text)}</span> '
                f'(<a href="{html.escape(link)}">the experiment</a>)')

    def claims(self, guide, section):
        chosen = [claim for claim in self.claims_file["claims"]
                  if claim["guide"] == guide and claim["section"] == section]
        if not chosen:
            raise ClaimError(f"no claim of guide {guide}, section {section}")
        items = "".join(self.claim(claim) for claim in chosen)
        return items if self.form == "markdown" else f'<ul class="claims">\n{items}</ul>\n'

    def table(self, rows, head):
        if self.form == "markdown":
            lines = ["| " + " | ".join(head) + " |", "|" + "---|" * len(head)]
            lines += ["| " + " | ".join(row) + " |" for row in rows]
            return "\n".join(lines) + "\n"
        cells = "".join(f'<th scope="col">{self.escape(cell)}</th>' for cell in head)
        body = "".join("<tr>" + f'<th scope="row">{self.escape(row[0])}</th>' +
                       "".join(f"<td>{self.escape(cell)}</td>" for cell in row[1:]) + "</tr>\n"
                       for row in rows)
        return f"<table>\n<thead><tr>{cells}</tr></thead>\n<tbody>\n{body}</tbody>\n</table>\n"

    def named_table(self, name):
        if name == "level-sizes":
            shapes = fact(self.facts, "clarvel.shapes")
            levels = range(fact(self.facts, "clarvel.levels"), 0, -1)
            rows = [[f"Level {level}"] + [number_text(shape["sizes"][str(level)])
                                          for shape in shapes.values()] for level in levels]
            return self.table(rows, ["Level"] + [shape["caption"] for shape in shapes.values()])
        if name == "distributions":
            # A column a distribution, so that the table stays narrow enough for a phone.
            distributions = fact(self.facts, "perception.distributions")
            categories = range(1, fact(self.facts, "perception.categories") + 1)
            rows = [[str(c)] + [number_text(d["shares"][str(c)]) for d in distributions.values()]
                    for c in categories]
            rows.append(["Mean (M)"] + [number_text(d["M"], 2) for d in distributions.values()])
            rows.append(["Variance (Var)"] + [number_text(d["Var"], 2)
                                              for d in distributions.values()])
            return self.table(rows, ["Category"] + list(distributions))
        if name == "rates":
            rates = fact(self.facts, "perception.rates")
            rows = [[name, number_text(rate["outgroup"]), number_text(rate["ingroup"])]
                    for name, rate in rates.items()]
            return self.table(rows, ["Outgroup rate", "Outgroup members a period",
                                     "Ingroup members a period"])
        raise ClaimError(f"no table named {name}")

    def fill(self, source):
        def one(match):
            inside = match.group(1).strip()
            if inside.startswith("claims:"):
                _, guide, section = inside.split(":")
                return self.claims(guide, section)
            if inside.startswith("claim:"):
                return self.quoted_claim(inside.split(":", 1)[1])
            if inside.startswith("question:"):
                number = inside.split(":", 1)[1]
                if not number.isdigit() or not 1 <= int(number) <= len(self.questions):
                    raise ClaimError(f"no question {number} among the guide's "
                                     f"{len(self.questions)} (--questions names the guide)")
                return self.fill_text(self.questions[int(number) - 1])
            if inside.startswith("site:"):
                return html.escape(self.links_base + inside.split(":", 1)[1])
            if inside.startswith("table:"):
                return self.named_table(inside.split(":", 1)[1])
            path, _, decimals = inside.partition("|")
            return self.escape(number_text(fact(self.facts, path),
                                           int(decimals) if decimals else None))
        return PLACEHOLDER.sub(one, source)

    def typed_numbers(self, source):
        """The numbers the source writes itself that it may not."""
        declared = set()
        for note in NUMBERS_NOTE.findall(source):
            declared.update(re.findall(r"(?<![\w.])\d+(?:\.\d+)?%?", note))
        names = set(fact(self.facts, "clarvel.bias")) | set(fact(self.facts, "perception.rates"))
        text = PLACEHOLDER.sub(" ", source)
        text = TAG_OR_COMMENT.sub(" ", text)
        if self.form == "markdown":
            text = MARKDOWN_CODE.sub(" ", text)
        return sorted({number for number in numbers_in(text)
                       if number not in names and number not in declared})


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--facts", required=True)
    parser.add_argument("--claims", required=True)
    parser.add_argument("--source", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--format", choices=["html", "markdown"], default="html")
    parser.add_argument("--links-base", default="")
    parser.add_argument("--questions", help="the source of the guide whose questions "
                        "{{question:N}} names")
    args = parser.parse_args()
    try:
        questions = questions_of(args.questions) if args.questions else []
        document = Document(load(args.facts), load(args.claims), args.format, args.links_base,
                            questions)
        with open(args.source, encoding="utf-8") as source_file:
            source = source_file.read()
        typed = document.typed_numbers(source)
        if typed:
            raise ClaimError(f"{args.source} types the numbers {', '.join(typed)} itself: take "
                             "them from the facts ({{...}}), or list them in its "
                             "<!-- numbers: --> comment with the reason")
        text = document.fill(source)
        text = NUMBERS_NOTE.sub("", text)
        with open(args.out + ".part", "w", encoding="utf-8") as out:
            out.write(text)
        os.replace(args.out + ".part", args.out)
    except (ClaimError, OSError, ValueError) as error:
        print(f"fill_document: {error}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
