'use strict';
// The editor side: gives micro-programs their language, starts vornix-ls for them and keeps it
// told of the vornix.* settings it reads. The decisions themselves are in client-options.js.
const fs = require('fs');
const os = require('os');
const vscode = require('vscode');
const {
  LanguageClient,
  DidChangeConfigurationNotification,
} = require('vscode-languageclient/node');
const options = require('./client-options');

function setting(key, fallback) {
  return vscode.workspace.getConfiguration(options.SECTION).get(key, fallback);
}

function isExecutable(file) {
  try {
    fs.accessSync(file, fs.constants.X_OK);
    return fs.statSync(file).isFile();
  } catch {
    return false;
  }
}

function environment() {
  const folder = (vscode.workspace.workspaceFolders || [])[0];
  return {
    home: os.homedir(),
    workspaceFolder: folder && folder.uri.scheme === 'file' ? folder.uri.fsPath : undefined,
    PATH: process.env.PATH || '',
    isExecutable,
  };
}

// A plain-text document that is a micro-program by its name or its first line gets the language.
function adopt(document) {
  if (document.uri.scheme !== 'file') return;
  const selector = options.programFileSelector(setting('files', []));
  const candidate = {
    languageId: document.languageId,
    firstLine: document.lineCount > 0 ? document.lineAt(0).text : '',
    nameMatches: selector.length > 0 && vscode.languages.match(selector, document) > 0,
  };
  if (options.isMicroProgram(candidate)) {
    vscode.languages.setTextDocumentLanguage(document, options.LANGUAGE_ID);
  }
}

// One client for the window, started with the first micro-program. A server that could not be
// started is tried again after a restart or a change of vornix.server.*, not on every document.
class Session {
  constructor(output) {
    this.output = output;
    this.client = undefined;
    this.starting = undefined;
    this.failed = false;
  }

  async ensureStarted() {
    if (this.client || this.failed) return;
    if (!this.starting) this.starting = this.start().finally(() => (this.starting = undefined));
    await this.starting;
  }

  async start() {
    const resolved = options.serverCommand(
      { path: setting('server.path', options.DEFAULT_SERVER), arguments: setting('server.arguments', []) },
      environment());
    if (resolved.error) {
      this.failed = true;
      vscode.window.showErrorMessage(resolved.error);
      return;
    }
    const client = new LanguageClient(options.LANGUAGE_ID, 'Vornix', options.serverOptions(resolved), {
      documentSelector: options.documentSelector(),
      initializationOptions: options.serverSettings(setting),
      outputChannel: this.output,
      middleware: {
        workspace: {
          configuration: (params) =>
            options.configurationAnswer(params.items, options.serverSettings(setting)),
        },
      },
    });
    this.client = client;
    try {
      await client.start();
    } catch (error) {
      this.client = undefined;
      this.failed = true;
      vscode.window.showErrorMessage(`The Vornix language server did not start: ${error.message}`);
    }
  }

  async stop() {
    const client = this.client;
    this.client = undefined;
    if (client) await client.stop();
  }

  async restart() {
    await this.stop();
    this.failed = false;
    if (vscode.workspace.textDocuments.some((document) => document.languageId === options.LANGUAGE_ID)) {
      await this.ensureStarted();
    }
  }

  settingsChanged() {
    if (!this.client) return;
    this.client.sendNotification(DidChangeConfigurationNotification.type,
                                 options.configurationChange(options.serverSettings(setting)));
  }
}

let session;

function activate(context) {
  session = new Session(vscode.window.createOutputChannel('Vornix'));
  const opened = (document) => {
    adopt(document);
    if (document.languageId === options.LANGUAGE_ID) session.ensureStarted();
  };
  context.subscriptions.push(
    session.output,
    vscode.workspace.onDidOpenTextDocument(opened),
    vscode.workspace.onDidChangeConfiguration((event) => {
      if (event.affectsConfiguration('vornix.server')) {
        session.restart();
      } else if (event.affectsConfiguration('vornix.files')) {
        vscode.workspace.textDocuments.forEach(adopt);
      } else if (event.affectsConfiguration(options.SECTION)) {
        session.settingsChanged();
      }
    }),
    vscode.commands.registerCommand('vornix.restartServer', () => session.restart()));
  vscode.workspace.textDocuments.forEach(opened);
}

function deactivate() {
  return session ? session.stop() : undefined;
}

module.exports = { activate, deactivate };
