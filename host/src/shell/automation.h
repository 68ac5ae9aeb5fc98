#pragma once
// Automation for the app tests: WebKitWebDriver starts the program with --automation and drives its
// one view through a session.

#include <webkit2/webkit2.h>

namespace vellux::shell {

// Lets WebDriver sessions use `context`: each session is told the app's name and version and gets
// `view`, the main window's view, whenever it asks for one. `view` must outlive the context's sessions.
void allowAutomation(WebKitWebContext* context, WebKitWebView* view);

}  // namespace vellux::shell
