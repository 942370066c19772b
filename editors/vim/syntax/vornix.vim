" Micro-programs: the three block headers, element names, constants, operators, and characters
" that cannot start a token.
if exists('b:current_syntax')
  finish
endif

syntax case match

" Anything the scanner cannot start a token with; every other group is defined later and wins.
syntax match vornixError /[^ \t\r]/

syntax match vornixName /\<[A-Za-z_][A-Za-z0-9_]*\>/
syntax match vornixOperationName /\<y\d\+\>/
syntax match vornixInstructionName /\<Y\d\+\>/
syntax match vornixConditionName /\<x\d\+\>/

syntax match vornixNumber /\<\d\+\>/
syntax match vornixBinary /"[01|]\+"/
syntax match vornixHex /x"[0-9A-Fa-f]*"/

" ':' alone is a delimiter, ':=' an operator: the later match wins.
syntax match vornixDelimiter /[:()\[\],;.{}]/
syntax match vornixOperator /:=\|\\=\|<=\|>=\|&&\|||\|[<>=+\-^!]/

syntax match vornixHeader /^\s*Micro Instructions \=:/
syntax match vornixHeader /^\s*Micro Operations \=:/
syntax match vornixHeader /^\s*Logical Conditions \=:\_.\{-}File\s\+Draw/

highlight default link vornixError Error
highlight default link vornixName Identifier
highlight default link vornixOperationName Function
highlight default link vornixInstructionName Type
highlight default link vornixConditionName Label
highlight default link vornixNumber Number
highlight default link vornixBinary Number
highlight default link vornixHex Number
highlight default link vornixOperator Operator
highlight default link vornixDelimiter Delimiter
highlight default link vornixHeader PreProc

let b:current_syntax = 'vornix'
