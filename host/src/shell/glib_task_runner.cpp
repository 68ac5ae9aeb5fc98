#include "shell/glib_task_runner.h"

#include <optional>
#include <utility>

namespace vellux::shell {
namespace {

// As many workers as GLib's own task pool starts with.
constexpr gint kPoolWorkers = 10;

ThreadPoolPtr newPool(GFunc work, gpointer self, gint maxThreads) {
  return ThreadPoolPtr(g_thread_pool_new(work, self, maxThreads, FALSE, nullptr));
}

}  // namespace

struct GlibTaskRunner::Job {
  std::function<bridge::Outcome()> work;
  bridge::PendingReply reply;
  std::optional<bridge::Outcome> outcome;  // none when the work failed without one
};

GlibTaskRunner::GlibTaskRunner()
    : pool_(newPool(runOnWorker, this, kPoolWorkers)), dialogThreads_(newPool(runOnWorker, this, -1)) {}

GlibTaskRunner::~GlibTaskRunner() {
  // Waits for every queued and running job; their answers gather in finished_.
  pool_.reset();
  dialogThreads_.reset();
  if (delivery_ != 0) g_source_remove(delivery_);
  delivery_ = 0;
  deliverFinished();
}

void GlibTaskRunner::run(bridge::RunsOn where, std::function<bridge::Outcome()> work, bridge::PendingReply reply) {
  auto job = std::make_unique<Job>(Job{std::move(work), std::move(reply), std::nullopt});
  // A dialog may stay open as long as the user likes: it gets a thread of its own rather than holding
  // one of the pool's workers. File-system and font work share the pool.
  GThreadPool* pool = where == bridge::RunsOn::DialogThread ? dialogThreads_.get() : pool_.get();
  g_thread_pool_push(pool, job.release(), nullptr);
}

// Worker thread: only the command's own work runs here; it touches no window or web view, and the
// reply stays untouched until the main loop has it back.
void GlibTaskRunner::runOnWorker(gpointer data, gpointer self) {
  std::unique_ptr<Job> job(static_cast<Job*>(data));
  try {
    job->outcome = job->work();
  } catch (...) {
    // Left without an outcome: the reply answers for itself on the main loop.
  }
  static_cast<GlibTaskRunner*>(self)->finished(std::move(job));
}

void GlibTaskRunner::finished(std::unique_ptr<Job> job) {
  const std::lock_guard lock(mutex_);
  finished_.push_back(std::move(job));
  if (delivery_ == 0) delivery_ = g_idle_add(deliverOnMain, this);
}

gboolean GlibTaskRunner::deliverOnMain(gpointer self) {
  auto* runner = static_cast<GlibTaskRunner*>(self);
  {
    const std::lock_guard lock(runner->mutex_);
    runner->delivery_ = 0;
  }
  runner->deliverFinished();
  return G_SOURCE_REMOVE;
}

void GlibTaskRunner::deliverFinished() {
  std::vector<std::unique_ptr<Job>> jobs;
  {
    const std::lock_guard lock(mutex_);
    jobs.swap(finished_);
  }
  for (auto& job : jobs) {
    if (job->outcome) std::move(job->reply).answer(*job->outcome);
  }
}

}  // namespace vellux::shell
