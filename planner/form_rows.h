// Lays out the inputs' form: group boxes of rows, each a label, its fields
// and the error labels of those fields under them. Every group's labels get
// one width, so the fields line up, and Tab follows the rows as laid out.
#pragma once

#include <QList>
#include <QString>
#include <initializer_list>
#include <map>

#include "planner/plan_job.h"

class QFormLayout;
class QLabel;
class QVBoxLayout;
class QWidget;

namespace quorvix::planner {

class FormRows {
 public:
  // How a row's fields sit: one under another, as a range "low to high",
  // or side by side.
  enum class Arrange { Stacked, Range, Beside };

  // Groups are added to `column`.
  explicit FormRows(QVBoxLayout* column) : column_(column) {}

  // Starts a group box titled `title` under the last one.
  void Group(const QString& title);

  // A row of the current group. A text label's mnemonic goes to the first
  // of `fields`; a button as the label (a radio button) is reached by Tab
  // before them. The errors of `errors` show under the fields.
  void Row(const QString& label, const QList<QWidget*>& fields, std::initializer_list<Field> errors,
           Arrange arrange = Arrange::Stacked);
  void Row(QWidget* label, const QList<QWidget*>& fields, std::initializer_list<Field> errors,
           Arrange arrange = Arrange::Stacked);

  // Gives the labels one width and sets the Tab order; once all rows are in.
  void Finish();

  // The error label of each field placed, hidden until there is an error.
  const std::map<Field, QLabel*>& ErrorLabels() const { return errors_; }

 private:
  QVBoxLayout* column_;
  QFormLayout* form_ = nullptr;
  QList<QWidget*> labels_;
  QList<QWidget*> tab_order_;
  std::map<Field, QLabel*> errors_;
};

}  // namespace quorvix::planner
