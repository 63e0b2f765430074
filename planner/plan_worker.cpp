#include "planner/plan_worker.h"

#include <malloc.h>

namespace quorvix::planner {
namespace {

// The worker plans on its own copies: the window may load another chip file meanwhile.
plan::ChipSet ChipSetOf(const std::vector<plan::ChipProfile>& chips) {
  plan::ChipSet set;
  for (const plan::ChipProfile& chip : chips) set.push_back(&chip);
  return set;
}

}  // namespace

PlanWorker::PlanWorker(QObject* parent) : QObject(parent), context_(new QObject) {
  thread_.setObjectName("planner");
  context_->moveToThread(&thread_);
  connect(&thread_, &QThread::finished, context_, &QObject::deleteLater);
  thread_.start();
}

PlanWorker::~PlanWorker() {
  ++latest_;  // the run in progress stops at its next progress check
  thread_.quit();
  thread_.wait();
}

std::uint64_t PlanWorker::Request(const PlannerInputs& inputs, const PlannerInputs& prefilled,
                                  char separator, std::vector<plan::ChipProfile> chips) {
  const std::uint64_t generation = ++latest_;
  QMetaObject::invokeMethod(
      context_,
      [this, generation, inputs, prefilled, separator, chips = std::move(chips)] {
        const auto stale = [&] { return latest_.load() != generation; };
        // Requests queue up while one runs: only the newest is worth running.
        if (stale()) return;
        std::shared_ptr<const PlanAnswer> answer;
        try {
          answer = std::make_shared<const PlanAnswer>(
              RunPlanJob(inputs, prefilled, ChipSetOf(chips), separator, stale));
        } catch (const PlanCancelled&) {
          ++cancelled_runs_;
          // The heap keeps what a big cancelled plan freed; hand it back, or
          // the window stays as large as its largest plan.
          ::malloc_trim(0);
          return;
        } catch (const std::bad_alloc&) {
          PlanAnswer failed;
          failed.failed = true;
          failed.errors.push_back({Field::General, "the plan needed more memory than there is; "
                                                   "lower \"rows at most\" or the range of R"});
          answer = std::make_shared<const PlanAnswer>(std::move(failed));
        }
        QMetaObject::invokeMethod(this, [this, generation, answer] {
          // Checked again here: a request may have come while this crossed over.
          if (latest_.load() == generation) emit Planned(generation, answer);
        });
      },
      Qt::QueuedConnection);
  return generation;
}

}  // namespace quorvix::planner
