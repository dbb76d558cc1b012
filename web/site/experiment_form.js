// The experiment page's form, built from the models' descriptions the reports module gives
// (each model's settings in its schema's order: field, label, what it allows, its standard
// value), and the address of an experiment: the page writes no setting of its own. A
// request is the form's texts as typed, by field, for the service to read.

/** @typedef {{field: string, option: string, label: string, what: string, list: boolean,
 *             standard: string, allowed: string}} SettingDescription */
/** @typedef {{field: string, label: string, allowed: string}} AimDescription */
/** @typedef {{model: string, program: string, title: string, settings: SettingDescription[],
 *             jobs: SettingDescription, compare: {option: string, what: string},
 *             precision: AimDescription, statistic: AimDescription}} ModelDescription */

function element(name, attributes = {}, ...children) {
  const node = document.createElement(name);
  for (const [key, value] of Object.entries(attributes)) node.setAttribute(key, value);
  node.append(...children);
  return node;
}

// The page's own keys of an address beside the settings' fields.
export const kModelKey = "model";
export const kCompareKey = "compare";

export class ExperimentForm {
  /**
   * @param {HTMLFormElement} form
   * @param {{models: ModelDescription[], seed: AimDescription & {standard: string}}} description
   */
  constructor(form, description) {
    this.form = form;
    this.models = description.models;
    this.seedField = description.seed.field;
    const choice = form.querySelector("#model-choice");
    const settings = form.querySelector("#model-settings");
    this.models.forEach((model, index) => {
      const radio = element("input", { type: "radio", name: kModelKey, value: model.model });
      radio.checked = index === 0;
      radio.addEventListener("change", () => this.showModel());
      choice.append(element("label", {}, radio, ` ${model.title}`));
      settings.append(this.fieldset(model));
    });
    // The seed stands with Run: one for whichever model runs.
    const run = form.querySelector("#run-settings");
    const seed = element("input", { name: this.seedField, id: this.seedField, size: "22",
                                    inputmode: "numeric", placeholder: description.seed.standard,
                                    title: description.seed.allowed });
    run.prepend(element("label", {}, `${description.seed.label} `, seed), " ");
    this.showModel();
  }

  // A model's fieldset: each setting's field with what it allows, the jobs, the comparison.
  fieldset(model) {
    const node = element("fieldset", { id: `${model.model}-settings`, "data-model": model.model },
                         element("legend", {}, model.title));
    for (const setting of [...model.settings, model.jobs]) {
      const help = `${model.model}-${setting.field}-help`;
      const input = element("input", { name: setting.field, size: setting.list ? "20" : "10",
                                       "aria-describedby": help });
      if (!setting.list) input.setAttribute("inputmode", "numeric");
      node.append(element("label", {}, `${setting.label} `, input), " ",
                  element("span", { id: help, class: "help" }, setting.allowed), element("br"));
    }
    const compare = element("input", { type: "checkbox", name: kCompareKey });
    node.append(element("label", {}, compare, ` Compare: ${model.compare.what}`), element("br"));
    // A run may stop each combination once its statistic's interval is narrow enough.
    for (const aim of [model.precision, model.statistic]) {
      const help = `${model.model}-${aim.field}-help`;
      const input = element("input", { name: aim.field, size: "14", "aria-describedby": help });
      node.append(element("label", {}, `${aim.label} `, input), " ",
                  element("span", { id: help, class: "help" }, aim.allowed), " ");
    }
    return node;
  }

  model() {
    const checked = this.form.querySelector(`input[name="${kModelKey}"]:checked`);
    return checked ? checked.value : this.models[0].model;
  }

  described(name) {
    return this.models.find((model) => model.model === name);
  }

  input(name, field) {
    return this.form.querySelector(`#${name}-settings [name="${field}"]`);
  }

  seedInput() {
    return this.form.querySelector(`#${this.seedField}`);
  }

  showModel() {
    for (const model of this.models)
      this.form.querySelector(`#${model.model}-settings`).hidden = model.model !== this.model();
  }

  // The request the plan is read from: the form's texts as the user typed them.
  request() {
    const name = this.model();
    const model = this.described(name);
    const fields = { [kModelKey]: name };
    for (const setting of [...model.settings, model.jobs, model.precision, model.statistic])
      fields[setting.field] = this.input(name, setting.field).value;
    fields[this.seedField] = this.seedInput().value.trim();
    if (this.input(name, kCompareKey).checked) fields[kCompareKey] = "1";
    return fields;
  }

  // The form as a plan reads: each setting's values as the user gives them.
  fill(plan) {
    const model = this.described(plan.model);
    if (!model) return;
    this.form.querySelector(`input[name="${kModelKey}"][value="${plan.model}"]`).checked = true;
    for (const [field, text] of Object.entries(plan.texts)) this.input(plan.model, field).value = text;
    this.input(plan.model, model.jobs.field).value = String(plan.jobs);
    this.input(plan.model, kCompareKey).checked = plan.compare;
    this.input(plan.model, model.precision.field).value = plan.precision ?? "";
    this.input(plan.model, model.statistic.field).value = plan.statistic ?? "";
    if (plan.seed !== null) this.seedInput().value = plan.seed;
    this.showModel();
  }

  // The fields an address gives: a model's settings, its jobs and the seed by their fields,
  // and the comparison; nothing else of it is a setting.
  requestOfAddress(search) {
    const address = new URLSearchParams(search);
    const name = address.get(kModelKey) || this.models[0].model;
    const fields = { [kModelKey]: name };
    const model = this.described(name);
    const known = model ? [...model.settings, model.jobs, model.precision, model.statistic]
      .map((setting) => setting.field) : [];
    for (const field of [...known, this.seedField, kCompareKey]) {
      if (address.has(field)) fields[field] = address.get(field);
    }
    return fields;
  }
}

// The address of an experiment: its settings as the tools' files name them, lists kept
// readable ("1%25,5%25"), so that a link runs the same experiment.
export function addressOf(plan, model, seedField) {
  const parts = [[kModelKey, plan.model]];
  for (const [field, text] of Object.entries(plan.texts)) parts.push([field, text]);
  parts.push([model.jobs.field, String(plan.jobs)], [seedField, plan.seed]);
  if (plan.compare) parts.push([kCompareKey, "1"]);
  if (plan.precision !== null) {
    parts.push([model.precision.field, plan.precision], [model.statistic.field, plan.statistic]);
  }
  return "?" + parts.map(([key, value]) =>
    `${key}=${encodeURIComponent(value).replace(/%2C/gi, ",")}`).join("&");
}
