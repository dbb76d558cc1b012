// Which page of the offline file its address shows, and the bytes of what it holds.
import assert from "node:assert/strict";
import { test } from "node:test";

import { bytesOf, shownPage } from "../../../web/site/offline/offline_pages.js";

const titles = { clarvel: "Clarvel", tamsel2: "Tamsel2", tamsel1: "Tamsel1" };
const cases = [
  { hash: "#clarvel", page: "clarvel" },
  { hash: "#tamsel1", page: "tamsel1" },
  { hash: "", page: "index" },
  { hash: "#index", page: "index" },
  { hash: "#toString", page: "index" },  // a name every object has is no program
  { hash: "#Clarvel", page: "index" },
];
for (const { hash, page } of cases) {
  test(`offline file at '${hash}' shows ${page}`, () => assert.equal(shownPage(titles, hash), page));
}

test("base64 to bytes, every byte value kept", () => {
  const all = Uint8Array.from({ length: 256 }, (_, i) => i);
  assert.deepEqual(bytesOf(Buffer.from(all).toString("base64")), all);
});
