#!/usr/bin/env bash
# Makes sure the Debian packages the build, the memory checks (valgrind) and the fuzzing
# harnesses (clang with libFuzzer) need are installed. As root it installs what is
# missing with apt-get; otherwise it prints the install line and stops.
set -euo pipefail
packages=(g++ cmake ninja-build flex bison libtinyxml-dev libgtest-dev pkg-config
          valgrind clang-14 libclang-rt-14-dev)
missing=()
for package in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  [ "$status" = "install ok installed" ] || missing+=("$package")
done
[ "${#missing[@]}" -eq 0 ] && exit 0
if [ "$(id -u)" -eq 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
  exit 0
fi
echo "Missing packages: ${missing[*]}" >&2
echo "Install them with:" >&2
echo "  sudo apt-get install -y ${missing[*]}" >&2
exit 1
