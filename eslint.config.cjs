// ESLint's checks of the site's scripts (web/site/) and their node tests (tests/web/modules/),
// a CTest. Run where the set-up installed ESLint and its packages (build/web-tools, found by
// NODE_PATH): the recommended rules and a few that keep the scripts' habits.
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
  // The experiment page's scripts are classic scripts sharing globals, not yet modules.
  { ignores: ["build/**", "web/site/experiment*.js"] },
  js.configs.recommended,
  {
    files: ["web/site/**/*.js"],
    languageOptions: {
      ecmaVersion: 2022,
      sourceType: "module",
      // The emscripten modules' factories, loaded by their own script elements.
      globals: { ...globals.browser, createWindows: "readonly", createModels: "readonly" },
    },
    rules: habits,
  },
  {
    files: ["tests/web/modules/**/*.mjs"],
    languageOptions: { ecmaVersion: 2022, sourceType: "module", globals: globals.node },
    rules: habits,
  },
];
