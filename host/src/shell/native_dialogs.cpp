#include "shell/native_dialogs.h"

#include "commands/dialog_rules.h"
#include "fs/file_operations.h"
#include "shell/glib_handles.h"

#include <gtk/gtk.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>

namespace vellux::shell {

using commands::DialogKind;
using commands::DialogRequest;

// One dialog from the request to the answer, shared by the waiting worker and the main loop's callbacks.
class PendingDialog {
 public:
  PendingDialog(DialogRequest request, DialogPlacement& placement)
      : request_(std::move(request)), placement_(placement) {}
  const DialogRequest& request() const { return request_; }
  DialogPlacement& placement() const { return placement_; }
  GtkFileChooserNative* chooser() const { return chooser_.get(); }
  void adoptChooser(GtkFileChooserNative* chooser) { chooser_.reset(chooser); }

  // Main thread only. The chooser is let go once the main loop is idle again: its response handler,
  // which holds this record, may still be running.
  void complete(std::optional<std::string> path) {
    finish(std::move(path));
    if (chooser_)
      g_idle_add(
          +[](gpointer chooser) {
            const GObjectPtr<GtkFileChooserNative> released(static_cast<GtkFileChooserNative*>(chooser));
            return G_SOURCE_REMOVE;
          },
          chooser_.release());
  }

  // Main thread, after the main loop: cancelled, and the chooser closed and let go at once.
  void dismiss() {
    finish(std::nullopt);
    if (chooser_) gtk_native_dialog_destroy(GTK_NATIVE_DIALOG(chooser_.get()));
    chooser_.reset();
  }

  std::optional<std::string> wait() {
    std::unique_lock lock(mutex_);
    answered_.wait(lock, [this] { return done_; });
    return path_;
  }

 private:
  void finish(std::optional<std::string> path) {
    {
      std::lock_guard lock(mutex_);
      if (done_) return;
      done_ = true;
      path_ = std::move(path);
    }
    answered_.notify_all();
  }

  DialogRequest request_;
  DialogPlacement& placement_;
  GObjectPtr<GtkFileChooserNative> chooser_;
  std::mutex mutex_;
  std::condition_variable answered_;
  bool done_ = false;
  std::optional<std::string> path_;
};

namespace {

using Shared = std::shared_ptr<PendingDialog>;

// GLib callbacks carry one pointer; each carries its own shared reference, dropped by the destroy notify.
gpointer holdFor(const Shared& pending) { return std::make_unique<Shared>(pending).release(); }
void releaseHold(gpointer data) { std::unique_ptr<Shared>(static_cast<Shared*>(data)); }
Shared& held(gpointer data) { return *static_cast<Shared*>(data); }

GtkFileChooserAction actionFor(DialogKind kind) {
  switch (kind) {
    case DialogKind::OpenFile: return GTK_FILE_CHOOSER_ACTION_OPEN;
    case DialogKind::PickFolder: return GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER;
    case DialogKind::SaveFile: return GTK_FILE_CHOOSER_ACTION_SAVE;
  }
  return GTK_FILE_CHOOSER_ACTION_OPEN;
}

void showChooser(const Shared& pending);

// The chooser asked about replacing the name the user typed; the extension added here makes another
// name, so replacing that one needs its own answer. Declining goes back to the chooser.
void confirmReplacement(const Shared& pending, const std::string& path) {
  const GCharPtr name(g_path_get_basename(path.c_str()));
  const GCharPtr folder(g_path_get_dirname(path.c_str()));
  const GCharPtr folderName(g_path_get_basename(folder.get()));
  GtkWidget* question = gtk_message_dialog_new(pending->placement().owner, GTK_DIALOG_DESTROY_WITH_PARENT,
                                               GTK_MESSAGE_QUESTION, GTK_BUTTONS_NONE,
                                               "A file named \u201c%s\u201d already exists. "
                                               "Do you want to replace it?",
                                               name.get());
  gtk_message_dialog_format_secondary_text(GTK_MESSAGE_DIALOG(question),
                                           "The file already exists in \u201c%s\u201d. Replacing it will "
                                           "overwrite its contents.",
                                           folderName.get());
  gtk_dialog_add_buttons(GTK_DIALOG(question), "_Cancel", GTK_RESPONSE_CANCEL, "_Replace", GTK_RESPONSE_ACCEPT,
                         nullptr);
  gtk_dialog_set_default_response(GTK_DIALOG(question), GTK_RESPONSE_CANCEL);
  gtk_window_set_title(GTK_WINDOW(question), pending->request().title.c_str());

  struct Confirmation {
    Shared pending;
    std::string path;
  };
  auto* confirmation = std::make_unique<Confirmation>(Confirmation{pending, path}).release();
  g_signal_connect_data(
      question, "response", G_CALLBACK(+[](GtkDialog* dialog, gint response, gpointer data) {
        auto* confirmation = static_cast<Confirmation*>(data);
        if (response == GTK_RESPONSE_ACCEPT) confirmation->pending->complete(confirmation->path);
        else showChooser(confirmation->pending);
        gtk_widget_destroy(GTK_WIDGET(dialog));
      }),
      confirmation, +[](gpointer data, GClosure*) { std::unique_ptr<Confirmation>(static_cast<Confirmation*>(data)); },
      GConnectFlags(0));
  gtk_widget_show_all(question);
}

void onResponse(GtkNativeDialog* dialog, gint response, gpointer data) {
  const Shared& pending = held(data);
  if (response != GTK_RESPONSE_ACCEPT) {
    pending->complete(std::nullopt);
    return;
  }
  const GCharPtr chosen(gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dialog)));
  if (!chosen) {
    // A location that is not a local file (a remote share the system has not mounted) cannot be used.
    pending->complete(std::nullopt);
    return;
  }
  std::string path(chosen.get());
  const GCharPtr chosenFolder(g_path_get_dirname(path.c_str()));
  pending->placement().lastFolder =
      pending->request().kind == DialogKind::PickFolder ? path : std::string(chosenFolder.get());
  const DialogRequest& request = pending->request();
  if (request.kind != DialogKind::SaveFile) {
    pending->complete(path);
    return;
  }
  // The chooser asked before replacing the name as typed; a name made longer here needs its own answer.
  const std::string withExtension = commands::withDefaultExtension(path, request.filter);
  if (withExtension == path) {
    pending->complete(path);
    return;
  }
  path = withExtension;
  if (fs::entryExists(path)) confirmReplacement(pending, path);
  else pending->complete(path);
}

void showChooser(const Shared& pending) { gtk_native_dialog_show(GTK_NATIVE_DIALOG(pending->chooser())); }

bool isFolder(const std::string& path) { return g_file_test(path.c_str(), G_FILE_TEST_IS_DIR) != FALSE; }

GtkFileChooserNative* buildChooser(const DialogRequest& request, const DialogPlacement& placement) {
  // Transient for the main window, so it stays above it, but not modal: the window stays usable.
  GtkFileChooserNative* chooser =
      gtk_file_chooser_native_new(request.title.c_str(), placement.owner, actionFor(request.kind), nullptr, nullptr);
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(chooser), FALSE);
  GtkFileChooser* fileChooser = GTK_FILE_CHOOSER(chooser);
  const auto startFolder = commands::startFolderFor(request, placement.lastFolder, g_get_home_dir(), isFolder);
  gtk_file_chooser_set_current_folder(fileChooser, startFolder.c_str());
  gtk_file_chooser_set_select_multiple(fileChooser, FALSE);
  gtk_file_chooser_set_local_only(fileChooser, TRUE);
  if (request.kind == DialogKind::SaveFile) {
    gtk_file_chooser_set_do_overwrite_confirmation(fileChooser, TRUE);
    if (request.suggestedName) gtk_file_chooser_set_current_name(fileChooser, request.suggestedName->c_str());
  }
  if (request.filter) {
    GtkFileFilter* filter = gtk_file_filter_new();
    gtk_file_filter_set_name(filter, request.filter->name.c_str());
    for (const auto& extension : request.filter->extensions) {
      gtk_file_filter_add_pattern(filter, commands::anyCaseFilterPattern(extension).c_str());
    }
    gtk_file_chooser_add_filter(fileChooser, filter);  // takes the floating reference
  }
  return chooser;
}

gboolean showOnMainLoop(gpointer data) {
  const Shared& pending = held(data);
  GtkFileChooserNative* chooser = buildChooser(pending->request(), pending->placement());
  pending->adoptChooser(chooser);
  g_signal_connect_data(
      chooser, "response", G_CALLBACK(onResponse), holdFor(pending),
      +[](gpointer hold, GClosure*) { releaseHold(hold); }, GConnectFlags(0));
  showChooser(pending);
  return G_SOURCE_REMOVE;
}

}  // namespace

std::optional<std::string> NativeDialogs::choose(const commands::DialogRequest& request) {
  GMainContext* mainContext = g_main_context_default();
  if (g_main_context_is_owner(mainContext)) return std::nullopt;
  auto pending = std::make_shared<PendingDialog>(request, placement_);
  {
    const std::lock_guard lock(mutex_);
    if (dismissed_) return std::nullopt;
    std::erase_if(open_, [](const std::weak_ptr<PendingDialog>& dialog) { return dialog.expired(); });
    open_.push_back(pending);
  }
  g_main_context_invoke_full(mainContext, G_PRIORITY_DEFAULT, showOnMainLoop, holdFor(pending), releaseHold);
  return pending->wait();
}

void NativeDialogs::dismissAll() {
  std::vector<std::weak_ptr<PendingDialog>> open;
  {
    const std::lock_guard lock(mutex_);
    dismissed_ = true;
    open.swap(open_);
  }
  for (const auto& dialog : open) {
    if (const auto pending = dialog.lock()) pending->dismiss();
  }
}

}  // namespace vellux::shell
