// vellux: a desktop Markdown editor. The host opens one window with a web view, serves the built-in
// front end into it and answers the front end's requests.

#include "app/app_config.h"
#include "app/version.h"
#include "commands/launch_arguments.h"
#include "shell/application.h"
#include "shell/startup_trace.h"
#include "shell/web_view_setup.h"

#include <gtk/gtk.h>
#include <malloc.h>

#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

int main(int argc, char** argv) {
  // A large file's text and its answer to the page are buffers of megabytes made on worker threads.
  // With glibc's moving threshold, the first one freed lifts it, and later ones stay in the threads'
  // heaps after they are freed (about 16 MB kept after opening 10 MB); with a fixed one every buffer
  // this large is mapped on its own and given back when freed.
  mallopt(M_MMAP_THRESHOLD, 512 * 1024);
  vellux::shell::OwnEnvironment ownEnvironment;
  vellux::shell::tuneScriptEngine(ownEnvironment);
  vellux::shell::drawWithoutGl(ownEnvironment);
  vellux::shell::StartupTrace trace;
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
  // Without a display GtkApplication's own start-up would end the program with GTK's terse warning;
  // checking first keeps the sentence the user sees.
  if (!gtk_init_check(nullptr, nullptr)) {
    const char* display = g_getenv("DISPLAY");
    const char* wayland = g_getenv("WAYLAND_DISPLAY");
    std::fprintf(stderr,
                 "vellux: fatal error: cannot open a display (DISPLAY=%s, WAYLAND_DISPLAY=%s); vellux needs a "
                 "graphical session.\n",
                 display != nullptr ? display : "unset", wayland != nullptr ? wayland : "unset");
    return 1;
  }

  trace.mark("gtk-ready");
  const std::unique_ptr<gchar, decltype(&g_free)> workingFolder(g_get_current_dir(), g_free);
  auto checked = vellux::commands::checkLaunchArguments(launchArgs, workingFolder.get());
  for (const auto& refusal : checked.refusals) std::fprintf(stderr, "vellux: %s\n", refusal.c_str());
  vellux::shell::Application application(std::move(checked.kept),
                                         vellux::shell::WindowOptions{automation, ownEnvironment}, trace);
  return application.run();
}
