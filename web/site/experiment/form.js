// The experiment page's form, as the models' descriptions the reports module gives make it
// (each model's settings in its schema's order: field, label, what it allows, its standard
// value; form_markup.js), and the fields an address gives: the page writes no setting of its
// own. A request is the form's texts as typed, by field, for the service to read.

import { formMarkup, kCompareKey, kModelKey } from "./form_markup.js";

/** @typedef {{field: string, option: string, label: string, what: string, list: boolean,
 *             standard: string, allowed: string}} SettingDescription */
/** @typedef {{field: string, label: string, allowed: string}} AimDescription */
/** @typedef {{model: string, program: string, title: string, settings: SettingDescription[],
 *             jobs: SettingDescription, compare: {option: string, what: string},
 *             precision: AimDescription, statistic: AimDescription}} ModelDescription */

/** @typedef {{models: ModelDescription[], seed: AimDescription & {standard: string}}} Description */

export { kCompareKey, kModelKey };

export class ExperimentForm {
  /**
   * The form the page holds (web/tools/experiment_page.mjs wrote it), or, where it holds
   * none, the form written now from the standard plans.
   * @param {HTMLFormElement} form
   * @param {Description} description
   * @param {ExperimentPlan[] | null} [standards] each model's standard plan, where the page
   *   holds no form
   */
  constructor(form, description, standards = null) {
    this.form = form;
    this.models = description.models;
    this.seedField = description.seed.field;
    const choice = /** @type {HTMLElement} */ (form.querySelector("#model-choice"));
    const settings = /** @type {HTMLElement} */ (form.querySelector("#model-settings"));
    if (!settings.querySelector("fieldset") && standards) {
      const markup = formMarkup(description, standards);
      choice.insertAdjacentHTML("beforeend", markup.choice);
      settings.insertAdjacentHTML("beforeend", markup.settings);
      // The seed stands with Run: one for whichever model runs.
      /** @type {HTMLElement} */ (form.querySelector("#run-settings"))
        .insertAdjacentHTML("afterbegin", markup.seed);
    }
    for (const radio of choice.querySelectorAll(`input[name="${kModelKey}"]`))
      radio.addEventListener("change", () => this.showModel());
    this.showModel();
  }

  /** @returns {string} */
  model() {
    const checked = /** @type {HTMLInputElement | null} */ (
      this.form.querySelector(`input[name="${kModelKey}"]:checked`));
    return checked ? checked.value : this.models[0].model;
  }

  /** @param {string} name */
  described(name) {
    return this.models.find((model) => model.model === name);
  }

  /** @param {string} name @param {string} field */
  input(name, field) {
    return /** @type {HTMLInputElement} */ (
      this.form.querySelector(`#${name}-settings [name="${field}"]`));
  }

  seedInput() {
    return /** @type {HTMLInputElement} */ (this.form.querySelector(`#${this.seedField}`));
  }

  showModel() {
    for (const model of this.models) {
      /** @type {HTMLElement} */ (this.form.querySelector(`#${model.model}-settings`)).hidden =
        model.model !== this.model();
    }
  }

  // The request the plan is read from: the form's texts as the user typed them.
  /** @returns {Record<string, string>} */
  request() {
    const name = this.model();
    const model = /** @type {ModelDescription} */ (this.described(name));
    /** @type {Record<string, string>} */
    const fields = { [kModelKey]: name };
    for (const setting of [...model.settings, model.jobs, model.precision, model.statistic])
      fields[setting.field] = this.input(name, setting.field).value;
    fields[this.seedField] = this.seedInput().value.trim();
    if (this.input(name, kCompareKey).checked) fields[kCompareKey] = "1";
    return fields;
  }

  /**
   * The form as a plan reads: each setting's values as the user gives them.
   * @param {ExperimentPlan} plan
   */
  fill(plan) {
    const model = this.described(plan.model);
    if (!model) return;
    /** @type {HTMLInputElement} */ (
      this.form.querySelector(`input[name="${kModelKey}"][value="${plan.model}"]`)).checked = true;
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
  /** @param {string} search @returns {Record<string, string>} */
  requestOfAddress(search) {
    const address = new URLSearchParams(search);
    const name = address.get(kModelKey) || this.models[0].model;
    /** @type {Record<string, string>} */
    const fields = { [kModelKey]: name };
    const model = this.described(name);
    const known = model ? [...model.settings, model.jobs, model.precision, model.statistic]
      .map((setting) => setting.field) : [];
    for (const field of [...known, this.seedField, kCompareKey]) {
      const value = address.get(field);
      if (value !== null) fields[field] = value;
    }
    return fields;
  }
}
