#include "shell/host_events.h"

#include "shell/pure/own_origin.h"

#include <string>

namespace vellux::shell {

bool showsOwnPage(WebKitWebView* view) {
  const char* uri = webkit_web_view_get_uri(view);
  return uri != nullptr && isOwnPageUri(uri);
}

void emitHostEvent(WebKitWebView* view, std::string_view event, const bridge::json& payload) {
  if (!showsOwnPage(view)) return;
  bridge::json message = bridge::json::object();
  message["event"] = std::string(event);
  message["payload"] = payload;
  // The detail crosses as JSON text; dump() of a string is also a valid script string literal.
  const std::string detail = bridge::json(message.dump(-1, ' ', false, bridge::json::error_handler_t::replace)).dump();
  const std::string script =
      "document.dispatchEvent(new CustomEvent(\"vellux-host-event\", {detail: " + detail + "}));";
  webkit_web_view_evaluate_javascript(view, script.c_str(), static_cast<gssize>(script.size()), nullptr, nullptr,
                                      nullptr, nullptr, nullptr);
}

}  // namespace vellux::shell
