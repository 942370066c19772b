'use strict';
// The decisions of the client that need no editor: which server to start, which documents are
// micro-programs and go to it, and which settings it is given. Nothing here loads 'vscode', so
// plain Node runs their tests (test/client-options.test.js).
const path = require('path');

const LANGUAGE_ID = 'vornix';
const SECTION = 'vornix';
const DEFAULT_SERVER = 'vornix-ls';
// Every micro-program starts with this header (one blank may stand before the colon).
const FIRST_LINE = /^\uFEFF?\s*Micro Instructions ?:/;

// The server setting as a file name: '~/' is the home folder, a relative path with a '/' starts
// at the workspace folder, a bare name is left for the PATH lookup.
function expandServerPath(setting, { home, workspaceFolder }) {
  const value = (typeof setting === 'string' ? setting.trim() : '') || DEFAULT_SERVER;
  if (value === '~' || value.startsWith('~/')) return path.join(home, value.slice(1));
  if (!value.includes('/') || path.isAbsolute(value)) return value;
  return workspaceFolder ? path.resolve(workspaceFolder, value) : undefined;
}

// The first executable NAME in the folders of PATH; empty entries (the current folder) are
// passed over.
function findOnPath(name, pathVariable, isExecutable) {
  for (const folder of (pathVariable || '').split(path.delimiter)) {
    if (folder === '') continue;
    const candidate = path.join(folder, name);
    if (isExecutable(candidate)) return candidate;
  }
  return undefined;
}

// { command, args } of the server, or { error } with what the user should change.
function serverCommand({ path: setting, arguments: args }, environment) {
  const expanded = expandServerPath(setting, environment);
  if (expanded === undefined) {
    return { error: `vornix.server.path "${setting}" is relative, but no folder is open.` };
  }
  const found = expanded.includes('/')
    ? (environment.isExecutable(expanded) ? expanded : undefined)
    : findOnPath(expanded, environment.PATH, environment.isExecutable);
  if (found === undefined) {
    return {
      error: `The Vornix language server "${expanded}" was not found` +
        (expanded.includes('/') ? '.' : ' on PATH.') +
        ' Install it or set vornix.server.path.',
    };
  }
  const list = Array.isArray(args) ? args.filter((arg) => typeof arg === 'string') : [];
  return { command: found, args: list };
}

// The language client's server options: the same process to run and to debug, over stdio.
function serverOptions({ command, args }) {
  const executable = { command, args };
  return { run: executable, debug: executable };
}

// The documents the server sees: micro-programs on disk (it finds their specification from
// their folder).
function documentSelector() {
  return [{ scheme: 'file', language: LANGUAGE_ID }];
}

// The selector of the plain-text files that the setting vornix.files names as micro-programs.
function programFileSelector(patterns) {
  const list = Array.isArray(patterns) ? patterns : [];
  return list
    .filter((pattern) => typeof pattern === 'string' && pattern.trim() !== '')
    .map((pattern) => ({ scheme: 'file', pattern }));
}

// A plain-text document becomes a micro-program when its name matches vornix.files or its
// first line is the first header.
function isMicroProgram({ languageId, firstLine, nameMatches }) {
  if (languageId !== 'plaintext') return false;
  return nameMatches || FIRST_LINE.test(firstLine || '');
}

// What the server reads, and nothing else: read(key, fallback) gives a vornix.* setting. The
// client's own settings (the server's path, the file patterns, tracing) stay in the editor.
function serverSettings(read) {
  const specification = read('specification', '');
  return {
    specification: typeof specification === 'string' ? specification : '',
    inlayHints: { allOperands: read('inlayHints.allOperands', false) === true },
  };
}

// workspace/didChangeConfiguration's parameters.
function configurationChange(settings) {
  return { settings: { [SECTION]: settings } };
}

// The answer to the server's workspace/configuration request: its own section (or a part of
// it), null for any other.
function configurationAnswer(items, settings) {
  return items.map(({ section }) => {
    if (section === SECTION) return settings;
    if (typeof section !== 'string' || !section.startsWith(`${SECTION}.`)) return null;
    let value = settings;
    for (const key of section.slice(SECTION.length + 1).split('.')) {
      value = value !== null && typeof value === 'object' && key in value ? value[key] : null;
    }
    return value;
  });
}

module.exports = {
  LANGUAGE_ID,
  SECTION,
  DEFAULT_SERVER,
  expandServerPath,
  findOnPath,
  serverCommand,
  serverOptions,
  documentSelector,
  programFileSelector,
  isMicroProgram,
  serverSettings,
  configurationChange,
  configurationAnswer,
};
