// vellux: a desktop Markdown editor. The host opens one window with a web view, serves the built-in
// front end into it and answers the front end's commands.

#include "app/app_config.h"
#include "bridge/dispatcher.h"
#include "commands/command_set.h"
#include "shell/glib_task_runner.h"
#include "shell/main_window.h"
#include "shell/native_dialogs.h"
#include "shell/startup_trace.h"

#include <gtk/gtk.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  vellux::shell::markProcessStart();
  std::vector<std::string> launchArgs(argv + 1, argv + argc);
  bool automation = false;
  for (const auto& arg : launchArgs) {
    if (arg == "--version") {
      std::printf("%s %s\n", vellux::app::kProductName, vellux::app::kVersion);
      return 0;
    }
    if (arg == "--automation") automation = true;
  }

  g_set_prgname(vellux::app::kProductName);
  g_set_application_name(vellux::app::kProductName);
  if (!gtk_init_check(nullptr, nullptr)) {
    const char* display = g_getenv("DISPLAY");
    const char* wayland = g_getenv("WAYLAND_DISPLAY");
    std::fprintf(stderr,
                 "vellux: fatal error: cannot open a display (DISPLAY=%s, WAYLAND_DISPLAY=%s); vellux needs a "
                 "graphical session.\n",
                 display != nullptr ? display : "unset", wayland != nullptr ? wayland : "unset");
    return 1;
  }

  vellux::shell::NativeDialogs dialogs;
  vellux::commands::CommandServices services{launchArgs, &dialogs};
  const vellux::bridge::CommandTable table = vellux::commands::buildCommandTable(services);
  vellux::shell::GlibTaskRunner runner;
  const vellux::bridge::Dispatcher dispatcher(table, runner);

  vellux::shell::MainWindow window(dispatcher, vellux::shell::WindowOptions{automation});
  window.show();
  gtk_main();
  // The runner drains its workers before the table goes; a worker waiting for a dialog would wait forever.
  dialogs.dismissAll();
  return 0;
}
