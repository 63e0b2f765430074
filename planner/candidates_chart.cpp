#include "planner/candidates_chart.h"

#include <QChart>
#include <QChartView>
#include <QLogValueAxis>
#include <QScatterSeries>
#include <QVBoxLayout>
#include <QValueAxis>
#include <cmath>
#include <limits>

#include "planner/rows_model.h"

namespace quorvix::planner {

CandidatesChart::CandidatesChart(QWidget* parent) : QWidget(parent), view_(new QChartView) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(view_);
  view_->setRenderHint(QPainter::Antialiasing);
  view_->setAccessibleName("Candidates plot");
  view_->chart()->legend()->hide();
  view_->chart()->setMargins(QMargins(4, 4, 4, 4));
  setMinimumHeight(200);
}

QChart* CandidatesChart::chart() const { return view_->chart(); }

void CandidatesChart::Plot(const RowsModel* model, bool nearest) {
  QChart* chart = view_->chart();
  chart->removeAllSeries();
  for (QAbstractAxis* axis : chart->axes()) {
    chart->removeAxis(axis);
    delete axis;
  }
  points_ = marked_ = nullptr;
  rows_.clear();
  model_ = model;
  if (!model) return;

  // Step 1: what the y axis shows.
  x_column_ = model->ColumnOf("pd_khz");
  QString y_title;
  bool y_log = true;
  y_absolute_ = false;
  if (nearest) {
    y_column_ = model->ColumnOf("error_ppm");
    y_title = "|Error| (ppm)";
    y_absolute_ = true;
  } else if ((y_column_ = model->ColumnOf("noise_dbc_hz")) >= 0) {
    y_title = "Estimated in-band noise (dBc/Hz)";
    y_log = false;
  } else {
    y_column_ = model->ColumnOf("n");
    y_title = "N";
  }
  if (x_column_ < 0 || y_column_ < 0) {
    chart->setTitle("");
    return;
  }

  // Step 2: the points; a log axis cannot show 0 or less (an exact hit has
  // no error), so those rows are left out of the plot.
  points_ = new QScatterSeries;
  points_->setMarkerSize(8);
  points_->setBorderColor(Qt::transparent);
  marked_ = new QScatterSeries;
  marked_->setMarkerSize(14);
  marked_->setColor(Qt::transparent);
  marked_->setBorderColor(QColor(0xd3, 0x54, 0x00));
  marked_->setPen(QPen(QColor(0xd3, 0x54, 0x00), 2));
  double x_min = std::numeric_limits<double>::infinity(), x_max = 0;
  double y_min = std::numeric_limits<double>::infinity();
  double y_max = -std::numeric_limits<double>::infinity();
  QList<QPointF> points;
  for (int row = 0; row < model->rowCount(); ++row) {
    const double x = model->Value(row, x_column_);
    double y = model->Value(row, y_column_);
    if (y_absolute_) y = std::fabs(y);
    if (!(x > 0) || std::isnan(y) || (y_log && !(y > 0))) continue;
    points.append({x, y});
    rows_.push_back(row);
    x_min = std::min(x_min, x);
    x_max = std::max(x_max, x);
    y_min = std::min(y_min, y);
    y_max = std::max(y_max, y);
  }
  points_->replace(points);
  chart->addSeries(points_);
  chart->addSeries(marked_);

  // Step 3: axes with some room around the points.
  auto* x_axis = new QLogValueAxis;
  x_axis->setTitleText("Phase detector (kHz)");
  x_axis->setLabelFormat("%g");
  x_axis->setMinorTickCount(-1);
  if (!points.isEmpty()) x_axis->setRange(x_min / 1.5, x_max * 1.5);
  QAbstractAxis* y_axis = nullptr;
  if (y_log) {
    auto* axis = new QLogValueAxis;
    axis->setLabelFormat("%g");
    axis->setMinorTickCount(-1);
    if (!points.isEmpty()) axis->setRange(y_min / 2, y_max * 2);
    y_axis = axis;
  } else {
    auto* axis = new QValueAxis;
    axis->setLabelFormat("%.0f");
    if (!points.isEmpty()) axis->setRange(std::floor(y_min) - 2, std::ceil(y_max) + 2);
    axis->applyNiceNumbers();
    y_axis = axis;
  }
  y_axis->setTitleText(y_title);
  chart->addAxis(x_axis, Qt::AlignBottom);
  chart->addAxis(y_axis, Qt::AlignLeft);
  for (QScatterSeries* series : {points_, marked_}) {
    series->attachAxis(x_axis);
    series->attachAxis(y_axis);
  }
  connect(points_, &QScatterSeries::clicked, this, [this](const QPointF& clicked) {
    const QList<QPointF> all = points_->points();
    for (int i = 0; i < all.size(); ++i) {
      if (all[i] == clicked) {
        emit RowClicked(rows_[static_cast<std::size_t>(i)]);
        return;
      }
    }
  });
}

void CandidatesChart::Mark(const std::vector<int>& rows) {
  if (!marked_) return;
  QList<QPointF> marked;
  const QList<QPointF> all = points_->points();
  for (const int row : rows) {
    for (std::size_t i = 0; i < rows_.size(); ++i) {
      if (rows_[i] == row) marked.append(all[static_cast<int>(i)]);
    }
  }
  marked_->replace(marked);
}

}  // namespace quorvix::planner
