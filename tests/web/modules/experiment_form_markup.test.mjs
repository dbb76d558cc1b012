// The experiment page's form as the page holds it: each model's fields at its plan's values,
// the first model chosen and shown, texts escaped.
import assert from "node:assert/strict";
import { test } from "node:test";

import { commandText, escaped, formMarkup } from "../../../web/site/experiment/form_markup.js";

const setting = (field, label, list) => ({ field, label, list, allowed: `${label} allowed`,
                                           option: `--${field}`, what: "", standard: "" });
const model = (name, title) => ({
  model: name, title, program: `${name}-cli`, settings: [setting("shape", "Shapes", true)],
  jobs: setting("jobs", "Jobs", false), compare: { option: "--compare", what: "a & b" },
  precision: { field: "precision", label: "Precision", allowed: "h > 0" },
  statistic: { field: "statistic", label: "Statistic", allowed: "a name" } });
const description = {
  models: [model("one", "One <first>"), model("two", "Two")],
  seed: { field: "seed", label: "Seed", standard: "from the clock", allowed: "a number" },
};
const plan = (name, values) => ({ model: name, texts: { shape: "pyramid" }, jobs: 100,
                                  compare: false, precision: null, statistic: null, seed: null,
                                  command: `${name}-cli --jobs 100`, ...values });

test("the first model is chosen and shown, the others hidden", () => {
  const { choice, settings } = formMarkup(description, [plan("one"), plan("two")]);
  assert.equal(choice, '<label><input type="radio" name="model" value="one" checked> ' +
               "One &lt;first&gt;</label>" +
               '<label><input type="radio" name="model" value="two"> Two</label>');
  assert.match(settings, /^<fieldset id="one-settings" data-model="one"><legend>/);
  assert.match(settings, /<fieldset id="two-settings" data-model="two" hidden>/);
});

test("a model's fields stand at its plan's values, each with what it allows", () => {
  const { settings } = formMarkup(description, [
    plan("one", { compare: true, precision: "0.03", statistic: "women_share:8" }),
    plan("two", { jobs: 20 })]);
  const one = settings.slice(0, settings.indexOf("</fieldset>"));
  assert.equal(one, '<fieldset id="one-settings" data-model="one"><legend>One &lt;first&gt;' +
    '</legend><label>Shapes <input name="shape" size="20" aria-describedby="one-shape-help" ' +
    'value="pyramid"></label> <span id="one-shape-help" class="help">Shapes allowed</span><br>' +
    '<label>Jobs <input name="jobs" size="10" aria-describedby="one-jobs-help" ' +
    'inputmode="numeric" value="100"></label> <span id="one-jobs-help" class="help">Jobs ' +
    'allowed</span><br><label><input type="checkbox" name="compare" checked> Compare: a &amp; b' +
    '</label><br><label>Precision <input name="precision" size="14" ' +
    'aria-describedby="one-precision-help" value="0.03"></label> <span ' +
    'id="one-precision-help" class="help">h &gt; 0</span> <label>Statistic <input ' +
    'name="statistic" size="14" aria-describedby="one-statistic-help" ' +
    'value="women_share:8"></label> <span id="one-statistic-help" class="help">a name</span> ');
  assert.match(settings, /<input name="jobs" size="10" aria-describedby="two-jobs-help" inputmode="numeric" value="20">/);
});

test("the seed stands empty unless a plan gives one, the first model's last", () => {
  const seedOf = (standards) => /value="([^"]*)"/.exec(formMarkup(description, standards).seed);
  assert.equal(seedOf([plan("one"), plan("two")]), null);
  assert.equal(seedOf([plan("one"), plan("two", { seed: "9" })])[1], "9");
  assert.equal(seedOf([plan("one", { seed: "5" }), plan("two", { seed: "9" })])[1], "5");
  assert.match(formMarkup(description, [plan("one"), plan("two")]).seed,
               /^<label>Seed <input name="seed" id="seed" size="22" inputmode="numeric" placeholder="from the clock" title="a number"><\/label> $/);
});

test("markup escapes what it writes", () => {
  assert.equal(escaped(`a < b & "c" > d`), "a &lt; b &amp; &quot;c&quot; &gt; d");
  assert.equal(commandText(plan("one")), "one-cli --jobs 100 --format csv");
});
