// The lint of every script of the web edition, run from the repository's root
// (npm run lint does so): the page's scripts (web/*.js, modules run by the
// browser), the tools beside them (web/*.mjs) and the browser tests
// (tests/web/*.mjs), both run by Node.js. ESLint's recommended rules, which the
// scripts keep clean; CI fails on any finding.
import js from '@eslint/js';
import globals from 'globals';

export default [
  { ignores: ['web/node_modules/'] },
  js.configs.recommended,
  {
    files: ['web/*.js'],
    languageOptions: { sourceType: 'module', globals: globals.browser },
  },
  {
    files: ['web/*.mjs'],
    languageOptions: { sourceType: 'module', globals: globals.node },
  },
  // The tests run in Node.js and hand functions to the page, which run there.
  {
    files: ['tests/web/*.mjs'],
    languageOptions: { sourceType: 'module', globals: { ...globals.node, ...globals.browser } },
  },
  {
    linterOptions: { reportUnusedDisableDirectives: 'error' },
  },
];
