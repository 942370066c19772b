# bash completion for Vornix                                         -*- shell-script -*-

# Files (-f) or folders (-d) starting with $3, each with the prefix $2; a folder ends with "/"
# and gets no space after it, so that completion can go on inside it.
_Vornix_paths() {
  local path
  while IFS= read -r path; do
    [[ -d $path ]] && path+=/
    COMPREPLY+=("$2$path")
  done < <(compgen "$1" -- "$3")
  [[ ${COMPREPLY[*]-} == */ ]] && compopt -o nospace 2>/dev/null
  return 0
}

_Vornix() {
  local options="-h --help -V --version -q --quiet -v --verbose --spec= --general=
    --diagnostics= --color= --no-source-lines --json= --sarif= --fail-on= -Wno- -W -Werror= -Werror --config=
    --no-config --log= --log-dir= --no-log --baseline= --write-baseline= --show-baselined
    --jobs= -j --list-rules --explain= --lsp --format --check --in-place --"
  local rules="syntax unrecognized-name width width-constant port-direction race unknown-operator
    undefined-operation duplicate-definition bit-outside-width unused-operation
    spec-unknown-element spec-unknown-attribute spec-bad-value spec-duplicate spec-error"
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
    --general | --log-dir) _Vornix_paths -d "$prefix" "$cur" ;;
    --spec | --json | --sarif | --config | --log | --baseline | --write-baseline) _Vornix_paths -f "$prefix" "$cur" ;;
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
