// The candidates of a results table as points: phase-detector frequency
// (log) against |error| (ppm, log) for nearest outputs, the estimated
// in-band noise (or N) for exact ratios. A click selects a row; a selected
// row is ringed.
#pragma once

#include <QWidget>
#include <vector>

class QChart;
class QChartView;
class QScatterSeries;

namespace quorvix::planner {

class RowsModel;

class CandidatesChart : public QWidget {
  Q_OBJECT

 public:
  explicit CandidatesChart(QWidget* parent = nullptr);

  // Plots the rows of `model` (not owned; nullptr for nothing). `nearest`:
  // the model holds nearest outputs.
  void Plot(const RowsModel* model, bool nearest);
  // Rings the points of these model rows.
  void Mark(const std::vector<int>& rows);
  // The model row of each plotted point, in order (for tests).
  const std::vector<int>& PlottedRows() const { return rows_; }
  QChart* chart() const;

 signals:
  void RowClicked(int row);

 private:
  QChartView* view_;
  QScatterSeries* points_ = nullptr;
  QScatterSeries* marked_ = nullptr;
  const RowsModel* model_ = nullptr;
  int x_column_ = -1;
  int y_column_ = -1;
  bool y_absolute_ = false;
  std::vector<int> rows_;
};

}  // namespace quorvix::planner
