// What the projector draws of a class's view: each run counted where it counts (not a removed
// run, not an organisation stopped at the period limit), equal values stacked, each group's
// mean and the tools' large run with their intervals, the predictions beside the results, and
// Tamsel's averages by measure, group and period with a gap where no run recalled anything.
import assert from "node:assert/strict";
import { test } from "node:test";

import { largeRunRows, listedRuns, meanRows, predictionRows, resultRows, runAverageRows,
         stackedRuns } from "../../../web/site/class/projector_figures.js";

const summary = (n, mean, ci95) => ({ n, mean, ci95, sd: 0, min: mean, max: mean });
const student = (id, group, nickname, prediction, value, extra = {}) => ({
  id, group, nickname, hidden: false, job: 0, seed: "1", prediction, submitted: true,
  removed: false, value, ...extra });

const view = {
  type: "class", version: 7, code: "K7QM-X3HP", state: "open", expires: 0,
  activity: { id: "clarvel-split", title: "", program: "clarvel", statistic: "", unit: "%",
              question: "?" },
  figure: null, command: null,
  groups: [
    { name: "Group A", settings: {}, joined: 3, submitted: 3, values: [20, 20],
      results: summary(2, 20, 4), predictions: summary(2, 30, 2),
      largeRun: { jobs: 1000, seed: 1, counted: 1000, mean: 38.9, ci95: 1, command: "",
                  figure: null } },
    { name: "Group B", settings: {}, joined: 2, submitted: 1, values: [30],
      results: summary(1, 30, null), predictions: summary(0, null, null), largeRun: null },
  ],
  students: [
    student(1, 0, "Ann", 25, 20),
    student(2, 1, "", 40, 30, { hidden: true }),
    student(3, 0, "Cy", 35, 20),
    student(4, 0, "Di", null, 50, { removed: true }),
    student(5, 1, "Ed", 10, null),
    student(6, 1, "Flo", null, null, { submitted: false }),
  ],
};

test("each run that counts, equal values stacked", () => {
  assert.deepEqual(stackedRuns(view), [
    { group: "Group A", value: 20, label: "Ann", level: 0 },
    { group: "Group B", value: 30, label: "", level: 0 },
    { group: "Group A", value: 20, label: "Cy", level: 1 },
  ]);
  // A students' view has no rows of students: its groups' values, without names.
  const open = { ...view, students: undefined };
  assert.deepEqual(resultRows(open), [
    { group: "Group A", value: 20, label: "" }, { group: "Group A", value: 20, label: "" },
    { group: "Group B", value: 30, label: "" }]);
});

test("each group's mean and the tools' large run with their intervals", () => {
  assert.deepEqual(meanRows(view), [
    { group: "Group A", mean: 20, low: 16, high: 24, n: 2 },
    { group: "Group B", mean: 30, low: 30, high: 30, n: 1 },
  ]);
  assert.deepEqual(largeRunRows(view), [{ group: "Group A", mean: 38.9, low: 37.9, high: 39.9,
                                          jobs: 1000 }]);
});

test("the predictions of the runs that count against their results", () => {
  assert.deepEqual(predictionRows(view), [
    { group: "Group A", prediction: 25, value: 20, label: "Ann" },
    { group: "Group B", prediction: 40, value: 30, label: "" },
    { group: "Group A", prediction: 35, value: 20, label: "Cy" },
  ]);
});

test("the runs listed as the projector lists them", () => {
  assert.deepEqual(listedRuns(view).map((run) => [run.name, run.group, run.value, run.removed]), [
    ["Ann", "Group A", 20, false], ["(hidden)", "Group B", 30, false], ["Cy", "Group A", 20, false],
    ["Di", "Group A", 50, true], ["Ed", "Group B", null, false]]);
});

test("Tamsel's averages by measure, group and period, a cell without runs left empty", () => {
  const cell = (group, period, M, runs) => ({ group, period, M, Pd: M === null ? null : 0.5,
                                              Var: M === null ? null : 1, runs });
  const tamsel = {
    ...view, figure: "run-averages",
    figureNames: { measures: ["M", "Pd", "Var"], observed: ["ingroup", "outgroup"] },
    groups: [{ ...view.groups[0], name: "The class",
               figure: { cells: [cell(1, 1, 4, 3), cell(2, 1, null, 0)] },
               largeRun: { ...view.groups[0].largeRun,
                           figure: { kind: "run-averages", groups: [{ cells: [cell(1, 1, 4.2, 1000)] }] } } }],
  };
  const rows = runAverageRows(tamsel);
  assert.deepEqual(rows.filter((row) => row.measure === "M"), [
    { measure: "M", observed: "ingroup", period: 1, value: 4, group: "The class", source: "the class" },
    { measure: "M", observed: "outgroup", period: 1, value: null, group: "The class",
      source: "the class" },
    { measure: "M", observed: "ingroup", period: 1, value: 4.2, group: "The class",
      source: "the tools" },
  ]);
  assert.equal(rows.length, 9);
  assert.deepEqual(runAverageRows(view), []);
});
