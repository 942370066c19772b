'use strict';
// The client's command and settings against the real server, through the client library's own
// protocol layer (vscode-languageserver-protocol, which needs no editor): the server found on
// PATH starts, reads the initialization options and a settings change in the shape the
// extension sends them, and picks its specification by them.
//   VORNIX_LS=/path/to/vornix-ls node --test server-protocol.test.js
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('fs');
const path = require('path');
const { spawn } = require('child_process');
const { pathToFileURL } = require('url');
const protocol = require('vscode-languageserver-protocol/node');
const options = require('../client-options');

const fixture = path.join(__dirname, 'fixture');
const programUri = pathToFileURL(path.join(fixture, 'prog.txt')).href;

function isExecutable(file) {
  try {
    fs.accessSync(file, fs.constants.X_OK);
    return fs.statSync(file).isFile();
  } catch {
    return false;
  }
}

function reader(values) {
  return (key, fallback) => (key in values ? values[key] : fallback);
}

// Starts the server as the extension would, with PATH holding only its folder.
function startServer() {
  const server = process.env.VORNIX_LS;
  assert.ok(server, 'VORNIX_LS names the server');
  const resolved = options.serverCommand(
    { path: path.basename(server), arguments: [] },
    { home: '/nonexistent', PATH: path.dirname(path.resolve(server)), isExecutable });
  assert.equal(resolved.error, undefined);
  const child = spawn(resolved.command, resolved.args, { stdio: ['pipe', 'pipe', 'inherit'] });
  const connection = protocol.createProtocolConnection(
    new protocol.StreamMessageReader(child.stdout), new protocol.StreamMessageWriter(child.stdin));
  const published = [];
  let waiting;
  connection.onNotification(protocol.PublishDiagnosticsNotification.type, (params) => {
    if (params.uri !== programUri) return;
    published.push(params.diagnostics);
    if (waiting) waiting();
  });
  connection.listen();
  // The next diagnostics of the program after `count` were received.
  const diagnosticsAfter = (count) => new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error('no diagnostics')), 20000);
    const check = () => {
      if (published.length <= count) return;
      clearTimeout(timer);
      waiting = undefined;
      resolve(published[count]);
    };
    waiting = check;
    check();
  });
  return { child, connection, published, diagnosticsAfter };
}

async function initialize(server, settings) {
  await server.connection.sendRequest(protocol.InitializeRequest.type, {
    processId: process.pid,
    rootUri: pathToFileURL(fixture).href,
    capabilities: {},
    initializationOptions: settings,
  });
  await server.connection.sendNotification(protocol.InitializedNotification.type, {});
  await server.connection.sendNotification(protocol.DidOpenTextDocumentNotification.type, {
    textDocument: {
      uri: programUri, languageId: 'vornix', version: 1,
      text: fs.readFileSync(path.join(fixture, 'prog.txt'), 'utf8'),
    },
  });
}

async function shutdown(server) {
  await server.connection.sendRequest(protocol.ShutdownRequest.type);
  await server.connection.sendNotification(protocol.ExitNotification.type);
  await new Promise((resolve) => server.child.once('exit', resolve));
  server.connection.dispose();
}

function codes(diagnostics) {
  return diagnostics.map((diagnostic) => `${diagnostic.code}: ${diagnostic.message}`);
}

test('the specification follows the initialization options and the settings', async () => {
  const server = startServer();
  try {
    // a.spec declares acc and pc; the folder's two .spec files leave the choice to the option
    await initialize(server, options.serverSettings(reader({ specification: 'a' })));
    assert.deepEqual(codes(await server.diagnosticsAfter(0)), []);

    // b.spec declares pc only
    const change = (values) => server.connection.sendNotification(
      protocol.DidChangeConfigurationNotification.type,
      options.configurationChange(options.serverSettings(reader(values))));
    await change({ specification: 'b.spec', 'server.path': '/elsewhere' });
    const unrecognized = codes(await server.diagnosticsAfter(1));
    assert.equal(unrecognized.length, 1);
    assert.match(unrecognized[0], /^unrecognized-name: .*acc/);

    // empty: the server searches, and two candidates are one diagnostic
    await change({});
    const ambiguous = codes(await server.diagnosticsAfter(2));
    assert.equal(ambiguous.length, 1);
    assert.match(ambiguous[0], /^specification: /);
  } finally {
    await shutdown(server);
  }
});
