" :compiler vornix -- :make checks the current micro-program and fills the quickfix list from
" the compiler-style findings: errors, warnings and the notes that point at related places,
" with their columns. `:make cpu` names the specification; g:vornix_specification gives a
" default, and g:vornix_executable the checker (default: Vornix on PATH).
if exists('current_compiler')
  finish
endif
let current_compiler = 'vornix'

if exists(':CompilerSet') != 2
  command -nargs=* CompilerSet setlocal <args>
endif

let s:command = [get(g:, 'vornix_executable', 'Vornix'), '-q', '--diagnostics=gcc',
      \ '--color=never', '%']
if exists('g:vornix_specification')
  call add(s:command, shellescape(g:vornix_specification))
endif
execute 'CompilerSet makeprg=' . escape(join(s:command) . ' $*', ' \|"')
unlet s:command

CompilerSet errorformat=%f:%l:%c:\ %trror:\ %m,%f:%l:%c:\ %tarning:\ %m,%f:%l:%c:\ %tote:\ %m,%-G%.%#
