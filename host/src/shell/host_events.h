#pragma once
// Events from the host to the page: close requests, drag-and-drop, menu activations.

#include "bridge/outcome.h"

#include <webkit2/webkit2.h>

#include <string_view>

namespace vellux::shell {

// Dispatches a "vellux-host-event" on the page's document, only while the app's own page is shown.
void emitHostEvent(WebKitWebView* view, std::string_view event, const bridge::json& payload);

// True when the view shows a page of the app's own origin.
bool showsOwnPage(WebKitWebView* view);

}  // namespace vellux::shell
