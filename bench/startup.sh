#!/usr/bin/env bash
# Start-up of the tool's window and of the planner window against a minimal
# Qt window with the same 20 plain widgets, and of the planner against a
# second floor, a window with a table view of 1,000 rows and a chart view of
# 100 points: median time from launch to the window mapped, and peak
# resident memory, over alternating rounds under Xvfb.
#   bench/startup.sh [ROUNDS]   (default 21, after one warm-up round each)
set -euo pipefail
cd "$(dirname "$0")/.."

rounds=${1:-21}
scripts/install-packages.sh
# The programs and the timer with their floors; the tests stay configured.
cmake --preset default >/dev/null
cmake --build build --target quorvix quorvix-planner quorvix-bench-minimal-window \
  quorvix-bench-table-chart-window quorvix-map-timer >/dev/null

export QT_QPA_PLATFORM=xcb
export BENCH_ROUNDS=$rounds
xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
  set -euo pipefail
  measure() { build/bin/quorvix-map-timer "$1" 2>/dev/null; }
  median() { sort -n | awk "{ v[NR] = \$1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }"; }

  # A fresh settings directory: the planner starts on its default example.
  export XDG_CONFIG_HOME=$(mktemp -d)
  programs=(quorvix quorvix-planner quorvix-bench-minimal-window quorvix-bench-table-chart-window)
  for program in "${programs[@]}"; do measure build/bin/$program >/dev/null; done
  for program in "${programs[@]}"; do : > /tmp/$program-startup.$$; done
  for ((i = 0; i < BENCH_ROUNDS; i++)); do
    for program in "${programs[@]}"; do measure build/bin/$program >> /tmp/$program-startup.$$; done
  done
  m_ms=$(awk "{ print \$2 }" /tmp/quorvix-bench-minimal-window-startup.$$ | median)
  m_kb=$(awk "{ print \$4 }" /tmp/quorvix-bench-minimal-window-startup.$$ | median)
  echo "rounds: $BENCH_ROUNDS (after a warm-up round each)"
  printf "%-16s %10s %14s %10s %10s\n" "" "map (ms)" "peak RSS (MB)" "map ratio" "RSS ratio"
  for program in quorvix quorvix-planner; do
    ms=$(awk "{ print \$2 }" /tmp/$program-startup.$$ | median)
    kb=$(awk "{ print \$4 }" /tmp/$program-startup.$$ | median)
    awk -v name="$program" -v ms="$ms" -v kb="$kb" -v m_ms="$m_ms" -v m_kb="$m_kb" "BEGIN {
      printf \"%-16s %10.1f %14.1f %10.2f %10.2f\\n\", name, ms, kb / 1024, ms / m_ms, kb / m_kb
    }"
  done
  awk -v m_ms="$m_ms" -v m_kb="$m_kb" "BEGIN {
    printf \"%-16s %10.1f %14.1f\\n\", \"minimal window\", m_ms, m_kb / 1024
  }"
  # The planner against the toolkit parts it shows.
  t_ms=$(awk "{ print \$2 }" /tmp/quorvix-bench-table-chart-window-startup.$$ | median)
  t_kb=$(awk "{ print \$4 }" /tmp/quorvix-bench-table-chart-window-startup.$$ | median)
  p_ms=$(awk "{ print \$2 }" /tmp/quorvix-planner-startup.$$ | median)
  p_kb=$(awk "{ print \$4 }" /tmp/quorvix-planner-startup.$$ | median)
  awk -v t_ms="$t_ms" -v t_kb="$t_kb" -v p_ms="$p_ms" -v p_kb="$p_kb" "BEGIN {
    printf \"%-16s %10.1f %14.1f\\n\", \"table and chart\", t_ms, t_kb / 1024
    printf \"planner against table and chart: map %.2f, RSS %.2f\\n\", p_ms / t_ms, p_kb / t_kb
  }"
  for program in "${programs[@]}"; do rm -f /tmp/$program-startup.$$; done
  rm -rf "$XDG_CONFIG_HOME"
'
