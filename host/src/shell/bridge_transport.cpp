#include "shell/bridge_transport.h"

#include "shell/glib_handles.h"
#include "shell/host_events.h"
#include "shell/page_scripts.h"
#include "shell/pure/own_origin.h"

#include <cstddef>
#include <memory>
#include <string>
#include <utility>

namespace vellux::shell {
namespace {

// Drops one reference to a script message reply.
struct ScriptReplyUnref {
  void operator()(WebKitScriptMessageReply* reply) const { webkit_script_message_reply_unref(reply); }
};

// Answers one script message: the reply handle, and the script context the answer's value is made in.
class ScriptReplyChannel final : public bridge::AnswerChannel {
 public:
  // Takes its own references to both objects, because the signal handler only borrows them and the
  // answer may come after it has returned.
  ScriptReplyChannel(WebKitScriptMessageReply* reply, JSCContext* context)
      : reply_(webkit_script_message_reply_ref(reply)), context_(JSC_CONTEXT(g_object_ref(context))) {}

  void deliver(const std::string& answerText) override {
    // A large answer (a file's text) is made in a script context of its own, gone once the answer is
    // sent: made in the bridge's context, its string stayed in this process's script heap until that
    // heap was next collected (a 10 MB file's answer kept ~10 MB for ~12 s).
    const GObjectPtr<JSCContext> own(answerText.size() >= kOwnContextBytes ? jsc_context_new() : nullptr);
    // Made from the text's bytes and length, the string of a whole file's answer is made several times
    // faster than from a C string (and a plain ASCII text stays a string of one byte a character).
    // The value copies the bytes.
    const GBytesPtr bytes(g_bytes_new_static(answerText.data(), answerText.size()));
    const GObjectPtr<JSCValue> value(jsc_value_new_string_from_bytes(own ? own.get() : context_.get(), bytes.get()));
    webkit_script_message_reply_return_value(reply_.get(), value.get());
  }

 private:
  // A context costs ~0.6 ms to make and drop.
  static constexpr std::size_t kOwnContextBytes = std::size_t{256} * 1024;

  std::unique_ptr<WebKitScriptMessageReply, ScriptReplyUnref> reply_;
  GObjectPtr<JSCContext> context_;
};

// Drops one reference to a user script.
struct UserScriptUnref {
  void operator()(WebKitUserScript* script) const { webkit_user_script_unref(script); }
};
using UserScriptPtr = std::unique_ptr<WebKitUserScript, UserScriptUnref>;

void addUserScripts(WebKitUserContentManager* manager) {
  const std::string ownPages = ownPagesPattern();
  // WebKit reads the list up to the null entry. The first entry points into `ownPages`, which
  // therefore has to live until both scripts are made.
  const char* allowList[] = {ownPages.c_str(), nullptr};
  // The relay goes into the same script world as the message handler registered in the
  // constructor; in any other world it would not find that handler.
  const UserScriptPtr relay(webkit_user_script_new_for_world(kRelayScript, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, kBridgeWorld,
                                                             allowList, nullptr));
  webkit_user_content_manager_add_script(manager, relay.get());
  // Made without a world name, so this one runs in the page's own world, beside the page's
  // scripts.
  const UserScriptPtr marker(webkit_user_script_new(kMarkerScript, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                    WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, allowList, nullptr));
  webkit_user_content_manager_add_script(manager, marker.get());
}

}  // namespace

BridgeTransport::BridgeTransport(WebKitWebView* view, const bridge::Dispatcher& dispatcher)
    : view_(view),
      manager_(WEBKIT_USER_CONTENT_MANAGER(g_object_ref(webkit_web_view_get_user_content_manager(view)))),
      intake_(dispatcher) {
  addUserScripts(manager_.get());
  webkit_user_content_manager_register_script_message_handler_with_reply(manager_.get(), kBridgeHandler, kBridgeWorld);
  // The part after "::" limits the signal to one handler name and has to match kBridgeHandler, or
  // no message would arrive here.
  g_signal_connect(manager_.get(), "script-message-with-reply-received::vellux", G_CALLBACK(onMessage), this);
}

// The view shares the manager and can keep it alive after this object, so a handler left connected
// would be called with a dangling `self`.
BridgeTransport::~BridgeTransport() { g_signal_handlers_disconnect_by_data(manager_.get(), this); }

gboolean BridgeTransport::onMessage(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply,
                                    gpointer self) {
  auto* transport = static_cast<BridgeTransport*>(self);
  if (!jsc_value_is_string(message)) {
    webkit_script_message_reply_return_error_message(reply, "A bridge request must be JSON text.");
    // TRUE tells WebKit that the reply is taken care of, which holds for a refusal as well.
    return TRUE;
  }
  const GCharPtr text(jsc_value_to_string(message));
  transport->handle(text.get(), reply, jsc_value_get_context(message));
  return TRUE;
}

void BridgeTransport::handle(std::string text, WebKitScriptMessageReply* reply, JSCContext* context) {
  // Made before the page check, so that a refusal goes back in the same form as any other answer.
  auto channel = std::make_unique<ScriptReplyChannel>(reply, context);
  // The relay only runs in the app's top frame; this also refuses a page that navigated elsewhere.
  if (!showsOwnPage(view_)) {
    bridge::PendingReply(nullptr, std::move(channel))
        .answer(bridge::Outcome::error("Only the vellux page may use the host."));
    return;
  }
  intake_.receive(std::move(text), std::move(channel));
}

}  // namespace vellux::shell
