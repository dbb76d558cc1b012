// What the experiment page's plots show of the service's figures: the service's titles and
// axes, the data tables' rows, and a note where there is nothing to draw.
import assert from "node:assert/strict";
import { test } from "node:test";

import { contentOf } from "../../../web/site/experiment/figures.js";
import { offsets } from "../../../web/site/experiment/plot_marks.js";
import { shown } from "../../../web/site/experiment/plots.js";

const point = (label, x, mean, ci95, n) => ({ label, x, mean, ci95, n });
// A figure with the words the service gives it.
const byLevel = { title: "Women's share at the end of a job, by level", x_label: "Level",
                  y_label: "Women's share", x_name: "Level", facet_name: "" };
const periods = { name: "periods", title: "Periods a job took", x_label: "Periods",
                  y_label: "Jobs", x_name: "Periods", facet_name: "" };

test("means by level with their intervals, and a row for each in the table", () => {
  const content = contentOf({ name: "women-share", ...byLevel, means: [
    point("pyramid", 2, 0.4, 0.05, 10), point("pyramid", 1, 0.5, 0.04, 10),
    point("rectangle", 1, 0.45, null, 1)] });
  assert.equal(content.kind, "means");
  assert.equal(content.title, "Women's share at the end of a job, by level");
  assert.deepEqual(content.labels, ["pyramid", "rectangle"]);
  assert.deepEqual(content.xTicks, [1, 2]);
  assert.deepEqual(content.xDomain, [0.5, 2.5]);
  assert.deepEqual(content.table.columns, ["Combination", "Level", "Mean", "± 95 % CI", "Jobs"]);
  assert.deepEqual(content.table.rows[2], ["rectangle", 1, 0.45, null, 1]);
  assert.equal(content.note, "");
});

test("the precision's half-widths against the jobs run, on a free axis", () => {
  const content = contentOf({ name: "precision", title: "Half-width", x_label: "Jobs run",
                              y_label: "Half-width", x_name: "Jobs", facet_name: "",
                              target: 0.03, means: [point("a", 50, 0.1, null, 50)] });
  assert.equal(content.xTicks, undefined);
  assert.equal(content.target, 0.03);
  assert.deepEqual(content.table.rows, [["a", 50, 0.1]]);
});

test("nothing to draw yet, or nothing a report holds, is said", () => {
  assert.equal(contentOf({ name: "mean-score", ...byLevel,
                           means: [point("a", 1, null, null, 0)] }).note,
               "No job has finished yet.");
  assert.deepEqual(contentOf({ ...periods, histogram: [] }),
                   { title: "Periods a job took", note: "No job has finished yet." });
  assert.equal(contentOf({ ...periods, unavailable: true, note: "A report holds ..." }).note,
               "A report holds ...");
});

test("a histogram's bars, each a row", () => {
  const content = contentOf({ ...periods, histogram: [
    { label: "a", from: 10, below: 20, count: 3 }] });
  assert.equal(content.kind, "histogram");
  assert.deepEqual(content.table.columns, ["Combination", "Periods (from, below)", "Jobs"]);
  assert.deepEqual(content.table.rows, [["a", "10 to 20", 3]]);
});

test("facets by group, named in the data table as the service names them", () => {
  const content = contentOf({ name: "M", title: "M by period", x_label: "Period", y_label: "M",
                              x_name: "Period", facet_name: "Group",
                              means: [{ ...point("a", 1, 4, 0.1, 3), facet: "ingroup" }] });
  assert.deepEqual(content.table.columns,
                   ["Combination", "Group", "Period", "Mean", "± 95 % CI", "Jobs"]);
  assert.deepEqual(content.facets, ["ingroup"]);
});

test("numbers to four significant digits, series side by side", () => {
  assert.equal(shown(0.123456), "0.1235");
  assert.equal(shown(null), "–");
  assert.deepEqual([...offsets(["a", "b", "c"], 0.3)], [["a", -0.15], ["b", 0], ["c", 0.15]]);
  assert.deepEqual([...offsets(["a"], 0.3)], [["a", 0]]);
});
