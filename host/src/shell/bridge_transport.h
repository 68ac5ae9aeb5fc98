#pragma once
// Carries the page's requests to the dispatcher and the answers back, through a script message
// handler that lives in an isolated script world of the app's own top frame.

#include "bridge/dispatcher.h"
#include "shell/glib_handles.h"

#include <webkit2/webkit2.h>

#include <string>

namespace vellux::shell {

// Installs the relay and the bridge's handler in the view's content manager; every request goes to the
// one dispatcher, which answers it exactly once. The view must outlive this object.
class BridgeTransport {
 public:
  BridgeTransport(WebKitWebView* view, const bridge::Dispatcher& dispatcher);
  ~BridgeTransport();
  BridgeTransport(const BridgeTransport&) = delete;
  BridgeTransport& operator=(const BridgeTransport&) = delete;

 private:
  static gboolean onMessage(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply,
                            gpointer self);
  void handle(const std::string& text, WebKitScriptMessageReply* reply, JSCContext* context);

  WebKitWebView* view_;
  GObjectPtr<WebKitUserContentManager> manager_;
  const bridge::Dispatcher& dispatcher_;
};

}  // namespace vellux::shell
