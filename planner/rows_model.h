// The rows of one collected plan as a table model: the cells exactly as the
// command line's table shows them, sorted by value.
#pragma once

#include <QAbstractTableModel>
#include <vector>

#include "plan/collected_plan.h"

namespace quorvix::planner {

class RowsModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  // Sorting by it orders numbers by value, texts by text.
  static constexpr int kSortRole = Qt::UserRole;

  using QAbstractTableModel::QAbstractTableModel;

  // Shows `plan`: a channel list gets the local column before the plan's
  // own and a status column after them, and a row for a channel without rows.
  void SetPlan(plan::CollectedPlan plan);
  void Clear();

  const std::vector<plan::Column>& Columns() const { return columns_; }
  // The column with this csv key, or -1: "pd_khz".
  int ColumnOf(const std::string& key) const;
  // A cell as the table shows it.
  QString Text(int row, int column) const;
  // A number cell's value (NaN for an empty or text cell).
  double Value(int row, int column) const;
  // The summary lines above the table: titles, then closing lines.
  QStringList SummaryLines() const;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  plan::CollectedPlan plan_;
  std::vector<plan::Column> columns_;
  std::vector<plan::Cells> rows_;  // raw cells ("." numbers, empty for none)
};

}  // namespace quorvix::planner
