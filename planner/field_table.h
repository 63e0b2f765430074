// The table of a register image's fields, one a row under the library's
// column titles, as the register panels show it.
#pragma once

#include <string>
#include <vector>

class QString;
class QTableWidget;

namespace quorvix::planner {

// An empty read-only table with FieldTitles as its columns.
QTableWidget* NewFieldTable(const QString& object_name, const QString& accessible_name);

// One row of cells a field (FieldCells), the columns fitted to them.
void ShowFieldCells(QTableWidget* table, const std::vector<std::vector<std::string>>& fields);

}  // namespace quorvix::planner
