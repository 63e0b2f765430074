#include "planner/results_page.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "planner/rows_model.h"

namespace quorvix::planner {

ResultsPage::ResultsPage(const QString& name, QWidget* parent)
    : QWidget(parent),
      summary_(new QLabel),
      model_(new RowsModel(this)),
      proxy_(new QSortFilterProxyModel(this)),
      view_(new QTableView) {
  auto* layout = new QVBoxLayout(this);
  summary_->setWordWrap(true);
  summary_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  summary_->setAccessibleName(name + " summary");
  proxy_->setSourceModel(model_);
  proxy_->setSortRole(RowsModel::kSortRole);
  view_->setModel(proxy_);
  view_->setAccessibleName(name + " table");
  view_->setSortingEnabled(true);
  view_->sortByColumn(-1, Qt::AscendingOrder);  // the planner's own order until a header is clicked
  view_->setSelectionBehavior(QAbstractItemView::SelectRows);
  view_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  view_->setAlternatingRowColors(true);
  view_->verticalHeader()->hide();
  view_->verticalHeader()->setDefaultSectionSize(QFontMetrics(font()).height() + 6);
  view_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  view_->horizontalHeader()->setStretchLastSection(false);
  layout->addWidget(summary_);
  layout->addWidget(view_, 1);
  connect(view_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          &ResultsPage::SelectionChanged);
}

void ResultsPage::Show(const std::optional<plan::CollectedPlan>& plan, const QStringList& before,
                       const QStringList& after) {
  view_->clearSelection();
  if (plan) {
    model_->SetPlan(*plan);
  } else {
    model_->Clear();
  }
  summary_->setText((before + model_->SummaryLines() + after).join('\n'));
}

void ResultsPage::ShowStale(bool stale) {
  view_->setEnabled(!stale);
  summary_->setEnabled(!stale);
}

std::vector<int> ResultsPage::SelectedModelRows() const {
  std::vector<int> rows;
  for (const QModelIndex& index : view_->selectionModel()->selectedRows()) {
    rows.push_back(proxy_->mapToSource(index).row());
  }
  return rows;
}

void ResultsPage::SelectModelRow(int row) {
  const QModelIndex index = proxy_->mapFromSource(model_->index(row, 0));
  view_->selectionModel()->select(index,
                                  QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  view_->scrollTo(index);
}

QString ResultsPage::SelectedRowsText() const {
  QModelIndexList selected = view_->selectionModel()->selectedRows();
  if (selected.isEmpty()) return {};
  std::sort(selected.begin(), selected.end(),
            [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
  QStringList lines;
  QStringList header;
  for (int column = 0; column < model_->columnCount(); ++column) {
    header << model_->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
  }
  lines << header.join('\t');
  for (const QModelIndex& index : selected) {
    const int row = proxy_->mapToSource(index).row();
    QStringList cells;
    for (int column = 0; column < model_->columnCount(); ++column) {
      cells << model_->Text(row, column);
    }
    lines << cells.join('\t');
  }
  return lines.join('\n') + '\n';
}

}  // namespace quorvix::planner
