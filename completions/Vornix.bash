# bash completion for Vornix                                         -*- shell-script -*-

_Vornix() {
  local options="-h --help -V --version -q --quiet -v --verbose --spec= --general=
    --diagnostics= --color= --json= --sarif= --fail-on= -Wno- -W -Werror= -Werror --list-rules --explain= --lsp
    --format --check --in-place --"
  local rules="syntax unrecognized-name width width-constant port-direction race unknown-operator
    undefined-operation duplicate-definition bit-outside-width unused-operation"
  local cur=${COMP_WORDS[COMP_CWORD]} option="" prefix=""
  COMPREPLY=()

  # "--color=al" arrives as "--color" "=" "al" when "=" breaks words, as one word otherwise.
  if [[ $cur == "=" ]]; then
    option=${COMP_WORDS[COMP_CWORD - 1]}
    cur=""
  elif ((COMP_CWORD >= 2)) && [[ ${COMP_WORDS[COMP_CWORD - 1]} == "=" ]]; then
    option=${COMP_WORDS[COMP_CWORD - 2]}
  elif [[ $cur == --*=* ]]; then
    option=${cur%%=*}
    prefix="$option="
    cur=${cur#*=}
  fi

  local word
  for word in "${COMP_WORDS[@]:1:COMP_CWORD-1}"; do
    [[ $word == "--" ]] && return 0 # only names follow: the default file completion
  done

  case $option in
    --diagnostics) COMPREPLY=($(compgen -P "$prefix" -W "gcc" -- "$cur")) ;;
    --color) COMPREPLY=($(compgen -P "$prefix" -W "auto always never" -- "$cur")) ;;
    --fail-on) COMPREPLY=($(compgen -P "$prefix" -W "never error warning" -- "$cur")) ;;
    --explain) COMPREPLY=($(compgen -P "$prefix" -W "$rules" -- "$cur")) ;;
    --general) COMPREPLY=($(compgen -P "$prefix" -d -- "$cur")) ;;
    --spec | --json | --sarif) COMPREPLY=($(compgen -P "$prefix" -f -- "$cur")) ;;
    "")
      case $cur in
        -W*)
          local forms="-Werror" rule
          for rule in $rules; do forms+=" -Wno-$rule -W$rule -Werror=$rule"; done
          COMPREPLY=($(compgen -W "$forms" -- "$cur"))
          ;;
        -*)
          COMPREPLY=($(compgen -W "$options" -- "$cur"))
          [[ ${COMPREPLY[0]-} == *[=-] ]] && compopt -o nospace 2>/dev/null
          ;;
      esac
      ;;
  esac
  return 0
}
complete -o default -F _Vornix Vornix
