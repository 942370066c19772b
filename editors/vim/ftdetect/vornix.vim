" Micro-programs are told by their first line, not by their extension: every micro-program
" starts with its 'Micro Instructions:' header. A .spec file that holds XML (the checker's
" specification files) is XML, not an RPM spec file.
augroup vornix_ftdetect
  autocmd!
  autocmd BufNewFile,BufRead * if getline(1) =~# '^\s*Micro Instructions \=:' | set filetype=vornix | endif
  autocmd BufNewFile,BufRead *.spec if getline(1) =~# '^\%(\xef\xbb\xbf\)\=\s*<\%(?xml\|external_specifications\)' | set filetype=xml | endif
augroup END
