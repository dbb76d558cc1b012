// What a browser keeps of its classes: the teacher's key and the student's token by the
// class's code, apart, forgotten on request, and nothing from a store that holds no JSON.
import assert from "node:assert/strict";
import { test } from "node:test";

import { KeptSecrets } from "../../../web/site/class/kept_secrets.js";

function store() {
  const items = new Map();
  return { getItem: (name) => items.get(name) ?? null,
           setItem: (name, value) => items.set(name, value), items };
}

test("keys and tokens are kept by code, apart, and forgotten", () => {
  const held = store();
  const kept = new KeptSecrets(held);
  kept.keep("teacher", "K7QMX3HP", "key-a");
  kept.keep("teacher", "AAAABBBB", "key-b");
  kept.keep("student", "K7QMX3HP", "token-a");
  assert.equal(kept.get("teacher", "K7QMX3HP"), "key-a");
  assert.equal(kept.get("student", "K7QMX3HP"), "token-a");
  assert.equal(kept.get("student", "AAAABBBB"), null);
  kept.forget("teacher", "K7QMX3HP");
  assert.deepEqual(kept.all("teacher"), { AAAABBBB: "key-b" });
  assert.equal(new KeptSecrets(held).get("student", "K7QMX3HP"), "token-a");
});

test("a store holding something else gives nothing", () => {
  const held = store();
  held.setItem("clarvel-tamsel-class-keys", "{not json");
  assert.deepEqual(new KeptSecrets(held).all("teacher"), {});
});
