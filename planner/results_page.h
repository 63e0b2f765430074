// One tab of the results: a plan's summary lines over a table of its rows,
// sortable by value, whose selected rows copy as text.
#pragma once

#include <QStringList>
#include <QWidget>
#include <optional>
#include <utility>
#include <vector>

#include "planner/plan_job.h"

class QTableView;

namespace quorvix::planner {

class RowsModel;
class SummaryView;

class ResultsPage : public QWidget {
  Q_OBJECT

 public:
  // `name` names the table and the summary for assistive tools.
  explicit ResultsPage(const QString& name, QWidget* parent = nullptr);

  // Shows `plan`'s rows under its summary lines (nothing without a plan);
  // the selection is cleared.
  void Show(const std::optional<ShownPlan>& plan);
  // Greys the table and the summary: they answer inputs typed before.
  void ShowStale(bool stale);

  // The selected rows as ranges of the rows shown, in their order: cheap
  // however many rows are selected.
  std::vector<std::pair<int, int>> SelectedViewRanges() const;
  // The table row (planner order) of a row as shown.
  int TableRowOf(int view_row) const;
  // Selects one table row alone and scrolls to it.
  void SelectTableRow(int row);
  // The selected rows in the order shown as tab-separated text under a
  // header line; "" when none is selected.
  QString SelectedRowsText() const;

  RowsModel* Model() const { return model_; }
  QTableView* View() const { return view_; }
  SummaryView* Summary() const { return summary_; }

 signals:
  void SelectionChanged();

 private:
  void SizeColumns();
  void PutReadFirstColumnsFirst();

  SummaryView* summary_;
  RowsModel* model_;
  QTableView* view_;
};

}  // namespace quorvix::planner
