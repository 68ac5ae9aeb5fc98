#pragma once
// Runs commands on worker threads and answers them on the main loop.

#include "bridge/dispatcher.h"
#include "shell/glib_handles.h"

#include <memory>
#include <mutex>
#include <vector>

namespace vellux::shell {

// Two pools: one for file-system and font work, and one that gives every open dialog a thread of
// its own. Destroying the runner drains both: it waits for every worker, so no command is still
// running when the table it points into goes, and answers what they finished.
class GlibTaskRunner final : public bridge::TaskRunner {
 public:
  GlibTaskRunner();
  ~GlibTaskRunner() override;
  GlibTaskRunner(const GlibTaskRunner&) = delete;
  GlibTaskRunner& operator=(const GlibTaskRunner&) = delete;

  void run(bridge::RunsOn where, std::function<bridge::Outcome()> work, bridge::PendingReply reply) override;
  void runThenOnMain(std::function<MainThreadStep()> work) override;

 private:
  struct Job;
  void push(GThreadPool* pool, std::unique_ptr<Job> job);
  static void runOnWorker(gpointer data, gpointer self);
  static gboolean deliverOnMain(gpointer self);
  void finished(std::unique_ptr<Job> job);
  void deliverFinished();

  std::mutex mutex_;
  std::vector<std::unique_ptr<Job>> finished_;  // done on a worker, not yet answered
  guint delivery_ = 0;                          // the main loop's source that answers them
  ThreadPoolPtr pool_;
  ThreadPoolPtr dialogThreads_;
};

}  // namespace vellux::shell
