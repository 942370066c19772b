" Run by vim_runtime.sh in `vim -es` with editors/vim first on 'runtimepath': file type
" detection, syntax groups at known places, and :make through :compiler vornix.
let s:failures = []

function! s:Check(condition, what) abort
  if !a:condition
    call add(s:failures, a:what)
  endif
endfunction

function! s:GroupAt(line, column) abort
  return synIDattr(synID(a:line, a:column, 1), 'name')
endfunction

filetype plugin on
syntax on

" Detection by content.
execute 'edit ' . fnameescape($WORK . '/notes.txt')
call s:Check(&filetype !=# 'vornix', 'a plain .txt file is not a micro-program: ' . &filetype)
execute 'edit ' . fnameescape($WORK . '/cpu.spec')
call s:Check(&filetype ==# 'xml', 'a .spec file with XML is xml: ' . &filetype)
execute 'edit ' . fnameescape($WORK . '/package.spec')
call s:Check(&filetype ==# 'spec', 'an RPM .spec file stays spec: ' . &filetype)
execute 'edit ' . fnameescape($WORK . '/sample.txt')
call s:Check(&filetype ==# 'vornix', 'a file starting with Micro Instructions: is vornix: ' . &filetype)
call s:Check(&l:formatprg =~# '--format -$', 'gq formats with the checker: ' . &l:formatprg)

" line, column, group: one of every group (see the program in vim_runtime.sh)
for [s:line, s:column, s:group] in [
      \ [1, 1, 'vornixHeader'], [2, 1, 'vornixInstructionName'], [2, 4, 'vornixOperator'],
      \ [2, 6, 'vornixOperationName'], [5, 3, 'vornixDelimiter'], [5, 5, 'vornixName'],
      \ [5, 9, 'vornixOperator'], [5, 12, 'vornixName'], [5, 15, 'vornixDelimiter'],
      \ [5, 16, 'vornixNumber'], [5, 17, 'vornixOperator'], [5, 21, 'vornixOperator'],
      \ [5, 25, 'vornixHex'], [6, 11, 'vornixBinary'], [6, 18, 'vornixOperator'],
      \ [7, 11, 'vornixError'], [9, 1, 'vornixHeader'], [9, 22, 'vornixHeader'],
      \ [10, 1, 'vornixConditionName'], [10, 8, 'vornixOperator'], [10, 13, 'vornixOperator'],
      \ ]
  call s:Check(s:GroupAt(s:line, s:column) ==# s:group,
        \ printf('%d:%d is %s, not %s', s:line, s:column, s:GroupAt(s:line, s:column), s:group))
endfor

" :make through the compiler plugin: errors, warnings and notes with their columns.
execute 'edit ' . fnameescape($WORK . '/check/prog.txt')
execute 'cd ' . fnameescape($WORK . '/check')
call s:Check(get(b:, 'current_compiler', get(g:, 'current_compiler', '')) ==# 'vornix',
      \ 'the file type sets the compiler')
silent make cpu
let s:entries = map(filter(getqflist(), 'v:val.valid'),
      \ 'printf("%d:%d %s %s", v:val.lnum, v:val.col, v:val.type, v:val.text)')
call s:Check(len(s:entries) == 8, 'quickfix entries: ' . string(s:entries))
for s:expected in ['2:9 e Y1: race condition for ''a'' in Micro Operations: y1 y2 [race]',
      \ '5:1 n micro-operation y1 is defined here',
      \ '5:10 w y1: different access width of ''b'' (8) and ''1'' (1) [width-constant]',
      \ '9:5 e x1: unrecognized name ''c'' [unrecognized-name]']
  call s:Check(index(s:entries, s:expected) >= 0, 'no quickfix entry ' . s:expected)
endfor
call s:Check(bufname(getqflist()[0].bufnr) =~# 'prog.txt$', 'entries point at the program')

if empty(s:failures)
  call writefile(['ok'], $WORK . '/result')
else
  call writefile(s:failures, $WORK . '/result')
endif
qall!
