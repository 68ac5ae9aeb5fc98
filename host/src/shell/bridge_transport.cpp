#include "shell/bridge_transport.h"

#include "app/app_config.h"
#include "shell/host_events.h"
#include "shell/page_scripts.h"

#include <string>
#include <utility>

namespace vellux::shell {
namespace {

// One pending answer: the reply handle and the script context to build the answer in.
struct PendingReply {
  WebKitScriptMessageReply* reply;
  JSCContext* context;
  bridge::json id;

  void send(const bridge::Outcome& outcome) const {
    bridge::json answer = outcome.toReply();
    answer["id"] = id;
    const std::string text = answer.dump(-1, ' ', false, bridge::json::error_handler_t::replace);
    JSCValue* value = jsc_value_new_string(context, text.c_str());
    webkit_script_message_reply_return_value(reply, value);
    g_object_unref(value);
  }
  void release() const {
    webkit_script_message_reply_unref(reply);
    g_object_unref(context);
  }
};

void addUserScripts(WebKitUserContentManager* manager) {
  const std::string ownPages = std::string(app::kOrigin) + "/*";
  const char* allowList[] = {ownPages.c_str(), nullptr};
  WebKitUserScript* relay =
      webkit_user_script_new_for_world(kRelayScript, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                       WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, kBridgeWorld, allowList, nullptr);
  webkit_user_content_manager_add_script(manager, relay);
  webkit_user_script_unref(relay);
  WebKitUserScript* marker = webkit_user_script_new(kMarkerScript, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                    WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, allowList, nullptr);
  webkit_user_content_manager_add_script(manager, marker);
  webkit_user_script_unref(marker);
}

}  // namespace

BridgeTransport::BridgeTransport(WebKitUserContentManager* manager, WebKitWebView* view,
                                 const bridge::Dispatcher& dispatcher, WindowOperations& window)
    : view_(view), dispatcher_(dispatcher), window_(window) {
  addUserScripts(manager);
  webkit_user_content_manager_register_script_message_handler_with_reply(manager, kBridgeHandler, kBridgeWorld);
  g_signal_connect(manager, "script-message-with-reply-received::vellux", G_CALLBACK(onMessage), this);
}

gboolean BridgeTransport::onMessage(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply,
                                    gpointer self) {
  auto* transport = static_cast<BridgeTransport*>(self);
  if (!jsc_value_is_string(message)) {
    webkit_script_message_reply_return_error_message(reply, "A bridge request must be JSON text.");
    return TRUE;
  }
  char* text = jsc_value_to_string(message);
  const std::string request(text);
  g_free(text);
  transport->handle(request, reply, jsc_value_get_context(message));
  return TRUE;
}

void BridgeTransport::handle(const std::string& text, WebKitScriptMessageReply* reply, JSCContext* context) {
  PendingReply pending{webkit_script_message_reply_ref(reply), JSC_CONTEXT(g_object_ref(context)), nullptr};
  auto answerNow = [&pending](const bridge::Outcome& outcome) {
    pending.send(outcome);
    pending.release();
  };

  // The relay only runs in the app's top frame; this also refuses a page that navigated elsewhere.
  if (!showsOwnPage(view_)) {
    answerNow(bridge::Outcome::error("Only the vellux page may use the host."));
    return;
  }
  const bridge::json request = bridge::json::parse(text, nullptr, false);
  if (request.is_discarded() || !request.is_object() || !request.contains("cmd") || !request["cmd"].is_string()) {
    answerNow(bridge::Outcome::error("The request is not a valid command request."));
    return;
  }
  pending.id = request.value("id", bridge::json(nullptr));
  const std::string name = request["cmd"].get<std::string>();
  bridge::json args = request.value("args", bridge::json::object());

  if (name.find('|') != std::string::npos) {
    auto outcome = window_.perform(name, args);
    answerNow(outcome ? *outcome : bridge::Outcome::error(bridge::notAllowedMessage(name)));
    return;
  }
  dispatcher_.dispatch(name, std::move(args), [pending](bridge::Outcome outcome) {
    pending.send(outcome);
    pending.release();
  });
}

}  // namespace vellux::shell
