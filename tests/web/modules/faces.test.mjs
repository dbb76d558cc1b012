// The faces a window loads: a face that is in is not reported, one that fails is, once, and so
// is one the page does not declare; the faces are looked for once the page's stylesheets,
// which declare them, are in.
import assert from "node:assert/strict";
import { test } from "node:test";

import { loadFaces, stylesheetsIn } from "../../../web/site/window/faces.js";

// A declared face whose load ends as `outcome` says: "loaded" or "error".
function face(family, outcome) {
  const declared = { family: `"${family}"`, style: "normal", weight: "400", status: "unloaded" };
  declared.load = async () => {
    declared.status = outcome;
    if (outcome !== "loaded") throw new Error("NetworkError");
    return declared;
  };
  return declared;
}

const wanted = (family) => ({ family, style: "normal", weight: 400 });

const cases = [
  ["a face that loads", [face("Gothic", "loaded")], [wanted("Gothic")], []],
  ["a face that fails", [face("Gothic", "error")], [wanted("Gothic")], ["Gothic"]],
  ["a face that fails for two texts, once", [face("Gothic", "error")],
   [wanted("Gothic"), wanted("Gothic")], ["Gothic"]],
  ["a face the page does not declare", [face("Gothic", "loaded")], [wanted("Serif")], ["Serif"]],
];

for (const [name, declared, faces, failed] of cases) {
  test(name, async () => {
    assert.deepEqual(await loadFaces(faces, declared), failed);
  });
}

// A page's <link> elements: `sheet` null while a stylesheet loads; load() or fail() ends it.
function link(media, loaded) {
  const listeners = {};
  return {
    media, sheet: loaded ? {} : null,
    addEventListener: (type, listener) => { listeners[type] = listener; },
    load() { this.sheet = {}; listeners.load?.(); },
    fail() { listeners.error?.(); },
  };
}
const documentOf = (links) => ({ querySelectorAll: () => links });

test("the stylesheets are awaited until each is in or has failed", async () => {
  const loading = link("", false);
  const failing = link("", false);
  let done = false;
  const waited = stylesheetsIn(documentOf([link("", true), loading, failing, link("print", false)]))
    .then(() => { done = true; });
  await new Promise((resolve) => setImmediate(resolve));  // every task queued so far has run
  assert.equal(done, false);
  loading.load();
  failing.fail();
  await waited;
  assert.equal(done, true);
});

test("stylesheets that are in are not waited for", async () => {
  await stylesheetsIn(documentOf([link("", true), link("print", false)]));
});
