#include "planner/rows_model.h"

#include <cmath>
#include <charconv>
#include <limits>

#include "search/decimal_separator.h"

namespace quorvix::planner {

void RowsModel::SetPlan(plan::CollectedPlan collected) {
  beginResetModel();
  plan_ = std::move(collected);
  columns_ = plan_.columns;
  rows_.clear();
  const bool list = plan_.layout == plan::Layout::ChannelList;
  if (list) {
    columns_.insert(columns_.begin(), plan::ChannelLocalColumn());
    columns_.push_back({"status", "Status", 0, plan::ColumnKind::Text});
  }
  for (const plan::CollectedSection& section : plan_.sections) {
    const std::string local =
        section.channel ? (section.channel->local_cell.empty() ? section.channel->text
                                                               : section.channel->local_cell)
                        : "";
    for (const plan::Cells& cells : section.rows) {
      if (!list) {
        rows_.push_back(cells);
        continue;
      }
      plan::Cells row = {local};
      row.insert(row.end(), cells.begin(), cells.end());
      const plan::ChannelStatus status = section.status.value_or(plan::ChannelStatus::Planned(true));
      row.push_back(status.IsFailure() ? status.Text() : plan::ChannelStatus::Planned(true).Text());
      rows_.push_back(std::move(row));
    }
    if (list && section.rows.empty()) {
      plan::Cells row(columns_.size());
      row.front() = local;
      row.back() = section.status ? section.status->Text() : "";
      rows_.push_back(std::move(row));
    }
  }
  endResetModel();
}

void RowsModel::Clear() { SetPlan({}); }

int RowsModel::ColumnOf(const std::string& key) const {
  for (std::size_t i = 0; i < columns_.size(); ++i) {
    if (columns_[i].key == key) return static_cast<int>(i);
  }
  return -1;
}

QString RowsModel::Text(int row, int column) const {
  const plan::Column& shown = columns_[static_cast<std::size_t>(column)];
  return QString::fromStdString(
      plan::TableCellText(shown, rows_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)],
                          DecimalSeparator));
}

double RowsModel::Value(int row, int column) const {
  const std::string& cell = rows_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
  if (cell.empty() || columns_[static_cast<std::size_t>(column)].kind != plan::ColumnKind::Number) {
    return std::numeric_limits<double>::quiet_NaN();
  }
  // Cells are written with "." whatever the locale; strtod would follow LC_NUMERIC.
  double value = 0;
  const auto [end, error] = std::from_chars(cell.data(), cell.data() + cell.size(), value);
  return error == std::errc() ? value : std::numeric_limits<double>::quiet_NaN();
}

QStringList RowsModel::SummaryLines() const {
  QStringList lines;
  for (const plan::CollectedSection& section : plan_.sections) {
    for (const std::string& line : section.title) lines << QString::fromStdString(line);
    for (const std::string& line : section.summary) lines << QString::fromStdString(line);
  }
  return lines;
}

int RowsModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int RowsModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant RowsModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const bool number =
      columns_[static_cast<std::size_t>(index.column())].kind == plan::ColumnKind::Number;
  switch (role) {
    case Qt::DisplayRole:
      return Text(index.row(), index.column());
    case Qt::TextAlignmentRole:
      return QVariant::fromValue(Qt::Alignment(number ? Qt::AlignRight | Qt::AlignVCenter
                                                      : Qt::AlignLeft | Qt::AlignVCenter));
    case kSortRole: {
      if (!number) return Text(index.row(), index.column());
      const double value = Value(index.row(), index.column());
      // Empty cells sort before every number.
      return std::isnan(value) ? -std::numeric_limits<double>::infinity() : value;
    }
    default:
      return {};
  }
}

QVariant RowsModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) {
    return QAbstractTableModel::headerData(section, orientation, role);
  }
  const plan::Column& column = columns_[static_cast<std::size_t>(section)];
  if (role == Qt::DisplayRole) return QString::fromStdString(column.heading);
  if (role == Qt::ToolTipRole) return QString::fromStdString(column.key);
  return {};
}

}  // namespace quorvix::planner
