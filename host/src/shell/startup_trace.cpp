#include "shell/startup_trace.h"

#include "bridge/outcome.h"

#include <cstdio>
#include <string>

namespace vellux::shell {
namespace {

gint64 processStart = 0;

double elapsedMs() { return static_cast<double>(g_get_monotonic_time() - processStart) / 1000.0; }

void pollForSelector(WebKitWebView* view);

void onPollAnswer(GObject* source, GAsyncResult* result, gpointer) {
  auto* view = WEBKIT_WEB_VIEW(source);
  JSCValue* value = webkit_web_view_evaluate_javascript_finish(view, result, nullptr);
  const bool found = value != nullptr && jsc_value_to_boolean(value);
  if (value != nullptr) g_object_unref(value);
  if (found) {
    std::printf("vellux-trace ready %.1f\n", elapsedMs());
    std::fflush(stdout);
    return;
  }
  g_timeout_add(
      5,
      +[](gpointer v) -> gboolean {
        pollForSelector(WEBKIT_WEB_VIEW(v));
        return G_SOURCE_REMOVE;
      },
      view);
}

void pollForSelector(WebKitWebView* view) {
  const char* selector = g_getenv("VELLUX_TRACE_STARTUP");
  const std::string script = "!!document.querySelector(" + bridge::json(selector).dump() + ")";
  webkit_web_view_evaluate_javascript(view, script.c_str(), -1, nullptr, nullptr, nullptr, onPollAnswer, nullptr);
}

}  // namespace

void markProcessStart() { processStart = g_get_monotonic_time(); }

void traceLoadFinished(WebKitWebView* view) {
  if (g_getenv("VELLUX_TRACE_STARTUP") == nullptr) return;
  std::printf("vellux-trace load-finished %.1f\n", elapsedMs());
  std::fflush(stdout);
  pollForSelector(view);
}

}  // namespace vellux::shell
