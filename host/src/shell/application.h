#pragma once
// The running program: the commands, the workers, the dialogs and the main window, made at start-up
// and let go in an order that keeps every reference valid.

#include "bridge/command_table.h"
#include "bridge/dispatcher.h"
#include "shell/desktop_color_scheme.h"
#include "shell/glib_handles.h"
#include "shell/glib_task_runner.h"
#include "shell/main_window.h"
#include "shell/native_dialogs.h"
#include "shell/startup_trace.h"

#include <gtk/gtk.h>

#include <memory>
#include <string>
#include <vector>

namespace vellux::shell {

// One GtkApplication with one window. It is not single-instance, and it never reads the command line:
// the launch arguments go to the page as they are.
class Application {
 public:
  // `launchArgs` are the arguments after the program path; `trace` must outlive the application.
  Application(std::vector<std::string> launchArgs, WindowOptions options, StartupTrace& trace);
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // Runs until the window is gone; the program's exit status. GTK must already be initialised.
  int run();

 private:
  // The window and its page, loading at once, so the page's processes start while the application
  // registers.
  void startWindow();
  static void onActivate(GtkApplication* application, gpointer self);

  // Members go in reverse order: the window first, then the runner, which waits for its workers before
  // the table they run from goes; the dialogs those workers wait on are dismissed before any of that.
  WindowOptions options_;
  StartupTrace& trace_;
  NativeDialogs dialogs_;
  bridge::CommandTable table_;
  GlibTaskRunner runner_;
  bridge::Dispatcher dispatcher_;
  GObjectPtr<GtkApplication> application_;
  std::unique_ptr<DesktopColorScheme> colorScheme_;
  std::unique_ptr<MainWindow> window_;
  bool windowShown_ = false;
};

}  // namespace vellux::shell
