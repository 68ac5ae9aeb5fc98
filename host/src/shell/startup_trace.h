#pragma once
// For the start-up benchmark: with VELLUX_TRACE_STARTUP set to a CSS selector, the program prints
// when the page has loaded and when an element matching the selector first appears, in milliseconds
// since the process started. Without the variable it does nothing.

#include <webkit2/webkit2.h>

namespace vellux::shell {

void markProcessStart();
void traceLoadFinished(WebKitWebView* view);

}  // namespace vellux::shell
