-- Drives the language server from Neovim's own client (0.7: start_client and
-- buf_attach_client): diagnostics with their places and codes, an edit that fixes one finding,
-- hover, definition, a rename and a quick fix through codeAction. VORNIX_LS is the server's command line (words separated by blanks),
-- VORNIX_PROGRAM the program to open.
local command = vim.split(os.getenv('VORNIX_LS'), ' ', { trimempty = true })
local program = os.getenv('VORNIX_PROGRAM')
local failures = 0

local function check(condition, what)
  if not condition then
    failures = failures + 1
    io.stdout:write('FAIL: ' .. what .. '\n')
  end
end

local function summary(diagnostics)
  local lines = {}
  for _, d in ipairs(diagnostics) do
    table.insert(lines, string.format('%s %d:%d-%d:%d', d.code, d.lnum, d.col, d.end_lnum, d.end_col))
  end
  table.sort(lines)
  return table.concat(lines, ', ')
end

local function run()
  vim.cmd('edit ' .. vim.fn.fnameescape(program))
  local buffer = vim.api.nvim_get_current_buf()
  local exit_code = nil
  local client = vim.lsp.start_client({
    name = 'vornix',
    cmd = command,
    root_dir = vim.fn.fnamemodify(program, ':h'),
    flags = { debounce_text_changes = 20 },
    on_exit = function(code) exit_code = code end,
  })
  check(client ~= nil, 'the client starts')
  vim.lsp.buf_attach_client(buffer, client)

  -- Columns are bytes here: Neovim converts the server's UTF-16 positions, so the bad
  -- character é on the last line spans two bytes.
  local expected = table.concat({
    'race 1:8-1:10', 'syntax 12:7-12:9', 'unrecognized-name 7:4-7:9', 'width 6:4-6:6',
  }, ', ')
  local arrived = vim.wait(10000, function() return #vim.diagnostic.get(buffer) > 0 end, 20)
  check(arrived, 'diagnostics arrive')
  check(summary(vim.diagnostic.get(buffer)) == expected,
        'diagnostics: ' .. summary(vim.diagnostic.get(buffer)))

  -- carry is undeclared; zf is declared and as wide as the constant.
  vim.api.nvim_buf_set_text(buffer, 7, 4, 7, 9, { 'zf' })
  local fixed = vim.wait(10000, function()
    return not summary(vim.diagnostic.get(buffer)):find('unrecognized%-name')
  end, 20)
  check(fixed, 'the fixed finding goes: ' .. summary(vim.diagnostic.get(buffer)))
  check(#vim.diagnostic.get(buffer) == 3, 'the other findings stay')

  local uri = vim.uri_from_bufnr(buffer)
  local function ask(method, line, character)
    local params = { textDocument = { uri = uri }, position = { line = line, character = character } }
    local answers = vim.lsp.buf_request_sync(buffer, method, params, 5000) or {}
    local answer = answers[client]
    return answer and answer.result
  end

  local hover = ask('textDocument/hover', 5, 5)
  local text = hover and hover.contents and hover.contents.value or ''
  check(text:find('variable acc: width 16, size 1', 1, true) ~= nil, 'hover on acc: ' .. text)

  local definition = ask('textDocument/definition', 2, 5)
  check(definition and definition.uri == uri and definition.range.start.line == 7,
        'definition of y3 goes to its line: ' .. vim.inspect(definition))
  local declaration = ask('textDocument/definition', 5, 5)
  check(declaration and declaration.uri:sub(-8) == 'cpu.spec' and declaration.range.start.line == 4,
        'definition of acc goes to cpu.spec: ' .. vim.inspect(declaration))

  -- A name one letter off a declared one: the quick fix the server offers writes the declared
  -- name, and the finding goes.
  vim.api.nvim_buf_set_text(buffer, 11, 4, 11, 6, { 'zff' })
  local misspelt = vim.wait(10000, function()
    return summary(vim.diagnostic.get(buffer)):find('unrecognized%-name 11:4%-11:7') ~= nil
  end, 20)
  check(misspelt, 'the misspelt name is found: ' .. summary(vim.diagnostic.get(buffer)))
  local range = { start = { line = 11, character = 4 }, ['end'] = { line = 11, character = 7 } }
  local answers = vim.lsp.buf_request_sync(buffer, 'textDocument/codeAction',
    { textDocument = { uri = uri }, range = range, context = { diagnostics = {} } }, 5000) or {}
  local actions = answers[client] and answers[client].result or {}
  local quickfix = nil
  for _, action in ipairs(actions) do
    if action.kind == 'quickfix' and action.edit and action.edit.changes then quickfix = action end
  end
  check(quickfix ~= nil and quickfix.title == "Replace with 'zf'",
        'a quick fix replaces the name: ' .. vim.inspect(actions))
  if quickfix then vim.lsp.util.apply_workspace_edit(quickfix.edit, 'utf-16') end
  check(vim.api.nvim_buf_get_lines(buffer, 11, 12, false)[1] == 'x1: zf',
        'the quick fix writes the name: ' .. vim.inspect(vim.api.nvim_buf_get_lines(buffer, 11, 12, false)))
  local gone = vim.wait(10000, function()
    return not summary(vim.diagnostic.get(buffer)):find('unrecognized%-name')
  end, 20)
  check(gone, 'the fixed finding goes: ' .. summary(vim.diagnostic.get(buffer)))

  -- Renaming y3 changes its listing in Y2 and its definition; the findings stay as they were.
  local before = summary(vim.diagnostic.get(buffer))
  local params = { textDocument = { uri = uri }, position = { line = 7, character = 0 },
                   newName = 'y7' }
  local answers = vim.lsp.buf_request_sync(buffer, 'textDocument/rename', params, 5000) or {}
  local edit = answers[client] and answers[client].result
  check(edit ~= nil, 'rename answers with an edit: ' .. vim.inspect(answers))
  if edit then vim.lsp.util.apply_workspace_edit(edit, 'utf-16') end
  local lines = vim.api.nvim_buf_get_lines(buffer, 0, -1, false)
  check(lines[3] == 'Y2 = y7' and lines[8] == 'y7: zf := 1', 'y3 is renamed everywhere: ' ..
        vim.inspect(lines))
  check(not table.concat(lines, '\n'):find('y3'), 'no y3 is left')
  vim.wait(300, function() return false end, 20)  -- the server checks the renamed text
  check(summary(vim.diagnostic.get(buffer)) == before,
        'the findings stay after the rename: ' .. summary(vim.diagnostic.get(buffer)))

  vim.lsp.stop_client(client)
  check(vim.wait(5000, function() return exit_code ~= nil end, 20), 'the server exits')
  check(exit_code == 0, 'the server exits with status 0 after shutdown: ' .. tostring(exit_code))
end

local ok, problem = pcall(run)
check(ok, 'the script runs: ' .. tostring(problem))
if failures > 0 then
  vim.cmd('cquit 1')
else
  io.stdout:write('neovim client test passed\n')
  vim.cmd('qall!')
end
