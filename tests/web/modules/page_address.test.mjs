// What a program page's address asks for, and the line that refuses a size the page has no
// choice for, in the settings' words.
import assert from "node:assert/strict";
import { test } from "node:test";

import { addressSettings, refusedNote } from "../../../web/site/window/page_address.js";

const cases = [
  { name: "nothing", search: "", settings: { seed: "", size: null, sizeRefusal: "" } },
  { name: "a seed and a size", search: "?seed=7&size=100",
    settings: { seed: "7", size: "100", sizeRefusal: "" } },
  // The seed is the module's to refuse: the page passes it on as it is.
  { name: "a seed that is no number", search: "?seed=abc",
    settings: { seed: "abc", size: null, sizeRefusal: "" } },
  { name: "a size there is no choice for", search: "?size=200",
    settings: { seed: "", size: null,
                sizeRefusal: "size: '200' is not allowed; allowed: fit or 100" } },
  { name: "an empty size", search: "?size=",
    settings: { seed: "", size: null, sizeRefusal: "size: '' is not allowed; allowed: fit or 100" } },
];
for (const { name, search, settings } of cases) {
  test(`address: ${name}`, () => assert.deepEqual(addressSettings(search), settings));
}

test("a refused value is told with what the program did instead", () => {
  assert.equal(refusedNote("size: '200' is not allowed; allowed: fit or 100"),
               "size: '200' is not allowed; allowed: fit or 100. The program started without it.");
});
