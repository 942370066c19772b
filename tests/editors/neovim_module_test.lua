-- Run by neovim_module.sh: require('vornix').setup() with editors/vim on the runtime path
-- starts the server for a buffer that the content detection makes a vornix buffer, and the
-- server's diagnostics arrive. VORNIX_LS is the server, VORNIX_PROGRAM the program to open.
local failures = {}
local function check(condition, what)
  if not condition then table.insert(failures, what) end
end

require('vornix').setup({ cmd = { os.getenv('VORNIX_LS') } })
vim.cmd('edit ' .. vim.fn.fnameescape(os.getenv('VORNIX_PROGRAM')))
local buffer = vim.api.nvim_get_current_buf()
check(vim.bo[buffer].filetype == 'vornix', 'the file type is ' .. vim.bo[buffer].filetype)
local attached = vim.wait(10000, function() return #vim.lsp.buf_get_clients(buffer) > 0 end, 20)
check(attached, 'a client is attached')
local arrived = vim.wait(10000, function() return #vim.diagnostic.get(buffer) > 0 end, 20)
check(arrived, 'diagnostics arrive')
local codes = {}
for _, d in ipairs(vim.diagnostic.get(buffer)) do codes[d.code] = true end
check(codes['race'] and codes['syntax'], 'the findings of the program: ' .. vim.inspect(codes))

-- A second program of the same folder shares the client.
vim.cmd('split ' .. vim.fn.fnameescape(vim.fn.fnamemodify(os.getenv('VORNIX_PROGRAM'), ':h') .. '/other.txt'))
local other = vim.api.nvim_get_current_buf()
vim.wait(5000, function() return #vim.lsp.buf_get_clients(other) > 0 end, 20)
local first = vim.lsp.buf_get_clients(buffer)
local second = vim.lsp.buf_get_clients(other)
check(next(second) ~= nil and next(first) == next(second), 'one client for one folder')

for _, client in pairs(vim.lsp.get_active_clients()) do client.stop() end
if #failures == 0 then
  io.stdout:write('neovim: the module attached and diagnostics arrived\n')
  vim.cmd('qall!')
else
  io.stdout:write('FAIL: ' .. table.concat(failures, '\nFAIL: ') .. '\n')
  vim.cmd('cquit 1')
end
