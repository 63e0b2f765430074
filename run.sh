#!/usr/bin/env bash
# Builds the tool and opens its window.
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-packages.sh run
cmake --workflow --preset build

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "There is no display here: the Quorvix window needs a desktop session."
  echo "The same search on the window's default inputs (11794 MHz = VCO x 96, 10 MHz reference):"
  build/bin/quorvix-plan 11794 96 10
  echo "To see the window anyway, scripts/screenshot.sh renders it to docs/screenshot.png."
  exit 0
fi
exec build/bin/quorvix
