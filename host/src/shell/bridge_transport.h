#pragma once
// Carries the page's requests to the dispatcher and the answers back, through a script message
// handler that lives in an isolated script world of the app's own top frame.

#include "bridge/dispatcher.h"
#include "shell/window_operations.h"

#include <webkit2/webkit2.h>

namespace vellux::shell {

class BridgeTransport {
 public:
  BridgeTransport(WebKitUserContentManager* manager, WebKitWebView* view, const bridge::Dispatcher& dispatcher,
                  WindowOperations& window);
  BridgeTransport(const BridgeTransport&) = delete;
  BridgeTransport& operator=(const BridgeTransport&) = delete;

 private:
  static gboolean onMessage(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply,
                            gpointer self);
  void handle(const std::string& text, WebKitScriptMessageReply* reply, JSCContext* context);

  WebKitWebView* view_;
  const bridge::Dispatcher& dispatcher_;
  WindowOperations& window_;
};

}  // namespace vellux::shell
