/*
 * Chains two signals: allowing automation on a context connects a handler for sessions that start,
 * and that handler describes the program to the session and connects a second handler, which hands
 * over the view. The view travels through both as plain user data.
 */
#include "shell/automation.h"

#include "app/app_config.h"
#include "app/version.h"

#include <memory>

namespace vellux::shell {
namespace {

// Drops one reference to an application info.
struct ApplicationInfoUnref {
  void operator()(WebKitApplicationInfo* info) const { webkit_application_info_unref(info); }
};

// Returns the existing view, so a session drives the window already on screen and no second view
// is made for it.
WebKitWebView* onCreateWebView(WebKitAutomationSession*, gpointer view) { return WEBKIT_WEB_VIEW(view); }

void onAutomationStarted(WebKitWebContext*, WebKitAutomationSession* session, gpointer view) {
  // The session's application name must equal the browserName the test asks for.
  const std::unique_ptr<WebKitApplicationInfo, ApplicationInfoUnref> info(webkit_application_info_new());
  webkit_application_info_set_name(info.get(), app::kProductName);
  webkit_application_info_set_version(info.get(), app::kVersionMajor, app::kVersionMinor, app::kVersionPatch);
  webkit_automation_session_set_application_info(session, info.get());
  g_signal_connect(session, "create-web-view", G_CALLBACK(onCreateWebView), view);
}

}  // namespace

void allowAutomation(WebKitWebContext* context, WebKitWebView* view) {
  webkit_web_context_set_automation_allowed(context, TRUE);
  // Connecting takes no reference to the view, so the pointer must stay good for as long as the
  // signal can fire.
  g_signal_connect(context, "automation-started", G_CALLBACK(onAutomationStarted), view);
}

}  // namespace vellux::shell
