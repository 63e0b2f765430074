// The planner window: the inputs on the left, the answers of the planner
// library on the right (tables, their summary lines, a plot), recomputed a
// moment after each keystroke on a worker thread.
#pragma once

#include <QMainWindow>
#include <QTimer>
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "plan/chips/chip_profile.h"
#include "plan/output_format.h"
#include "planner/plan_job.h"
#include "planner/plan_worker.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QRadioButton;
class QSortFilterProxyModel;
class QSplitter;
class QTabWidget;
class QTableView;

namespace quorvix::planner {

class CandidatesChart;
class RowsModel;

// How long after the last keystroke the plan runs.
inline constexpr int kDebounceMs = 150;

class PlannerWindow : public QMainWindow {
  Q_OBJECT

 public:
  explicit PlannerWindow(QWidget* parent = nullptr);
  ~PlannerWindow() override;

  PlannerInputs Inputs() const;
  // Fills the fields as given (a chip's limits are not filled in over them)
  // and plans them.
  void SetInputs(const PlannerInputs& inputs);

  // Adds the profiles of a user's chip file to the chip list; false, with
  // the error under the chip field, when it cannot be used.
  bool LoadChipFile(const QString& path);

  // Plans now rather than after the pause (the pause's timer is stopped).
  void PlanNow();

  // The selected rows of the shown table as tab-separated text under a
  // header line, as Ctrl+C copies them.
  QString SelectedRowsText() const;
  // Writes the shown table's plan as the command line would; false with
  // the reason in `error`.
  bool Export(const QString& path, plan::OutputFormat format, QString& error);
  bool SavePlan(const QString& path, QString& error) const;
  bool OpenPlan(const QString& path, QString& error);

  void RestoreSettings();
  void SaveSettings() const;

  // Help › About…: the name, the version and the licence, in a box that
  // does not block (its object name is "AboutBox").
  void ShowAbout();

  // For tests and assistive checks: what is shown.
  RowsModel* Model(Tab tab) const;
  QTableView* View(Tab tab) const;
  QLabel* Summary(Tab tab) const;
  QTabWidget* Tabs() const { return tabs_; }
  QLabel* ErrorLabel(Field field) const;
  QWidget* FieldWidget(Field field) const;
  QLabel* GeneralError() const { return general_error_; }
  CandidatesChart* Chart() const { return chart_; }
  // Whether the results shown belong to the current inputs.
  bool ResultsCurrent() const { return results_current_; }
  const PlanWorker& Worker() const { return *worker_; }

 signals:
  // An answer is on screen: its generation and whether it failed.
  void AnswerShown(std::uint64_t generation, bool failed);

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  struct ResultsPage {
    QWidget* page = nullptr;
    QLabel* summary = nullptr;
    QTableView* view = nullptr;
    RowsModel* model = nullptr;
    QSortFilterProxyModel* proxy = nullptr;
  };

  QWidget* BuildInputs();
  QWidget* BuildResults();
  void BuildMenus();
  ResultsPage BuildPage(const QString& name);
  QLineEdit* AddLineEdit(Field field);

  void Schedule();
  void OnChipChosen(int index);
  void FillChipCombo(const QString& keep);
  const plan::ChipProfile* CurrentChip() const;
  void ShowAnswer(std::uint64_t generation, const std::shared_ptr<const PlanAnswer>& answer);
  void ShowFieldErrors(const std::vector<FieldError>& errors);
  void ChannelModeChanged();
  void EnsureChart();
  void PlotCurrentTab();
  void SyncChartSelection();
  void SelectModelRow(int row);
  ResultsPage& Page(Tab tab) { return pages_[static_cast<std::size_t>(tab)]; }
  const ResultsPage& Page(Tab tab) const { return pages_[static_cast<std::size_t>(tab)]; }
  std::optional<Tab> CurrentTab() const;

  // Inputs.
  QRadioButton* single_ = nullptr;
  QRadioButton* list_ = nullptr;
  QLineEdit* local_ = nullptr;
  QPlainTextEdit* channels_ = nullptr;
  QLineEdit* multipliers_ = nullptr;
  QLineEdit* references_ = nullptr;
  QComboBox* chip_ = nullptr;
  QLineEdit* r_from_ = nullptr;
  QLineEdit* r_to_ = nullptr;
  QLineEdit* pd_min_ = nullptr;
  QLineEdit* pd_max_ = nullptr;
  QLineEdit* n_min_ = nullptr;
  QLineEdit* n_max_ = nullptr;
  QLineEdit* vco_min_ = nullptr;
  QLineEdit* vco_max_ = nullptr;
  QLineEdit* fom_ = nullptr;
  QLineEdit* rows_ = nullptr;
  QLineEdit* nearest_ = nullptr;
  QCheckBox* nearest_always_ = nullptr;
  QCheckBox* common_r_ = nullptr;
  QLabel* command_line_ = nullptr;
  std::map<Field, QWidget*> fields_;
  std::map<Field, QLabel*> errors_;

  // Results.
  QSplitter* results_splitter_ = nullptr;
  QLabel* general_error_ = nullptr;
  QProgressBar* busy_ = nullptr;
  QTabWidget* tabs_ = nullptr;
  std::array<ResultsPage, 3> pages_;
  CandidatesChart* chart_ = nullptr;  // made when there is first something to plot

  std::vector<plan::ChipProfile> chips_;
  QString chip_file_;
  std::string chip_error_;  // the chip file's, or an opened plan's unknown chip
  PlannerInputs prefilled_;  // the limits the chip filled in
  bool filling_ = false;     // fields being set by the window, not typed
  bool results_current_ = false;
  bool nearest_shown_ = false;
  QTimer debounce_;
  QTimer busy_delay_;
  PlanWorker* worker_;
};

}  // namespace quorvix::planner
