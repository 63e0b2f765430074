#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs a build tree into a scratch directory and checks it as a desktop
# and a distribution would read it: nothing outside the prefix, the desktop
# entries (one for each window, starting an installed program), the AppStream
# metadata, the manual pages (one for each program), the completion, and
# quorvix-plan run from the installed tree.
# Usage: scripts/check-install.sh BUILD_DIR
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:?usage: scripts/check-install.sh BUILD_DIR}

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
prefix=/opt/quorvix  # any prefix will do; DESTDIR shows whatever lands outside it
DESTDIR=$stage cmake --install "$build" --prefix "$prefix" >/dev/null
root=$stage$prefix

failures=0
fail() {
  echo "check-install: $*" >&2
  failures=$((failures + 1))
}
# Runs a validator; any output at all (a warning too) counts as a failure.
quiet() {
  local output
  if ! output=$("$@" 2>&1) || [ -n "$output" ]; then
    fail "$* said:"
    echo "$output" >&2
  fi
}

outside=$(cd "$stage" && find . -mindepth 1 ! -type d ! -path ".$prefix/*")
[ -z "$outside" ] || fail "installed outside the prefix: $outside"

started=()  # the programs the desktop entries start
for entry in "$root"/share/applications/*.desktop; do
  quiet desktop-file-validate "$entry"
  icon=$(sed -n 's/^Icon=//p' "$entry")
  [ -f "$root/share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "$entry: no icon $icon.svg"
  program=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")
  [ -x "$root/bin/$program" ] || fail "$entry: starts $program, which is not installed"
  started+=("$program")
done
# Each window installed has its menu entry.
for window in quorvix quorvix-planner; do
  if [ -e "$root/bin/$window" ] && [[ " ${started[*]} " != *" $window "* ]]; then
    fail "no desktop entry starts $window"
  fi
done
for metainfo in "$root"/share/metainfo/*.metainfo.xml; do
  # --no-net: the screenshot's address is not fetched.
  if ! output=$(appstreamcli validate --no-net "$metainfo" 2>&1); then
    fail "appstreamcli validate $metainfo said:"
    echo "$output" >&2
  fi
  while read -r launchable; do
    [ -f "$root/share/applications/$launchable" ] || fail "$metainfo: no desktop entry $launchable"
  done < <(sed -n 's|.*<launchable type="desktop-id">\([^<]*\)</launchable>.*|\1|p' "$metainfo")
done
# Each program has its manual page.
for program in "$root"/bin/*; do
  compgen -G "$root/share/man/man1/$(basename "$program").1*" >/dev/null ||
    fail "no manual page for $(basename "$program")"
done
for page in "$root"/share/man/man1/*; do
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null) || fail "man $page failed"
  [ -z "$warnings" ] || fail "man --warnings $page: $warnings"
done
for completion in "$root"/share/bash-completion/completions/*; do
  quiet bash -n "$completion"
done

# The programs find their data at <bin>/../share/quorvix.
[ -f "$root/share/quorvix/chips.toml" ] || fail "no share/quorvix/chips.toml"
compgen -G "$root/share/quorvix/registers/*.toml" >/dev/null || fail "no share/quorvix/registers/*.toml"

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
said=$("$root/bin/quorvix-plan" --version) || fail "quorvix-plan --version failed"
[ "$said" = "quorvix-plan $version" ] || fail "quorvix-plan --version said '$said', not 'quorvix-plan $version'"
listing=$(LC_ALL=C "$root/bin/quorvix-plan" 11794 96 10) || fail "quorvix-plan 11794 96 10 failed"
expected="34 exact ratios for R 1 to 16384; the smallest, R 480, has N/R = 5897/480"
grep -qF "$expected" <<<"$listing" || fail "quorvix-plan 11794 96 10 did not say: $expected"
decoded=$(LC_ALL=C "$root/bin/quorvix-plan" --chip ADF4351 --decode \
  '0x00C80000 0x08008321 0x00004E42 0x000004B3 0x00A503FC 0x00580005' 10) || fail "quorvix-plan --decode failed"
grep -qF "output 1000 MHz" <<<"$decoded" || fail "quorvix-plan --decode did not find the register maps"

if [ "$failures" -gt 0 ]; then
  echo "check-install: $failures check(s) failed" >&2
  exit 1
fi
echo "check-install: the installed tree of $build passes"
