'use strict';
// The client's decisions without an editor: the server command, the documents, the settings.
const test = require('node:test');
const assert = require('node:assert/strict');
const options = require('../client-options');

const executables = new Set(['/usr/local/bin/vornix-ls', '/opt/vornix/bin/Vornix',
                             '/home/u/bin/vornix-ls', '/work/proj/tools/vornix-ls']);
const environment = {
  home: '/home/u',
  workspaceFolder: '/work/proj',
  PATH: ':/usr/bin:/usr/local/bin:/home/u/bin',
  isExecutable: (file) => executables.has(file),
};

test('the server command: PATH lookup by default, paths as the setting writes them', () => {
  const cases = [
    [{}, { command: '/usr/local/bin/vornix-ls', args: [] }],
    [{ path: '  ' }, { command: '/usr/local/bin/vornix-ls', args: [] }],
    [{ path: '/opt/vornix/bin/Vornix', arguments: ['--lsp'] },
     { command: '/opt/vornix/bin/Vornix', args: ['--lsp'] }],
    [{ path: '~/bin/vornix-ls' }, { command: '/home/u/bin/vornix-ls', args: [] }],
    [{ path: 'tools/vornix-ls' }, { command: '/work/proj/tools/vornix-ls', args: [] }],
    [{ path: './tools/vornix-ls', arguments: [7, '--x'] },
     { command: '/work/proj/tools/vornix-ls', args: ['--x'] }],
  ];
  for (const [settings, expected] of cases) {
    assert.deepEqual(options.serverCommand(settings, environment), expected, JSON.stringify(settings));
  }
});

test('a server that cannot be found is an error naming the setting, never a guess', () => {
  const cases = [
    [{ path: 'Vornix' }, environment, /"Vornix" was not found on PATH/],
    [{ path: '/opt/none/vornix-ls' }, environment, /"\/opt\/none\/vornix-ls" was not found\./],
    [{ path: 'tools/vornix-ls' }, { ...environment, workspaceFolder: undefined },
     /relative, but no folder is open/],
    // an empty PATH entry (the current folder) is not searched
    [{}, { ...environment, PATH: '', isExecutable: (file) => file === 'vornix-ls' }, /on PATH/],
  ];
  for (const [settings, env, message] of cases) {
    const resolved = options.serverCommand(settings, env);
    assert.equal(resolved.command, undefined);
    assert.match(resolved.error, message);
    assert.match(resolved.error, /vornix\.server\.path/);
  }
});

test('the server runs over stdio, the same process for run and debug', () => {
  const server = options.serverOptions({ command: '/usr/bin/vornix-ls', args: [] });
  assert.deepEqual(server.run, { command: '/usr/bin/vornix-ls', args: [] });
  assert.deepEqual(server.debug, server.run);
  assert.equal(server.run.transport, undefined);  // the client's default: stdio
});

test('the server sees micro-programs on disk only', () => {
  assert.deepEqual(options.documentSelector(), [{ scheme: 'file', language: 'vornix' }]);
});

test('plain-text documents become micro-programs by name or by first line', () => {
  const cases = [
    [{ languageId: 'plaintext', firstLine: 'Micro Instructions:' }, true],
    [{ languageId: 'plaintext', firstLine: '  Micro Instructions :' }, true],
    [{ languageId: 'plaintext', firstLine: '\uFEFFMicro Instructions:' }, true],
    [{ languageId: 'plaintext', firstLine: 'notes', nameMatches: true }, true],
    [{ languageId: 'plaintext', firstLine: 'micro instructions:' }, false],
    [{ languageId: 'plaintext', firstLine: 'Micro Instructions' }, false],
    [{ languageId: 'plaintext', firstLine: 'Some text' }, false],
    [{ languageId: 'plaintext', firstLine: '' }, false],
    // a document that has a language of its own keeps it
    [{ languageId: 'markdown', firstLine: 'Micro Instructions:', nameMatches: true }, false],
    [{ languageId: 'vornix', firstLine: 'Micro Instructions:' }, false],
  ];
  for (const [document, expected] of cases) {
    assert.equal(options.isMicroProgram(document), expected, JSON.stringify(document));
  }
  assert.deepEqual(options.programFileSelector(['**/prog*.txt', '', 3, ' ', '**/*.mp.txt']),
                   [{ scheme: 'file', pattern: '**/prog*.txt' },
                    { scheme: 'file', pattern: '**/*.mp.txt' }]);
  assert.deepEqual(options.programFileSelector(undefined), []);
});

function reader(values) {
  return (key, fallback) => (key in values ? values[key] : fallback);
}

test('the server gets its own settings only', () => {
  const read = reader({
    specification: 'cpu',
    'inlayHints.allOperands': true,
    'server.path': '/opt/vornix/bin/vornix-ls',
    files: ['**/*.txt'],
    'trace.server': 'verbose',
  });
  const settings = options.serverSettings(read);
  assert.deepEqual(settings, { specification: 'cpu', inlayHints: { allOperands: true } });
  assert.deepEqual(options.serverSettings(reader({})),
                   { specification: '', inlayHints: { allOperands: false } });
  assert.deepEqual(options.serverSettings(reader({ specification: 5, 'inlayHints.allOperands': 'yes' })),
                   { specification: '', inlayHints: { allOperands: false } });
  assert.deepEqual(options.configurationChange(settings), { settings: { vornix: settings } });
});

test('the server asking for configuration gets its section and nothing else', () => {
  const settings = { specification: 'cpu', inlayHints: { allOperands: true } };
  const items = [{ section: 'vornix' }, { section: 'vornix.specification' },
                 { section: 'vornix.inlayHints.allOperands' }, { section: 'vornix.server.path' },
                 { section: 'editor' }, { section: 'vornixx' }, {}];
  assert.deepEqual(options.configurationAnswer(items, settings),
                   [settings, 'cpu', true, null, null, null, null]);
});
