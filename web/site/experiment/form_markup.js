// The experiment page's form as markup, from the models' descriptions and their standard plans
// (each setting's field with its label and what it allows, the jobs, the comparison, the
// precision aimed at, the seed beside Run), each model's fields at its plan's values and the
// first model's shown. Written into the page when the site is built (web/tools/
// experiment_page.mjs), so that the form stands at the first paint; the page's script makes
// the same markup where the page holds none. Texts alone: no element is made here.

// The page's own keys of an address beside the settings' fields.
export const kModelKey = "model";
export const kCompareKey = "compare";

/** @param {string} text */
export function escaped(text) {
  return text.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;")
    .replace(/"/g, "&quot;");
}

/**
 * An element's start tag, its attributes in the order given; a true attribute stands alone,
 * a false or null one is left out.
 * @param {string} name
 * @param {[string, string | boolean | null][]} attributes
 */
function tag(name, attributes) {
  const written = attributes.filter(([, value]) => value !== false && value !== null)
    .map(([key, value]) => value === true ? ` ${key}` : ` ${key}="${escaped(String(value))}"`);
  return `<${name}${written.join("")}>`;
}

/**
 * A setting's or an aim's field with its label and, beside it, what it allows.
 * @param {string} model
 * @param {{field: string, label: string, allowed: string}} setting
 * @param {string} size
 * @param {boolean} numeric
 * @param {string} value
 */
function field(model, setting, size, numeric, value) {
  const help = `${model}-${setting.field}-help`;
  return `<label>${escaped(setting.label)} ` +
    tag("input", [["name", setting.field], ["size", size], ["aria-describedby", help],
                  ["inputmode", numeric ? "numeric" : null], ["value", value]]) +
    `</label> <span id="${escaped(help)}" class="help">${escaped(setting.allowed)}</span>`;
}

/**
 * A model's fieldset at its plan's values, hidden unless it is the model shown.
 * @param {import("./form.js").ModelDescription} model
 * @param {ExperimentPlan} plan
 * @param {boolean} shown
 */
function fieldset(model, plan, shown) {
  let text = tag("fieldset", [["id", `${model.model}-settings`], ["data-model", model.model],
                              ["hidden", !shown]]) + `<legend>${escaped(model.title)}</legend>`;
  // A plan names only the settings it shows; the others stand at their standard values.
  for (const setting of model.settings) {
    text += field(model.model, setting, setting.list ? "20" : "10", !setting.list,
                  plan.texts[setting.field] ?? setting.standard) + "<br>";
  }
  text += field(model.model, model.jobs, model.jobs.list ? "20" : "10", !model.jobs.list,
                String(plan.jobs)) + "<br>";
  text += "<label>" + tag("input", [["type", "checkbox"], ["name", kCompareKey],
                                    ["checked", plan.compare]]) +
    ` Compare: ${escaped(model.compare.what)}</label><br>`;
  // A run may stop each combination once its statistic's interval is narrow enough.
  text += field(model.model, model.precision, "14", false, plan.precision ?? "") + " ";
  text += field(model.model, model.statistic, "14", false, plan.statistic ?? "") + " ";
  return text + "</fieldset>";
}

/**
 * The form's three parts: the models to choose from (the first chosen), each model's
 * fieldset, and the seed that stands with Run (a plan's seed where one gives it).
 * @param {import("./form.js").Description} description
 * @param {ExperimentPlan[]} standards each model's plan, in the models' order
 * @returns {{choice: string, settings: string, seed: string}}
 */
export function formMarkup(description, standards) {
  const { models } = description;
  const choice = models.map((model, index) => "<label>" +
    tag("input", [["type", "radio"], ["name", kModelKey], ["value", model.model],
                  ["checked", index === 0]]) + ` ${escaped(model.title)}</label>`).join("");
  const settings = models.map((model, index) => fieldset(model, standards[index], index === 0))
    .join("");
  // The seed as filling the form with each plan, the first last, leaves it.
  let seedValue = null;
  for (const plan of [...standards, standards[0]]) if (plan.seed !== null) seedValue = plan.seed;
  const { seed } = description;
  const seedText = `<label>${escaped(seed.label)} ` +
    tag("input", [["name", seed.field], ["id", seed.field], ["size", "22"],
                  ["inputmode", "numeric"], ["placeholder", seed.standard],
                  ["title", seed.allowed], ["value", seedValue]]) + "</label> ";
  return { choice, settings, seed: seedText };
}

/**
 * The command line of the batch a plan gives, as the page shows it.
 * @param {ExperimentPlan} plan
 */
export function commandText(plan) {
  return `${plan.command} --format csv`;
}
