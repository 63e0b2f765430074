// What the plot of a table shows, worked out once with the table (off the
// window's thread): which columns are the axes, and each plottable row's
// point in axis units (log10 on a log axis), so that binning the points to
// the plot's cells is plain arithmetic.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "planner/rows_table.h"

namespace quorvix::planner {

struct PlotPoints {
  std::string x_title;
  std::string y_title;
  bool y_log = true;
  // Parallel: the point of each plotted row, in table order.
  // Rows the plot leaves out on purpose, said in its title; empty for none.
  std::string note;
  std::vector<double> x;  // log10 of the PD (or integer-boundary offset) in kHz
  std::vector<double> y;  // log10 of |error| or N, or the noise in dBc/Hz
  std::vector<int> rows;
  // Each point's place in the ranges below in 65536ths, so that binning a
  // million points to cells is a multiply and a shift each.
  std::vector<std::uint16_t> x_place, y_place;
  // The point of each table row, or -1 for a row not plotted.
  std::vector<int> point_of_row;
  double x_min = 0, x_max = 0, y_min = 0, y_max = 0;  // over the points; 0 when none

  bool Empty() const { return rows.empty(); }
};

// The points of `table`: PD against |error| (ppm) for nearest outputs,
// against the estimated noise for exact ratios when there is one, else
// against N. Exact fractional-N settings put their integer-boundary offset
// in place of the PD. A row whose value cannot go on a log axis (an exact
// hit has no error, an integer-N row no boundary offset) or that has no
// value is left out. No such column: no points.
//   {pd_khz 100, noise_dbc_hz -80.7}                -> x {2}, y {-80.7}
//   {pd_khz 100, ibs_khz 0.5, noise_dbc_hz -80.7}   -> x {log10 0.5}, y {-80.7}
//   {pd_khz 100, ibs_khz 0, noise_dbc_hz -80.7}     -> none, note "1 integer-N row not plotted: ..."
PlotPoints PointsOf(const RowsTable& table, bool nearest);

// Thinning to the plot's pixels: the points split into `columns` x `rows`
// (at most 65536 each) equal cells over the points' ranges; for each cell that holds a point,
// the index of its first point, in point order. A plot of these shows every
// cell the rows reach and never two markers in one cell.
//   x {0, 0.01, 1}, y {0, 0, 1}, 2 x 2 cells -> {0, 2}
std::vector<int> OnePointPerCell(const PlotPoints& points, int columns, int rows);

// The cell of point `index` as OnePointPerCell counts them (row-major), so
// a row's point can be found among the kept ones.
int CellOf(const PlotPoints& points, int index, int columns, int rows);

}  // namespace quorvix::planner
