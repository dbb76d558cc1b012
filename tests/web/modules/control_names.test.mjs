// Which text names a counter or the speed bar: the nearest Label or StaticText just left of it
// on its rows or just above it on its columns, in its own parent, within reach.
import assert from "node:assert/strict";
import { test } from "node:test";

import { labelOf } from "../../../web/site/window/control_names.js";

const control = (kind, name, left, top, width, height, caption = "", parent = "") =>
  ({ kind, name, left, top, width, height, caption, parent });

const edit = control("Edit", "Edit1", 100, 50, 40, 20);
const cases = [
  { name: "the label left of it", texts: [control("Label", "Left", 40, 52, 55, 13, "Period")],
    label: "Left" },
  { name: "the label above it", texts: [control("Label", "Above", 100, 30, 40, 13, "Runs")],
    label: "Above" },
  { name: "the nearer of two", label: "Near",
    texts: [control("Label", "Far", 10, 52, 55, 13, "Far"),
            control("Label", "Near", 60, 52, 35, 13, "Near")] },
  { name: "none beyond reach", texts: [control("Label", "Away", 0, 52, 40, 13, "Away")],
    label: null },
  { name: "none without a caption", texts: [control("Label", "Empty", 40, 52, 55, 13)],
    label: null },
  { name: "none in another parent", label: null,
    texts: [control("Label", "Inside", 40, 52, 55, 13, "Inside", "Panel1")] },
  { name: "none that is no text", texts: [control("Button", "Button", 40, 52, 55, 13, "Go")],
    label: null },
];
for (const { name, texts, label } of cases) {
  test(`label of a counter: ${name}`, () => {
    const found = labelOf([...texts, edit], edit);
    assert.equal(found ? found.name : null, label);
  });
}
