-- Opens each program of VORNIX_PROGRAMS (base names separated by blanks; NAME.txt is the
-- program, NAME.json the command line's findings for it) in Neovim's client and compares the
-- diagnostics with those findings: rule, severity, line and column.
local command = vim.split(os.getenv('VORNIX_LS'), ' ', { trimempty = true })
local programs = vim.split(os.getenv('VORNIX_PROGRAMS'), ' ', { trimempty = true })
local failures = 0

local function check(condition, what)
  if not condition then
    failures = failures + 1
    io.stdout:write('FAIL: ' .. what .. '\n')
  end
end

local severities = { error = 1, warning = 2 }

local function commandLineFindings(base)
  local file = assert(io.open(base .. '.json', 'r'))
  local findings = vim.json.decode(file:read('*a')).diagnostics
  file:close()
  local lines = {}
  for _, f in ipairs(findings) do
    table.insert(lines, string.format('%s %d %d:%d', f.rule, severities[f.severity],
                                      f.location.line, f.location.column))
  end
  table.sort(lines)
  return table.concat(lines, ', ')
end

local function editorFindings(buffer)
  local lines = {}
  for _, d in ipairs(vim.diagnostic.get(buffer)) do
    table.insert(lines, string.format('%s %d %d:%d', d.code, d.severity, d.lnum + 1, d.col + 1))
  end
  table.sort(lines)
  return table.concat(lines, ', ')
end

local function run()
  local client = nil
  for _, base in ipairs(programs) do
    vim.cmd('edit ' .. vim.fn.fnameescape(base .. '.txt'))
    local buffer = vim.api.nvim_get_current_buf()
    if not client then
      client = vim.lsp.start_client({ name = 'vornix', cmd = command,
                                      root_dir = vim.fn.fnamemodify(base, ':h') })
      check(client ~= nil, 'the client starts')
    end
    vim.lsp.buf_attach_client(buffer, client)
    local expected = commandLineFindings(base)
    check(expected ~= '', 'the command line reports findings for ' .. base)
    local same = vim.wait(10000, function() return editorFindings(buffer) == expected end, 20)
    check(same, base .. ': the editor shows ' .. editorFindings(buffer) .. '; the command line ' ..
          expected)
  end
  vim.lsp.stop_client(client)
end

local ok, problem = pcall(run)
check(ok, 'the script runs: ' .. tostring(problem))
if failures > 0 then
  vim.cmd('cquit 1')
else
  io.stdout:write('neovim project test passed\n')
  vim.cmd('qall!')
end
