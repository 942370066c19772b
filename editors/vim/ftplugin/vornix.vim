" Micro-programs have no comments and no indentation rules. gq lays lines out with the
" checker's formatter, and :make checks the file (see compiler/vornix.vim).
if exists('b:did_ftplugin')
  finish
endif
let b:did_ftplugin = 1

setlocal comments= commentstring= formatoptions-=t formatoptions-=c
setlocal iskeyword=@,48-57,_
let &l:formatprg = get(g:, 'vornix_executable', 'Vornix') . ' --format -'
compiler vornix

let b:undo_ftplugin = 'setlocal comments< commentstring< formatoptions< iskeyword< formatprg<'
      \ . ' makeprg< errorformat<'
