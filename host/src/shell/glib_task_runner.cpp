#include "shell/glib_task_runner.h"

#include <memory>
#include <utility>

namespace vellux::shell {
namespace {

// As many workers as GLib's own task pool starts with.
constexpr gint kPoolWorkers = 10;

ThreadPoolPtr newPool(GFunc work, gpointer self, gint maxThreads) {
  return ThreadPoolPtr(g_thread_pool_new(work, self, maxThreads, FALSE, nullptr));
}

}  // namespace

// Made and destroyed on the main thread, so whatever its work holds (a reply, say) goes there too.
struct GlibTaskRunner::Job {
  std::function<MainThreadStep()> work;
  MainThreadStep then;  // none when the work failed without one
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
  auto pending = std::make_shared<bridge::PendingReply>(std::move(reply));
  // The answer's text is written here too: for a large file that is most of the main loop's share.
  auto job = std::make_unique<Job>(Job{[work = std::move(work), pending]() -> MainThreadStep {
                                         return [pending, text = pending->written(work())] {
                                           std::move(*pending).answerWritten(text);
                                         };
                                       },
                                       nullptr});
  // A dialog may stay open as long as the user likes: it gets a thread of its own rather than holding
  // one of the pool's workers. File-system and font work share the pool.
  push(where == bridge::RunsOn::DialogThread ? dialogThreads_.get() : pool_.get(), std::move(job));
}

void GlibTaskRunner::runThenOnMain(std::function<MainThreadStep()> work) {
  push(pool_.get(), std::make_unique<Job>(Job{std::move(work), nullptr}));
}

void GlibTaskRunner::push(GThreadPool* pool, std::unique_ptr<Job> job) {
  // While the runner drains at exit, work that finished may still dispatch more; it is dropped, and a
  // reply it held answers for itself.
  if (pool == nullptr) return;
  g_thread_pool_push(pool, job.release(), nullptr);
}

// Worker thread: only the job's own work runs here; it touches no window or web view, and what it
// hands back waits for the main loop.
void GlibTaskRunner::runOnWorker(gpointer data, gpointer self) {
  std::unique_ptr<Job> job(static_cast<Job*>(data));
  try {
    job->then = job->work();
  } catch (...) {
    // Left without a step: a reply the work held answers for itself on the main loop.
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
    if (job->then) job->then();
  }
}

}  // namespace vellux::shell
