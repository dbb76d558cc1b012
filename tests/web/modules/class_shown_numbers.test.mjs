// The class's numbers as its pages show them: a share to a tenth of a per cent, a measure to
// three decimals, a mean with its 95 % interval and its count, none where there is none.
import assert from "node:assert/strict";
import { test } from "node:test";

import { shownMean, shownValue } from "../../../web/site/class/shown_numbers.js";

test("a value in its unit", () => {
  const cases = [
    { value: 24.86, unit: "%", shown: "24.9 %" },
    { value: 0, unit: "%", shown: "0.0 %" },
    { value: -0.4123, unit: "", shown: "-0.412" },
    { value: null, unit: "%", shown: "–" },
    { value: Number.NaN, unit: "", shown: "–" },
  ];
  for (const { value, unit, shown } of cases) assert.equal(shownValue(value, unit), shown);
});

test("a mean with its interval and count", () => {
  const cases = [
    { summary: { n: 0, mean: null, ci95: null }, shown: "no runs yet" },
    { summary: { n: 1, mean: 30, ci95: null }, shown: "30.0 % (1 run)" },
    { summary: { n: 12, mean: 24.84, ci95: 2.04 }, shown: "24.8 % ± 2.0 (95 % interval, 12 runs)" },
  ];
  for (const { summary, shown } of cases) assert.equal(shownMean(summary, "%"), shown);
  assert.equal(shownMean({ n: 20, mean: -0.5904, ci95: 0.0031 }, "", "jobs"),
               "-0.590 ± 0.003 (95 % interval, 20 jobs)");
});
