// ESLint's checks of the site's scripts (web/site/), their node tests (tests/web/modules/) and
// the site's build tools in node (web/tools/), a CTest. Run where the set-up installed ESLint
// and its packages (build/web-tools, found by NODE_PATH): the recommended rules and a few that
// keep the scripts' habits.
const js = require("@eslint/js");
const globals = require("globals");

const habits = {
  "eqeqeq": "error",
  "no-var": "error",
  "prefer-const": "error",
  "no-implicit-globals": "error",
  "no-shadow": "error",
  "no-unused-vars": ["error", { args: "after-used" }],
  "no-console": ["error", { allow: ["warn"] }],
};

module.exports = [
  { ignores: ["build/**"] },
  js.configs.recommended,
  {
    files: ["web/site/**/*.js"],
    ignores: ["web/site/experiment_worker.js"],
    languageOptions: {
      ecmaVersion: 2022,
      sourceType: "module",
      // The emscripten modules' factories, loaded by their own script elements.
      globals: { ...globals.browser, createWindows: "readonly", createModels: "readonly",
                 createReports: "readonly" },
    },
    rules: habits,
  },
  {
    // The experiment page's worker: a classic worker script, which loads the models module
    // with importScripts.
    files: ["web/site/experiment_worker.js"],
    languageOptions: {
      ecmaVersion: 2022,
      sourceType: "script",
      globals: { ...globals.worker, createModels: "readonly" },
    },
    rules: habits,
  },
  {
    files: ["tests/web/modules/**/*.mjs", "web/tools/**/*.mjs"],
    languageOptions: { ecmaVersion: 2022, sourceType: "module", globals: globals.node },
    rules: habits,
  },
];
