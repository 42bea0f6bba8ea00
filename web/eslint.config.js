// The lint of the page's scripts (web/*.js, modules run by the browser) and of
// the tools beside them (web/*.mjs, run by Node.js): ESLint's recommended rules,
// which the scripts keep clean; CI fails on any finding.
import js from '@eslint/js';
import globals from 'globals';

export default [
  { ignores: ['node_modules/'] },
  js.configs.recommended,
  {
    files: ['*.js'],
    languageOptions: { sourceType: 'module', globals: globals.browser },
  },
  {
    files: ['*.mjs'],
    languageOptions: { sourceType: 'module', globals: globals.node },
  },
  {
    linterOptions: { reportUnusedDisableDirectives: 'error' },
  },
];
