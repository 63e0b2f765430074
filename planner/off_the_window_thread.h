// Work that may take longer than a frame, done on a thread of its own while
// the window's event loop keeps painting; the caller waits for the result
// as for a plain call. Input events wait too, so nothing typed meanwhile
// acts on a half-done state.
#pragma once

#include <QEventLoop>
#include <QMetaObject>
#include <exception>
#include <optional>
#include <thread>
#include <utility>

namespace quorvix::planner {

// `work` must not touch widgets; what it throws is rethrown here.
template <typename Work>
auto OffTheWindowThread(Work work) -> decltype(work()) {
  using Result = decltype(work());
  std::optional<Result> result;
  std::exception_ptr failure;
  QEventLoop loop;
  std::thread worker([&] {
    try {
      result.emplace(work());
    } catch (...) {
      failure = std::current_exception();
    }
    // Queued: a quit posted before the loop runs still ends it.
    QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
  });
  loop.exec(QEventLoop::ExcludeUserInputEvents);
  worker.join();
  if (failure) std::rethrow_exception(failure);
  return std::move(*result);
}

}  // namespace quorvix::planner
