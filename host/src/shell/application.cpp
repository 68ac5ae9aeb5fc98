#include "shell/application.h"

#include "app/app_config.h"
#include "commands/command_set.h"
#include "shell/page_requests.h"

#include <utility>

namespace vellux::shell {

Application::Application(std::vector<std::string> launchArgs, WindowOptions options, StartupTrace& trace)
    : options_(std::move(options)),
      trace_(trace),
      table_(commands::buildCommandTable({std::move(launchArgs), &dialogs_})),
      dispatcher_(table_, runner_),
      application_(gtk_application_new(app::kIdentifier, G_APPLICATION_NON_UNIQUE)) {
  g_signal_connect(application_.get(), "activate", G_CALLBACK(onActivate), this);
}

Application::~Application() {
  // The dialogs stay above the window, so they go first.
  dialogs_.dismissAll();
  window_.reset();
}

int Application::run() {
  startWindow();
  // No arguments: GApplication would otherwise take options it knows out of them.
  return g_application_run(G_APPLICATION(application_.get()), 0, nullptr);
}

void Application::startWindow() {
  window_ = std::make_unique<MainWindow>(options_, dispatcher_, trace_);
  // While the page's process is still starting, so the page's first paint already has the desktop's
  // colour scheme.
  colorScheme_ = std::make_unique<DesktopColorScheme>(gtk_settings_get_default());
  dialogs_.setOwner(window_->gtkWindow());
  // Before the main loop runs, so the page's first request already finds them.
  addPageRequests(table_, *window_);
}

void Application::onActivate(GtkApplication* application, gpointer self) {
  auto* app = static_cast<Application*>(self);
  // A second activation (the desktop asking again) finds the window already shown.
  if (app->windowShown_) return;
  app->windowShown_ = true;
  app->window_->show(application);
  app->trace_.mark("window-shown");
}

}  // namespace vellux::shell
