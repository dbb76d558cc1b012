// A program page's run address written from what the module names (the layout's "page"), the
// Share panel's sentence of what it reproduces, and the presenter view's sizes and rows.
import assert from "node:assert/strict";
import { test } from "node:test";

import { reproducedBy, runQuery } from "../../../web/site/window/page_address.js";
import { figureGrid, figureRows, presenterFontSize } from "../../../web/site/window/presenter.js";

// What the module's layout names for Clarvel's page (web/modules/page_address.h).
const page = {
  settings: [{ radioGroup: "OrgForm", field: "shape", names: ["pyramid", "rectangle"] },
             { radioGroup: "Discrimination", field: "bias", names: ["1%", "5%"] }],
  seed: "seed",
  pace: { field: "pace", standard: "own",
          paces: [{ name: "own", caption: "its own", milliseconds: 0 },
                  { name: "3s", caption: "3 s", milliseconds: 3000 }] },
  lesson: { actions: [], paceUnit: "period" },
};

const queries = [
  { name: "every setting and the seed", items: { OrgForm: 1, Discrimination: 0 }, seed: "7",
    pace: 0, search: "?seed=7", query: "?shape=rectangle&bias=1%25&seed=7" },
  { name: "a pace, the window's size kept", items: { OrgForm: 0, Discrimination: 1 }, seed: "",
    pace: 3000, search: "?size=100&shape=rectangle", query: "?shape=pyramid&bias=5%25&pace=3s&size=100" },
  { name: "the program's own pace left out, a seed no more", items: { OrgForm: 0, Discrimination: 1 },
    seed: "", pace: 0, search: "?pace=3s&seed=4", query: "?shape=pyramid&bias=5%25" },
];
for (const { name, items, seed, pace, search, query } of queries) {
  test(`run address: ${name}`, () => {
    assert.equal(runQuery(page, (group) => items[group] ?? -1, seed, pace, search), query);
  });
}

test("with a seed the address promises the same job, without one it does not", () => {
  const seeded = reproducedBy(page, "?shape=rectangle&bias=1%25&seed=7");
  assert.match(seeded, /shape rectangle, bias 1%/);
  assert.match(seeded, /seed 7/);
  assert.match(seeded, /same numbers/);
  const unseeded = reproducedBy(page, "?shape=rectangle&bias=1%25");
  assert.match(unseeded, /no seed/);
  assert.doesNotMatch(unseeded, /same numbers|same job/);
});

test("the presenter's text is 24 px at 1024 x 768 and grows with the screen", () => {
  assert.equal(presenterFontSize(1024, 768), 24);
  assert.equal(presenterFontSize(800, 600), 24);
  assert.equal(presenterFontSize(1920, 1080), 34);
});

test("the figures fill a grid of cells near 4:3", () => {
  assert.deepEqual(figureGrid(3, 1900, 1000), { columns: 2, rows: 2 });
  assert.deepEqual(figureGrid(5, 1000, 650), { columns: 3, rows: 2 });
  assert.deepEqual(figureGrid(1, 1000, 700), { columns: 1, rows: 1 });
});

test("a figure's rows leave out the places without a value", () => {
  const rows = figureRows({ title: "", kind: "periodLines", placesLabel: "Period",
                            places: ["1", "2", "3"], valueLabel: "M", low: 1, high: 7, note: "",
                            series: [{ label: "Ingroup", colour: "#008080",
                                       values: [2, null, 3], faint: false }] });
  assert.deepEqual(rows.map((row) => [row.at, row.value]), [[1, 2], [3, 3]]);
});
