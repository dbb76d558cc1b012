// Writes the experiment page from its source with its form in it, so that the form stands at
// the first paint, before the reports module has loaded: the models' descriptions and each
// model's plan at the tools' standard values, as the reports module (reports.js +
// reports.wasm in the site folder) answers them, run here by node, written as the page's
// script writes them (web/site/experiment/form_markup.js) and held as JSON for the script.
// In the source, @MODEL_CHOICE@, @MODEL_SETTINGS@ and @SEED@ become the form's parts,
// @COMMAND@ the standard batch's command line and @EXPERIMENT@ the JSON.
// Usage: node experiment_page.mjs SITE_FOLDER SOURCE OUT

import fs from "node:fs";
import path from "node:path";
import vm from "node:vm";

import { commandText, escaped, formMarkup } from "../site/experiment/form_markup.js";

async function reportsModule(folder) {
  // The module is built for the web: it runs here in a context of its own that offers what it
  // uses, its code given as bytes rather than fetched.
  const context = { console, WebAssembly, setTimeout, clearTimeout, TextDecoder, TextEncoder,
                    performance, URL };
  context.window = context;
  context.self = context;
  vm.createContext(context);
  const script = fs.readFileSync(path.join(folder, "reports.js"), "utf8");
  vm.runInContext(`${script}\nthis.createReports = createReports;`, context);
  return context.createReports({ wasmBinary: fs.readFileSync(path.join(folder, "reports.wasm")) });
}

async function main() {
  const [folder, source, out] = process.argv.slice(2);
  if (!out) throw new Error("usage: node experiment_page.mjs SITE_FOLDER SOURCE OUT");
  const reports = await reportsModule(folder);
  const call = (name, ...texts) =>
    JSON.parse(reports.ccall(name, "string", texts.map(() => "string"), texts));
  const description = call("ct_experiment_description");
  const standards = description.models.map(
    (model) => call("ct_experiment_plan", JSON.stringify({ model: model.model })));
  for (const plan of standards) {
    if (plan.error) throw new Error(`the standard plan is refused: ${plan.error}`);
  }
  const markup = formMarkup(description, standards);
  const values = {
    MODEL_CHOICE: markup.choice,
    MODEL_SETTINGS: markup.settings,
    SEED: markup.seed,
    COMMAND: escaped(commandText(standards[0])),
    // Inside a script element: "</" cannot appear, and JSON may write it "<\/".
    EXPERIMENT: JSON.stringify({ description, standards }).replaceAll("</", "<\\/"),
  };
  const page = fs.readFileSync(source, "utf8").replace(/@([A-Z_]+)@/g, (whole, name) => {
    if (!(name in values)) throw new Error(`${source} names ${whole}, which has no value`);
    return values[name];
  });
  for (const name of Object.keys(values)) {
    if (!fs.readFileSync(source, "utf8").includes(`@${name}@`))
      throw new Error(`${source} has no @${name}@`);
  }
  fs.writeFileSync(`${out}.part`, page);
  fs.renameSync(`${out}.part`, out);
}

main().catch((error) => {
  process.stderr.write(`experiment_page: ${error.message}\n`);
  process.exit(1);
});
