#!/usr/bin/env bash
# Fails on any #include "<folder>/..." under src/ that points to a layer the including folder
# may not use. The layers, top to bottom: driver, lsp, frontend, report, analysis,
# specification, common; inside lsp, its parts point down too. Usage: check_layers.sh SRC_DIR
set -euo pipefail
src=${1:?usage: check_layers.sh SRC_DIR}

declare -A allowed=(
  [common]="common"
  [specification]="specification common"
  [analysis]="analysis specification common"
  [report]="report analysis specification common"
  [frontend]="frontend analysis report specification common"
  [lsp]="lsp frontend analysis report specification common"
  [driver]="driver lsp frontend analysis report specification common"
)

# Inside lsp: the server itself (the files of lsp/) over features over workspace over
# transport; "." stands for the files of lsp/ itself.
declare -A allowedInLsp=(
  [transport]="transport"
  [workspace]="workspace transport"
  [features]="features workspace transport"
  [.]=". features workspace transport"
)

# The part of lsp a path below it names: its first folder, or "." for a file of lsp/ itself.
lspPart() {
  [[ $1 == */* ]] && echo "${1%%/*}" || echo .
}

status=0
while IFS= read -r -d '' file; do
  folder=${file#"$src"/}
  folder=${folder%%/*}
  if [[ -z ${allowed[$folder]+set} ]]; then
    echo "$file: folder '$folder' is not a known layer"
    status=1
    continue
  fi
  line=0
  while IFS= read -r text; do
    line=$((line + 1))
    [[ $text =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\"([A-Za-z_]+)/ ]] || continue
    target=${BASH_REMATCH[1]}
    if [[ " ${allowed[$folder]} " != *" $target "* ]]; then
      echo "$file:$line: $folder may not include $target/: $text"
      status=1
    elif [[ $folder == lsp && $target == lsp ]]; then
      [[ $text =~ \"lsp/([^\"]+)\" ]]
      from=$(lspPart "${file#"$src"/lsp/}")
      to=$(lspPart "${BASH_REMATCH[1]}")
      if [[ " ${allowedInLsp[$from]:-} " != *" $to "* ]]; then
        echo "$file:$line: lsp/${from#.} may not include lsp/${to#.}: $text"
        status=1
      fi
    fi
  done <"$file"
done < <(find "$src" -type f \( -name '*.h' -o -name '*.cpp' -o -name '*.l' -o -name '*.y' \) -print0)

[[ $status -eq 0 ]] && echo "layering: every include points down"
exit $status
