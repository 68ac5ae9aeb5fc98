#include "shell/application.h"

#include "app/app_config.h"
#include "commands/command_set.h"
#include "shell/page_requests.h"

#include <utility>

namespace vellux::shell {

Application::Application(std::vector<std::string> launchArgs, WindowOptions options, StartupTrace& trace)
    : options_(options),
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
  // No arguments: GApplication would otherwise take options it knows out of them.
  return g_application_run(G_APPLICATION(application_.get()), 0, nullptr);
}

void Application::onActivate(GtkApplication* application, gpointer self) {
  auto* app = static_cast<Application*>(self);
  if (app->window_) return;
  // Before the web view exists, so the page's first paint already has the desktop's colour scheme.
  app->colorScheme_ = std::make_unique<DesktopColorScheme>(gtk_settings_get_default());
  app->window_ = std::make_unique<MainWindow>(application, app->options_, app->trace_);
  app->dialogs_.setOwner(app->window_->gtkWindow());
  addPageRequests(app->table_, *app->window_);
  app->window_->connectBridge(app->dispatcher_);
  app->window_->show();
}

}  // namespace vellux::shell
