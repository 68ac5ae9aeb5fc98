/*
 * Prints start-up times to standard output, measured from the object's construction. After the
 * load is reported, a script asks the page whether the selector matches; a false or failed answer
 * leads to another query 5 ms later, and a true one prints the ready line and ends the cycle. An
 * empty selector silences both public calls.
 */
#include "shell/startup_trace.h"

#include "bridge/outcome.h"
#include "shell/glib_handles.h"

#include <cstdio>
#include <memory>

namespace vellux::shell {
namespace {

std::string selectorToTrace() {
  const char* selector = g_getenv("VELLUX_TRACE_STARTUP");
  return selector != nullptr ? selector : "";
}

}  // namespace

StartupTrace::StartupTrace() : start_(g_get_monotonic_time()), selector_(selectorToTrace()) {}

// The GLib clock counts microseconds: a difference of 12345 becomes 12.345 and prints as 12.3.
double StartupTrace::elapsedMs() const { return static_cast<double>(g_get_monotonic_time() - start_) / 1000.0; }

void StartupTrace::mark(const char* step) const {
  if (selector_.empty()) return;
  std::printf("vellux-trace %s %.1f\n", step, elapsedMs());
  std::fflush(stdout);
}

void StartupTrace::loadFinished(WebKitWebView* view) {
  if (selector_.empty()) return;
  std::printf("vellux-trace load-finished %.1f\n", elapsedMs());
  std::fflush(stdout);
  poll(view);
}

void StartupTrace::poll(WebKitWebView* view) {
  // Dumped as JSON, a selector with quotes in it still forms one script string.
  const std::string script = "!!document.querySelector(" + bridge::json(selector_).dump() + ")";
  webkit_web_view_evaluate_javascript(view, script.c_str(), -1, nullptr, nullptr, nullptr, onPollAnswer, this);
}

void StartupTrace::onPollAnswer(GObject* source, GAsyncResult* result, gpointer self) {
  auto* trace = static_cast<StartupTrace*>(self);
  auto* view = WEBKIT_WEB_VIEW(source);
  const GObjectPtr<JSCValue> value(webkit_web_view_evaluate_javascript_finish(view, result, nullptr));
  if (value && jsc_value_to_boolean(value.get())) {
    std::printf("vellux-trace ready %.1f\n", trace->elapsedMs());
    std::fflush(stdout);
    return;
  }
  struct Retry {
    StartupTrace* trace;
    WebKitWebView* view;
  };
  // Each timer fires once, since a poll's answer sets up the next; the notify then frees the
  // Retry.
  g_timeout_add_full(
      G_PRIORITY_DEFAULT, 5,
      +[](gpointer data) -> gboolean {
        const auto* retry = static_cast<const Retry*>(data);
        retry->trace->poll(retry->view);
        return G_SOURCE_REMOVE;
      },
      std::make_unique<Retry>(Retry{trace, view}).release(),
      +[](gpointer data) { std::unique_ptr<Retry>(static_cast<Retry*>(data)); });
}

}  // namespace vellux::shell
