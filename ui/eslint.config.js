// Lint rules for the front end: typescript-eslint's recommended set, React's hook rules,
// and the one-way dependency rule between the front end's folders (workspace → editor → host, and
// common, which every layer may use, imports none of them).
import js from "@eslint/js";
import tseslint from "typescript-eslint";
import reactHooks from "eslint-plugin-react-hooks";
import globals from "globals";

/** Folders a module may not import from, by the folder it lives in. */
const forbiddenImports = {
  editor: ["workspace"],
  host: ["workspace", "editor"],
  common: ["workspace", "editor", "host"],
};

function importRestrictions(folder) {
  const patterns = forbiddenImports[folder].map((target) => ({
    group: [`**/${target}/**`, `../${target}`, `../../${target}`],
    message: `ui/${folder} must not import ui/${target}: dependencies run workspace → editor → host → common.`,
  }));
  return {
    files: [`${folder}/**/*.{ts,tsx}`],
    rules: { "no-restricted-imports": ["error", { patterns }] },
  };
}

export default tseslint.config(
  { ignores: ["dist/**", "node_modules/**", "assets/fonts/**", "test-results/**"] },
  js.configs.recommended,
  ...tseslint.configs.recommended,
  {
    files: ["**/*.{ts,tsx}"],
    plugins: { "react-hooks": reactHooks },
    languageOptions: { globals: { ...globals.browser, ...globals.node } },
    rules: {
      "react-hooks/rules-of-hooks": "error",
      "react-hooks/exhaustive-deps": "error",
      "@typescript-eslint/no-unused-vars": ["error", { argsIgnorePattern: "^_", varsIgnorePattern: "^_" }],
    },
  },
  {
    // State lives in objects made at start-up and passed down, never in module variables.
    files: ["**/*.{ts,tsx}"],
    ignores: ["**/*.test.{ts,tsx}", "e2e/**", "testSetup.ts"],
    rules: {
      "no-restricted-syntax": [
        "error",
        {
          selector:
            "Program > VariableDeclaration[kind='let'], Program > ExportNamedDeclaration > VariableDeclaration[kind='let']",
          message: "No mutable module state: keep it in an object made at start-up and passed down.",
        },
      ],
    },
  },
  {
    files: ["**/*.test.{ts,tsx}", "e2e/**", "testSetup.ts"],
    rules: { "@typescript-eslint/no-non-null-assertion": "off" },
  },
  {
    files: ["**/*.{js,mjs}"],
    languageOptions: { globals: { ...globals.node, ...globals.browser } },
  },
  importRestrictions("editor"),
  importRestrictions("host"),
  importRestrictions("common"),
);
