#!/usr/bin/env bash
# Start-up of the tool's window against a minimal Qt window with the same 20
# plain widgets: median time from launch to the window mapped, and peak
# resident memory, over alternating rounds under Xvfb.
#   bench/startup.sh [ROUNDS]   (default 21, after one warm-up round each)
set -euo pipefail
cd "$(dirname "$0")/.."

rounds=${1:-21}
scripts/install-packages.sh
cmake --workflow --preset build >/dev/null

export QT_QPA_PLATFORM=xcb
export BENCH_ROUNDS=$rounds
xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
  set -euo pipefail
  measure() { build/bin/quorvix-map-timer "$1" 2>/dev/null; }
  median() { sort -n | awk "{ v[NR] = \$1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }"; }

  measure build/bin/quorvix >/dev/null
  measure build/bin/quorvix-bench-minimal-window >/dev/null
  : > /tmp/quorvix-startup.$$ ; : > /tmp/minimal-startup.$$
  for ((i = 0; i < BENCH_ROUNDS; i++)); do
    measure build/bin/quorvix >> /tmp/quorvix-startup.$$
    measure build/bin/quorvix-bench-minimal-window >> /tmp/minimal-startup.$$
  done
  q_ms=$(awk "{ print \$2 }" /tmp/quorvix-startup.$$ | median)
  q_kb=$(awk "{ print \$4 }" /tmp/quorvix-startup.$$ | median)
  m_ms=$(awk "{ print \$2 }" /tmp/minimal-startup.$$ | median)
  m_kb=$(awk "{ print \$4 }" /tmp/minimal-startup.$$ | median)
  rm -f /tmp/quorvix-startup.$$ /tmp/minimal-startup.$$
  echo "rounds: $BENCH_ROUNDS (after a warm-up round each)"
  printf "%-16s %10s %14s\n" "" "map (ms)" "peak RSS (MB)"
  awk -v q_ms="$q_ms" -v q_kb="$q_kb" -v m_ms="$m_ms" -v m_kb="$m_kb" "BEGIN {
    printf \"%-16s %10.1f %14.1f\\n\", \"quorvix\", q_ms, q_kb / 1024
    printf \"%-16s %10.1f %14.1f\\n\", \"minimal window\", m_ms, m_kb / 1024
    printf \"%-16s %10.2f %14.2f\\n\", \"ratio\", q_ms / m_ms, q_kb / m_kb
  }"
'
