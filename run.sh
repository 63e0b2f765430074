#!/usr/bin/env bash
# Builds the tool and starts it on the default example.
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-packages.sh
cmake --workflow --preset build

echo "Exact ratios for 11794 MHz = VCO x 96 from a 10 MHz reference:"
exec build/bin/quorvix-plan 11794 96 10
