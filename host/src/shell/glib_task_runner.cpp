#include "shell/glib_task_runner.h"

#include <gio/gio.h>

#include <memory>
#include <optional>
#include <utility>

namespace vellux::shell {
namespace {

struct Job {
  std::function<bridge::Outcome()> work;
  bridge::Reply done;
  std::optional<bridge::Outcome> outcome;
};

void deleteJob(gpointer data) { delete static_cast<Job*>(data); }

// Worker thread: only the command's own work runs here; it touches no window or web view.
void runOnWorker(GTask* task, gpointer, gpointer data, GCancellable*) {
  auto* job = static_cast<Job*>(data);
  job->outcome = job->work();
  g_task_return_boolean(task, TRUE);
}

// Main loop: hand the answer to the page.
void deliverOnMain(GObject*, GAsyncResult* result, gpointer) {
  auto* job = static_cast<Job*>(g_task_get_task_data(G_TASK(result)));
  job->done(job->outcome ? std::move(*job->outcome) : bridge::Outcome::error("The command ended without an answer."));
}

gboolean deliverFromDialogThread(gpointer data) {
  std::unique_ptr<Job> job(static_cast<Job*>(data));
  job->done(job->outcome ? std::move(*job->outcome) : bridge::Outcome::error("The dialog ended without an answer."));
  return G_SOURCE_REMOVE;
}

gpointer runDialogThread(gpointer data) {
  auto* job = static_cast<Job*>(data);
  job->outcome = job->work();
  g_idle_add(deliverFromDialogThread, job);
  return nullptr;
}

}  // namespace

void GlibTaskRunner::run(bridge::RunsOn where, std::function<bridge::Outcome()> work, bridge::Reply done) {
  auto job = std::make_unique<Job>(Job{std::move(work), std::move(done), std::nullopt});
  if (where == bridge::RunsOn::DialogThread) {
    // A dialog may stay open as long as the user likes: it gets a thread of its own rather than
    // holding one of the pool's workers.
    g_thread_unref(g_thread_new("vellux-dialog", runDialogThread, job.release()));
    return;
  }
  // File-system and font work goes to GLib's pool; answers come back through the main loop.
  GTask* task = g_task_new(nullptr, nullptr, deliverOnMain, nullptr);
  g_task_set_task_data(task, job.release(), deleteJob);
  g_task_run_in_thread(task, runOnWorker);
  g_object_unref(task);
}

}  // namespace vellux::shell
