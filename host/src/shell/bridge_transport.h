#pragma once
// Carries the page's requests to the dispatcher and the answers back, through a script message
// handler that lives in an isolated script world of the app's own top frame.

#include "bridge/dispatcher.h"
#include "bridge/request_intake.h"
#include "shell/glib_handles.h"

#include <webkit2/webkit2.h>

#include <string>

namespace vellux::shell {

// Installs the relay and the bridge's handler in the view's content manager; every request goes through
// one intake to the one dispatcher, and is answered exactly once. The view must outlive this object.
class BridgeTransport {
 public:
  BridgeTransport(WebKitWebView* view, const bridge::Dispatcher& dispatcher);
  ~BridgeTransport();
  BridgeTransport(const BridgeTransport&) = delete;
  BridgeTransport& operator=(const BridgeTransport&) = delete;

 private:
  static gboolean onMessage(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply,
                            gpointer self);
  void handle(std::string text, WebKitScriptMessageReply* reply, JSCContext* context);

  WebKitWebView* view_;
  GObjectPtr<WebKitUserContentManager> manager_;
  bridge::RequestIntake intake_;
};

}  // namespace vellux::shell
