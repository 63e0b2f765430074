#include "planner/planner_window.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QScrollArea>
#include <QSettings>
#include <QSortFilterProxyModel>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <fstream>
#include <sstream>

#include "plan/chips/chip_catalog.h"
#include "plan/chips/chip_file.h"
#include "planner/candidates_chart.h"
#include "planner/plan_file.h"
#include "planner/rows_model.h"
#include "quorvix/project.h"
#include "search/decimal_separator.h"

namespace quorvix::planner {
namespace {

constexpr char kNoChip[] = "none";
constexpr char kChipFromFile[] = "from file…";
constexpr char kSettingsKey[] = "plan";

const char* const kTabNames[] = {"Exact ratios", "Nearest outputs", "Common R"};

QString Q(const std::string& text) { return QString::fromStdString(text); }
std::string S(const QString& text) { return text.toStdString(); }

const QColor kErrorText(0xb0, 0x3a, 0x2e);
const QColor kInvalidBase(0xfd, 0xec, 0xea);

// Marks a field whose text the planner could not use. A palette rather
// than a style sheet: a sheet on the window slows its start-up.
void MarkInvalid(QWidget* field, bool invalid) {
  if (field->property("invalid").toBool() == invalid) return;
  field->setProperty("invalid", invalid);
  QPalette palette = field->parentWidget()->palette();
  if (invalid) palette.setColor(QPalette::Base, kInvalidBase);
  field->setPalette(palette);
}

void ShowAsError(QLabel* label) {
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, kErrorText);
  label->setPalette(palette);
}

}  // namespace

PlannerWindow::PlannerWindow(QWidget* parent) : QMainWindow(parent), worker_(new PlanWorker(this)) {
  setObjectName("PlannerWindow");
  setWindowTitle("Quorvix planner");
  try {
    chips_ = plan::LoadChipCatalog(std::nullopt);
  } catch (const plan::ChipFileError&) {
    // The packaged profiles are missing: the window still plans without a chip.
  }

  auto* splitter = new QSplitter(Qt::Horizontal);
  splitter->addWidget(BuildInputs());
  splitter->addWidget(BuildResults());
  splitter->setStretchFactor(0, 0);
  splitter->setStretchFactor(1, 1);
  setCentralWidget(splitter);
  BuildMenus();

  debounce_.setSingleShot(true);
  debounce_.setInterval(kDebounceMs);
  connect(&debounce_, &QTimer::timeout, this, &PlannerWindow::PlanNow);
  busy_delay_.setSingleShot(true);
  busy_delay_.setInterval(200);
  connect(&busy_delay_, &QTimer::timeout, busy_, &QWidget::show);
  connect(worker_, &PlanWorker::Planned, this, &PlannerWindow::ShowAnswer);
  resize(1380, 820);
  SetInputs(PlannerInputs());
}

PlannerWindow::~PlannerWindow() = default;

QLineEdit* PlannerWindow::AddLineEdit(Field field) {
  const TextField& row = TextFieldOf(field);
  auto* edit = new QLineEdit;
  edit->setAccessibleName(row.accessible_name);
  edit->setPlaceholderText(row.placeholder);
  connect(edit, &QLineEdit::textEdited, this, &PlannerWindow::Schedule);
  fields_[field] = edit;
  return edit;
}

QWidget* PlannerWindow::BuildInputs() {
  auto* panel = new QWidget;
  auto* column = new QVBoxLayout(panel);
  const auto error_label = [&](Field field) {
    auto* label = new QLabel;
    ShowAsError(label);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->hide();
    errors_[field] = label;
    return label;
  };
  const auto form = [](QGroupBox* box) {
    auto* layout = new QFormLayout(box);
    layout->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    layout->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return layout;
  };
  // A row: the label with its mnemonic, the field(s), the error under them.
  QList<QWidget*> labels;  // one width for the labels of every group, so the fields line up
  const auto add_row = [&](QFormLayout* layout, const QString& label_text, QWidget* buddy,
                           QWidget* fields, std::initializer_list<Field> error_fields) {
    auto* label = new QLabel(label_text);
    labels << label;
    label->setBuddy(buddy);
    auto* cell = new QWidget;
    auto* cell_layout = new QVBoxLayout(cell);
    cell_layout->setContentsMargins(0, 0, 0, 0);
    cell_layout->setSpacing(2);
    cell_layout->addWidget(fields);
    for (const Field field : error_fields) cell_layout->addWidget(error_label(field));
    layout->addRow(label, cell);
  };
  const auto pair = [](QLineEdit* low, QLineEdit* high) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(low);
    auto* dash = new QLabel("to");
    layout->addWidget(dash);
    layout->addWidget(high);
    return row;
  };

  // What to plan.
  auto* wanted = new QGroupBox("Output");
  auto* wanted_form = form(wanted);
  single_ = new QRadioButton("&Wanted output (MHz)");
  single_->setAccessibleName("Plan one wanted output");
  single_->setChecked(true);
  list_ = new QRadioButton("Channel &list (MHz)");
  list_->setAccessibleName("Plan a channel list");
  local_ = AddLineEdit(Field::Local);
  local_->setObjectName("local");
  channels_ = new QPlainTextEdit;
  channels_->setObjectName("channels");
  channels_->setAccessibleName("Channel list (MHz)");
  channels_->setAccessibleDescription("One wanted output a line, or FROM to TO step STEP");
  channels_->setPlaceholderText("one output a line, or\n5725 to 5850 step 5");
  channels_->setTabChangesFocus(true);
  channels_->setFixedHeight(QFontMetrics(channels_->font()).lineSpacing() * 4 + 12);
  fields_[Field::Channels] = channels_;
  connect(channels_, &QPlainTextEdit::textChanged, this, [this] {
    if (!filling_) Schedule();
  });
  connect(single_, &QRadioButton::toggled, this, &PlannerWindow::ChannelModeChanged);
  auto* local_cell = new QWidget;
  auto* local_layout = new QVBoxLayout(local_cell);
  local_layout->setContentsMargins(0, 0, 0, 0);
  local_layout->setSpacing(2);
  local_layout->addWidget(local_);
  local_layout->addWidget(error_label(Field::Local));
  wanted_form->addRow(single_, local_cell);
  labels << single_ << list_;
  auto* list_cell = new QWidget;
  auto* list_layout = new QVBoxLayout(list_cell);
  list_layout->setContentsMargins(0, 0, 0, 0);
  list_layout->setSpacing(2);
  list_layout->addWidget(channels_);
  common_r_ = new QCheckBox("One R for the whole lis&t (common R)");
  common_r_->setAccessibleName("One R for the whole list");
  connect(common_r_, &QCheckBox::toggled, this, &PlannerWindow::Schedule);
  list_layout->addWidget(common_r_);
  list_layout->addWidget(error_label(Field::Channels));
  wanted_form->addRow(list_, list_cell);
  multipliers_ = AddLineEdit(Field::Multipliers);
  multipliers_->setObjectName("multipliers");
  add_row(wanted_form, "M&ultipliers (×)", multipliers_, multipliers_, {Field::Multipliers});
  references_ = AddLineEdit(Field::References);
  references_->setObjectName("references");
  add_row(wanted_form, "Reference&s (MHz)", references_, references_, {Field::References});
  column->addWidget(wanted);

  // The chip and its limits.
  auto* limits = new QGroupBox("Chip and limits");
  auto* limits_form = form(limits);
  chip_ = new QComboBox;
  chip_->setObjectName("chip");
  chip_->setAccessibleName("Chip");
  fields_[Field::Chip] = chip_;
  FillChipCombo(kNoChip);
  connect(chip_, &QComboBox::activated, this, &PlannerWindow::OnChipChosen);
  add_row(limits_form, "&Chip", chip_, chip_, {Field::Chip});
  r_from_ = AddLineEdit(Field::From);
  r_to_ = AddLineEdit(Field::To);
  add_row(limits_form, "&R", r_from_, pair(r_from_, r_to_), {Field::From, Field::To});
  pd_min_ = AddLineEdit(Field::PdMin);
  pd_max_ = AddLineEdit(Field::PdMax);
  add_row(limits_form, "&PD (kHz)", pd_min_, pair(pd_min_, pd_max_), {Field::PdMin, Field::PdMax});
  n_min_ = AddLineEdit(Field::NMin);
  n_max_ = AddLineEdit(Field::NMax);
  add_row(limits_form, "&N", n_min_, pair(n_min_, n_max_), {Field::NMin, Field::NMax});
  vco_min_ = AddLineEdit(Field::VcoMin);
  vco_max_ = AddLineEdit(Field::VcoMax);
  add_row(limits_form, "&VCO (MHz)", vco_min_, pair(vco_min_, vco_max_), {Field::VcoMin, Field::VcoMax});
  fom_ = AddLineEdit(Field::Fom);
  add_row(limits_form, "FO&M (dBc/Hz)", fom_, fom_, {Field::Fom});
  column->addWidget(limits);

  // How much to show.
  auto* shown = new QGroupBox("Results");
  auto* shown_form = form(shown);
  rows_ = AddLineEdit(Field::First);
  add_row(shown_form, "Rows &at most", rows_, rows_, {Field::First});
  nearest_ = AddLineEdit(Field::Nearest);
  nearest_always_ = new QCheckBox("alwa&ys");
  nearest_always_->setAccessibleName("Nearest outputs always");
  nearest_always_->setToolTip("Also when exact ratios exist; otherwise only when none is in range");
  connect(nearest_always_, &QCheckBox::toggled, this, &PlannerWindow::Schedule);
  auto* nearest_row = new QWidget;
  auto* nearest_layout = new QHBoxLayout(nearest_row);
  nearest_layout->setContentsMargins(0, 0, 0, 0);
  nearest_layout->addWidget(nearest_);
  nearest_layout->addWidget(nearest_always_);
  add_row(shown_form, "Nearest &outputs", nearest_, nearest_row, {Field::Nearest});
  column->addWidget(shown);

  int label_width = 0;
  for (QWidget* label : labels) label_width = std::max(label_width, label->sizeHint().width());
  for (QWidget* label : labels) label->setMinimumWidth(label_width);

  command_line_ = new QLabel;
  command_line_->setObjectName("commandLine");
  command_line_->setAccessibleName("The same plan on the command line");
  command_line_->setWordWrap(true);
  command_line_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  column->addWidget(command_line_);
  column->addStretch();

  const QList<QWidget*> order = {single_, local_, list_, channels_, common_r_, multipliers_,
                                 references_, chip_, r_from_, r_to_, pd_min_, pd_max_, n_min_,
                                 n_max_, vco_min_, vco_max_, fom_, rows_, nearest_, nearest_always_};
  for (int i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);

  auto* scroll = new QScrollArea;
  scroll->setWidget(panel);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setMinimumWidth(panel->sizeHint().width() + 24);
  return scroll;
}

PlannerWindow::ResultsPage PlannerWindow::BuildPage(const QString& name) {
  ResultsPage page;
  page.page = new QWidget;
  auto* layout = new QVBoxLayout(page.page);
  page.summary = new QLabel;
  page.summary->setWordWrap(true);
  page.summary->setTextInteractionFlags(Qt::TextSelectableByMouse);
  page.summary->setAccessibleName(name + " summary");
  page.model = new RowsModel(this);
  page.proxy = new QSortFilterProxyModel(this);
  page.proxy->setSourceModel(page.model);
  page.proxy->setSortRole(RowsModel::kSortRole);
  page.view = new QTableView;
  page.view->setModel(page.proxy);
  page.view->setAccessibleName(name + " table");
  page.view->setSortingEnabled(true);
  page.view->sortByColumn(-1, Qt::AscendingOrder);  // the planner's own order until a header is clicked
  page.view->setSelectionBehavior(QAbstractItemView::SelectRows);
  page.view->setSelectionMode(QAbstractItemView::ExtendedSelection);
  page.view->setAlternatingRowColors(true);
  page.view->verticalHeader()->hide();
  page.view->verticalHeader()->setDefaultSectionSize(QFontMetrics(font()).height() + 6);
  page.view->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  page.view->horizontalHeader()->setStretchLastSection(false);
  layout->addWidget(page.summary);
  layout->addWidget(page.view, 1);
  connect(page.view->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          &PlannerWindow::SyncChartSelection);
  return page;
}

QWidget* PlannerWindow::BuildResults() {
  auto* panel = new QWidget;
  auto* layout = new QVBoxLayout(panel);
  auto* status = new QHBoxLayout;
  general_error_ = new QLabel;
  general_error_->setObjectName("generalError");
  general_error_->setAccessibleName("Plan error");
  ShowAsError(general_error_);
  general_error_->setWordWrap(true);
  general_error_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  general_error_->hide();
  errors_[Field::General] = general_error_;
  busy_ = new QProgressBar;
  busy_->setRange(0, 0);
  busy_->setMaximumWidth(160);
  busy_->setFormat("planning…");
  busy_->setTextVisible(true);
  busy_->setAccessibleName("Planning");
  busy_->hide();
  status->addWidget(general_error_, 1);
  status->addWidget(busy_);
  layout->addLayout(status);

  tabs_ = new QTabWidget;
  tabs_->setAccessibleName("Results");
  for (std::size_t i = 0; i < pages_.size(); ++i) {
    pages_[i] = BuildPage(kTabNames[i]);
    tabs_->addTab(pages_[i].page, kTabNames[i]);
  }
  connect(tabs_, &QTabWidget::currentChanged, this, &PlannerWindow::PlotCurrentTab);
  results_splitter_ = new QSplitter(Qt::Vertical);
  results_splitter_->addWidget(tabs_);
  results_splitter_->setChildrenCollapsible(false);
  layout->addWidget(results_splitter_, 1);

  auto* copy = new QAction("&Copy rows", panel);
  copy->setShortcut(QKeySequence::Copy);
  copy->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  connect(copy, &QAction::triggered, this,
          [this] { QGuiApplication::clipboard()->setText(SelectedRowsText()); });
  tabs_->addAction(copy);
  return panel;
}

void PlannerWindow::BuildMenus() {
  QMenu* file = menuBar()->addMenu("&File");
  file->addAction("&Open plan…", QKeySequence::Open, this, [this] {
    const QString path = QFileDialog::getOpenFileName(this, "Open plan", {}, "Plans (*.toml);;All files (*)");
    QString error;
    if (!path.isEmpty() && !OpenPlan(path, error)) QMessageBox::warning(this, "Open plan", error);
  });
  file->addAction("&Save plan…", QKeySequence::Save, this, [this] {
    QString path = QFileDialog::getSaveFileName(this, "Save plan", "plan.toml", "Plans (*.toml)");
    QString error;
    if (!path.isEmpty() && !SavePlan(path, error)) QMessageBox::warning(this, "Save plan", error);
  });
  file->addAction("&Export…", QKeySequence(Qt::CTRL | Qt::Key_E), this, [this] {
    QString filter;
    const QString path = QFileDialog::getSaveFileName(this, "Export the shown table", "plan.csv",
                                                      "CSV (*.csv);;JSON (*.json)", &filter);
    if (path.isEmpty()) return;
    const bool json = path.endsWith(".json", Qt::CaseInsensitive) || filter.startsWith("JSON");
    QString error;
    if (!Export(path, json ? plan::OutputFormat::Json : plan::OutputFormat::Csv, error)) {
      QMessageBox::warning(this, "Export", error);
    }
  });
  file->addSeparator();
  file->addAction("&Quit", QKeySequence::Quit, this, &QWidget::close);

  QMenu* help = menuBar()->addMenu("&Help");
  help->addAction("&About…", this, &PlannerWindow::ShowAbout);
  help->addAction("About &Qt", qApp, &QApplication::aboutQt);
}

void PlannerWindow::ShowAbout() {
  auto* box = new QMessageBox(
      QMessageBox::NoIcon, "About Quorvix planner",
      QString("Quorvix planner %1\n\n"
              "Plans the dividers of an integer-N PLL whose VCO drives a frequency multiplier, "
              "on the same planner as quorvix-plan.\n\n"
              "Licence: GPL-3.0-or-later.")
          .arg(QString::fromLatin1(kVersion)),
      QMessageBox::Ok, this);
  box->setObjectName("AboutBox");
  box->setTextFormat(Qt::PlainText);
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->open();
}

void PlannerWindow::FillChipCombo(const QString& keep) {
  chip_->clear();
  chip_->addItem(kNoChip);
  for (const plan::ChipProfile& chip : chips_) {
    chip_->addItem(Q(chip.name));
    chip_->setItemData(chip_->count() - 1, Q(chip.summary), Qt::ToolTipRole);
  }
  chip_->addItem(kChipFromFile);
  const int index = chip_->findText(keep, Qt::MatchFixedString);
  chip_->setCurrentIndex(index >= 0 && keep != kChipFromFile ? index : 0);
}

const plan::ChipProfile* PlannerWindow::CurrentChip() const {
  const QString name = chip_->currentText();
  if (name == kNoChip || name == kChipFromFile) return nullptr;
  return plan::FindChip(chips_, S(name));
}

bool PlannerWindow::LoadChipFile(const QString& path) {
  try {
    chips_ = plan::LoadChipCatalog(S(path));
  } catch (const plan::ChipFileError& error) {
    chip_error_ = error.what();
    ShowFieldErrors({});
    return false;
  }
  chip_file_ = path;
  chip_error_.clear();
  FillChipCombo(chip_->currentText());
  ShowFieldErrors({});
  return true;
}

void PlannerWindow::OnChipChosen(int index) {
  if (chip_->itemText(index) == kChipFromFile) {
    const QString path = QFileDialog::getOpenFileName(this, "Chip profiles", {}, "TOML (*.toml)");
    const QString before = prefilled_.chip.empty() ? QString(kNoChip) : Q(prefilled_.chip);
    if (path.isEmpty() || !LoadChipFile(path)) {
      FillChipCombo(before);
      return;
    }
    FillChipCombo(before);
    chip_->showPopup();
    return;
  }
  // The chip's limits replace those of the chip before; the fields stay editable.
  chip_error_.clear();
  const plan::ChipProfile* chip = CurrentChip();
  const PlannerInputs limits = LimitsOf(chip, DecimalSeparator);
  filling_ = true;
  for (const auto& [edit, text] :
       {std::pair{r_from_, limits.r_from}, {r_to_, limits.r_to}, {pd_min_, limits.pd_min_khz},
        {pd_max_, limits.pd_max_khz}, {n_min_, limits.n_min}, {n_max_, limits.n_max},
        {vco_min_, limits.vco_min_mhz}, {vco_max_, limits.vco_max_mhz}, {fom_, limits.fom_dbc_hz}}) {
    edit->setText(Q(text));
  }
  filling_ = false;
  prefilled_ = limits;
  prefilled_.chip = chip ? chip->name : "";
  Schedule();
}

PlannerInputs PlannerWindow::Inputs() const {
  PlannerInputs inputs;
  inputs.local = S(local_->text());
  inputs.use_channels = list_->isChecked();
  inputs.channels = S(channels_->toPlainText());
  inputs.multipliers = S(multipliers_->text());
  inputs.references = S(references_->text());
  if (const plan::ChipProfile* chip = CurrentChip()) inputs.chip = chip->name;
  inputs.chip_file = S(chip_file_);
  inputs.r_from = S(r_from_->text());
  inputs.r_to = S(r_to_->text());
  inputs.pd_min_khz = S(pd_min_->text());
  inputs.pd_max_khz = S(pd_max_->text());
  inputs.n_min = S(n_min_->text());
  inputs.n_max = S(n_max_->text());
  inputs.vco_min_mhz = S(vco_min_->text());
  inputs.vco_max_mhz = S(vco_max_->text());
  inputs.fom_dbc_hz = S(fom_->text());
  inputs.rows = S(rows_->text());
  inputs.nearest = S(nearest_->text());
  inputs.nearest_always = nearest_always_->isChecked();
  inputs.common_r = common_r_->isChecked();
  return inputs;
}

void PlannerWindow::SetInputs(const PlannerInputs& inputs) {
  filling_ = true;
  if (!inputs.chip_file.empty() && Q(inputs.chip_file) != chip_file_) LoadChipFile(Q(inputs.chip_file));
  FillChipCombo(inputs.chip.empty() ? QString(kNoChip) : Q(inputs.chip));
  if (!inputs.chip.empty() && !CurrentChip()) {
    chip_error_ = "no chip profile '" + inputs.chip + "': planned without a chip";
  }
  prefilled_ = LimitsOf(CurrentChip(), DecimalSeparator);
  prefilled_.chip = inputs.chip;
  local_->setText(Q(inputs.local));
  (inputs.use_channels ? list_ : single_)->setChecked(true);
  channels_->setPlainText(Q(inputs.channels));
  multipliers_->setText(Q(inputs.multipliers));
  references_->setText(Q(inputs.references));
  r_from_->setText(Q(inputs.r_from));
  r_to_->setText(Q(inputs.r_to));
  pd_min_->setText(Q(inputs.pd_min_khz));
  pd_max_->setText(Q(inputs.pd_max_khz));
  n_min_->setText(Q(inputs.n_min));
  n_max_->setText(Q(inputs.n_max));
  vco_min_->setText(Q(inputs.vco_min_mhz));
  vco_max_->setText(Q(inputs.vco_max_mhz));
  fom_->setText(Q(inputs.fom_dbc_hz));
  rows_->setText(Q(inputs.rows));
  nearest_->setText(Q(inputs.nearest));
  nearest_always_->setChecked(inputs.nearest_always);
  common_r_->setChecked(inputs.common_r);
  filling_ = false;
  ChannelModeChanged();
  Schedule();
}

void PlannerWindow::ChannelModeChanged() {
  const bool list = list_->isChecked();
  local_->setEnabled(!list);
  channels_->setEnabled(list);
  common_r_->setEnabled(list);
  if (!filling_) Schedule();
}

void PlannerWindow::Schedule() {
  if (filling_) return;
  debounce_.start();
}

void PlannerWindow::PlanNow() {
  debounce_.stop();
  const PlannerInputs inputs = Inputs();
  const plan::ChipProfile* chip = CurrentChip();
  worker_->Request(inputs, prefilled_, DecimalSeparator, chip ? std::optional(*chip) : std::nullopt);
  if (!busy_delay_.isActive() && !busy_->isVisible()) busy_delay_.start();
}

void PlannerWindow::ShowFieldErrors(const std::vector<FieldError>& errors) {
  std::map<Field, QStringList> messages;
  // A chip file's error stays until a chip file loads or a chip is chosen.
  if (!chip_error_.empty()) messages[Field::Chip] << Q(chip_error_);
  for (const FieldError& error : errors) {
    // A field the form has no place for shows where its value is typed.
    Field shown_at = error.field;
    if (shown_at == Field::CommonR) shown_at = Field::Channels;
    if (shown_at == Field::ChipFile) shown_at = Field::Chip;
    if (!errors_.count(shown_at)) shown_at = Field::General;
    messages[shown_at] << Q(error.Text());
  }
  for (const auto& [field, label] : errors_) {
    const auto found = messages.find(field);
    const bool invalid = found != messages.end();
    QStringList shown = invalid ? found->second : QStringList();
    if (shown.size() > 5) {
      const qsizetype more = shown.size() - 5;
      shown = shown.mid(0, 5) << QString("… and %1 more").arg(more);
    }
    label->setText(shown.join('\n'));
    label->setVisible(invalid);
    if (const auto widget = fields_.find(field); widget != fields_.end()) {
      MarkInvalid(widget->second, invalid);
      widget->second->setAccessibleDescription(invalid ? shown.join(' ') : QString());
    }
  }
}

void PlannerWindow::ShowAnswer(std::uint64_t generation,
                               const std::shared_ptr<const PlanAnswer>& answer) {
  busy_delay_.stop();
  busy_->hide();
  ShowFieldErrors(answer->errors);
  command_line_->setText(answer->command_line.empty() ? QString()
                                                      : "Command line: " + Q(answer->command_line));
  results_current_ = !answer->failed;
  // A failed plan leaves the last answer on screen, greyed: it is not the
  // answer to what is typed now.
  for (ResultsPage& page : pages_) {
    page.view->setEnabled(!answer->failed);
    page.summary->setEnabled(!answer->failed);
  }
  if (chart_) chart_->setEnabled(!answer->failed);
  if (answer->failed) {
    emit AnswerShown(generation, true);
    return;
  }
  const std::optional<plan::CollectedPlan>* plans[] = {&answer->exact, &answer->nearest,
                                                       &answer->common_r};
  const std::optional<Tab> was = CurrentTab();
  for (std::size_t i = 0; i < pages_.size(); ++i) {
    ResultsPage& page = pages_[i];
    page.view->clearSelection();
    if (*plans[i]) {
      page.model->SetPlan(**plans[i]);
    } else {
      page.model->Clear();
    }
    QStringList summary = page.model->SummaryLines();
    if (i == 0) {
      for (const std::string& note : answer->notes) summary << Q(note);
    }
    if (i == static_cast<std::size_t>(Tab::Nearest) && answer->nearest_automatic) {
      summary.prepend("No exact ratio in range: the nearest achievable outputs instead.");
    }
    page.summary->setText(summary.join('\n'));
    tabs_->setTabEnabled(static_cast<int>(i), plans[i]->has_value());
  }
  // Where the answer is: the nearest outputs when nothing is exact.
  if (answer->nearest_automatic) {
    tabs_->setCurrentIndex(static_cast<int>(Tab::Nearest));
  } else if (!was || !tabs_->isTabEnabled(static_cast<int>(*was)) ||
             (*was == Tab::Nearest && nearest_shown_ && !answer->nearest)) {
    tabs_->setCurrentIndex(static_cast<int>(Tab::Exact));
  }
  nearest_shown_ = answer->nearest_automatic;
  PlotCurrentTab();
  emit AnswerShown(generation, false);
}

std::optional<Tab> PlannerWindow::CurrentTab() const {
  const int index = tabs_->currentIndex();
  if (index < 0) return std::nullopt;
  return static_cast<Tab>(index);
}

void PlannerWindow::EnsureChart() {
  if (chart_) return;
  chart_ = new CandidatesChart;
  chart_->setAccessibleName("Candidates plot");
  results_splitter_->addWidget(chart_);
  results_splitter_->setStretchFactor(0, 3);
  results_splitter_->setStretchFactor(1, 2);
  connect(chart_, &CandidatesChart::RowClicked, this, &PlannerWindow::SelectModelRow);
}

void PlannerWindow::PlotCurrentTab() {
  const std::optional<Tab> tab = CurrentTab();
  const bool plottable = tab && *tab != Tab::CommonR && Page(*tab).model->rowCount() > 0;
  if (!plottable && !chart_) return;
  EnsureChart();
  chart_->Plot(plottable ? Page(*tab).model : nullptr, tab == Tab::Nearest);
  SyncChartSelection();
}

void PlannerWindow::SyncChartSelection() {
  const std::optional<Tab> tab = CurrentTab();
  if (!chart_ || !tab) return;
  const ResultsPage& page = Page(*tab);
  std::vector<int> rows;
  for (const QModelIndex& index : page.view->selectionModel()->selectedRows()) {
    rows.push_back(page.proxy->mapToSource(index).row());
  }
  chart_->Mark(rows);
}

void PlannerWindow::SelectModelRow(int row) {
  const std::optional<Tab> tab = CurrentTab();
  if (!tab) return;
  const ResultsPage& page = Page(*tab);
  const QModelIndex index = page.proxy->mapFromSource(page.model->index(row, 0));
  page.view->selectionModel()->select(
      index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  page.view->scrollTo(index);
}

QString PlannerWindow::SelectedRowsText() const {
  const std::optional<Tab> tab = CurrentTab();
  if (!tab) return {};
  const ResultsPage& page = Page(*tab);
  QModelIndexList selected = page.view->selectionModel()->selectedRows();
  if (selected.isEmpty()) return {};
  std::sort(selected.begin(), selected.end(),
            [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
  QStringList lines;
  QStringList header;
  for (int column = 0; column < page.model->columnCount(); ++column) {
    header << page.model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
  }
  lines << header.join('\t');
  for (const QModelIndex& index : selected) {
    const int row = page.proxy->mapToSource(index).row();
    QStringList cells;
    for (int column = 0; column < page.model->columnCount(); ++column) {
      cells << page.model->Text(row, column);
    }
    lines << cells.join('\t');
  }
  return lines.join('\n') + '\n';
}

bool PlannerWindow::Export(const QString& path, plan::OutputFormat format, QString& error) {
  const std::optional<Tab> tab = CurrentTab();
  const RunKind kind = tab == Tab::Nearest   ? RunKind::Nearest
                       : tab == Tab::CommonR ? RunKind::CommonR
                                             : RunKind::Exact;
  std::ofstream out(S(path), std::ios::binary | std::ios::trunc);
  if (!out) {
    error = "cannot write " + path;
    return false;
  }
  std::vector<std::string> report;
  const plan::ChipProfile* chip = CurrentChip();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const bool exported = ExportPlan(Inputs(), prefilled_, chip, DecimalSeparator, kind, format, out, report);
  QApplication::restoreOverrideCursor();
  out.close();
  if (!out) {
    error = "cannot write " + path;
    return false;
  }
  if (!exported) {
    error = Q(report.empty() ? std::string("the plan could not be exported") : report.back());
    return false;
  }
  return true;
}

bool PlannerWindow::SavePlan(const QString& path, QString& error) const {
  std::ofstream out(S(path), std::ios::binary | std::ios::trunc);
  out << PlanFileText(Inputs());
  out.close();
  if (!out) {
    error = "cannot write " + path;
    return false;
  }
  return true;
}

bool PlannerWindow::OpenPlan(const QString& path, QString& error) {
  std::ifstream in(S(path), std::ios::binary);
  if (!in) {
    error = "cannot read " + path;
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  try {
    SetInputs(ReadPlanFile(text.str(), S(path)));
  } catch (const PlanFileError& failure) {
    error = Q(failure.what());
    return false;
  }
  return true;
}

void PlannerWindow::RestoreSettings() {
  const QString text = QSettings().value(kSettingsKey).toString();
  if (text.isEmpty()) {
    SetInputs(Inputs());
    return;
  }
  try {
    SetInputs(ReadPlanFile(S(text), "settings"));
  } catch (const PlanFileError&) {
    SetInputs(PlannerInputs());  // unusable settings: start from the example
  }
}

void PlannerWindow::SaveSettings() const { QSettings().setValue(kSettingsKey, Q(PlanFileText(Inputs()))); }

void PlannerWindow::closeEvent(QCloseEvent* event) {
  SaveSettings();
  event->accept();
}

RowsModel* PlannerWindow::Model(Tab tab) const { return Page(tab).model; }
QTableView* PlannerWindow::View(Tab tab) const { return Page(tab).view; }
QLabel* PlannerWindow::Summary(Tab tab) const { return Page(tab).summary; }
QLabel* PlannerWindow::ErrorLabel(Field field) const { return errors_.at(field); }
QWidget* PlannerWindow::FieldWidget(Field field) const {
  const auto found = fields_.find(field);
  return found == fields_.end() ? nullptr : found->second;
}

}  // namespace quorvix::planner
