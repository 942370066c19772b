-- require('vornix').setup({ cmd = { 'vornix-ls' }, init_options = { ... } }) starts the
-- language server for every buffer of file type vornix: with vim.lsp.start where Neovim has it
-- (0.8 and later), else with vim.lsp.start_client and vim.lsp.buf_attach_client (0.7), one
-- client per project folder.
local M = {}

local defaults = {
  name = 'vornix',
  cmd = { 'vornix-ls' },
  -- the folder of the nearest vornix.toml, else the file's own folder
  root_markers = { 'vornix.toml' },
}

local function root_of(file, markers)
  local folder = vim.fn.fnamemodify(file, ':p:h')
  for _, marker in ipairs(markers) do
    local found = vim.fn.findfile(marker, folder .. ';')
    if found ~= '' then
      return vim.fn.fnamemodify(found, ':p:h')
    end
  end
  return folder
end

local function client_config(options, root)
  return {
    name = options.name,
    cmd = options.cmd,
    root_dir = root,
    init_options = options.init_options,
    settings = options.settings,
    on_attach = options.on_attach,
    capabilities = options.capabilities,
    flags = options.flags,
  }
end

-- Neovim 0.7: one client per root folder, started once and attached to each buffer.
local clients = {}

local function attach(options, buffer)
  local file = vim.api.nvim_buf_get_name(buffer)
  local root = root_of(file ~= '' and file or vim.fn.getcwd() .. '/x', options.root_markers)
  if vim.lsp.start then
    return vim.lsp.start(client_config(options, root), { bufnr = buffer })
  end
  local id = clients[root]
  if id == nil or vim.lsp.get_client_by_id(id) == nil then
    id = vim.lsp.start_client(client_config(options, root))
    clients[root] = id
  end
  if id ~= nil then
    vim.lsp.buf_attach_client(buffer, id)
  end
  return id
end

function M.setup(options)
  options = vim.tbl_deep_extend('force', defaults, options or {})
  local group = vim.api.nvim_create_augroup('vornix_lsp', { clear = true })
  vim.api.nvim_create_autocmd('FileType', {
    group = group,
    pattern = 'vornix',
    callback = function(args)
      attach(options, args.buf)
    end,
  })
  -- buffers that already have the file type
  for _, buffer in ipairs(vim.api.nvim_list_bufs()) do
    if vim.api.nvim_buf_is_loaded(buffer) and vim.bo[buffer].filetype == 'vornix' then
      attach(options, buffer)
    end
  end
end

return M
