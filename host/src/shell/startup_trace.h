#pragma once
// For the start-up benchmark: with VELLUX_TRACE_STARTUP set to a CSS selector, the program prints
// when the page has loaded and when an element matching the selector first appears, in milliseconds
// since the process started. Without the variable it does nothing.

#include <webkit2/webkit2.h>

#include <string>

namespace vellux::shell {

// Made first thing in main, so its clock starts with the process.
class StartupTrace {
 public:
  StartupTrace();
  StartupTrace(const StartupTrace&) = delete;
  StartupTrace& operator=(const StartupTrace&) = delete;

  // Prints the load time and starts watching `view` for the selector; the view and this object must
  // last until the selector has appeared.
  void loadFinished(WebKitWebView* view);

  // Prints that the start-up has reached `step`.
  void mark(const char* step) const;

 private:
  double elapsedMs() const;
  void poll(WebKitWebView* view);
  static void onPollAnswer(GObject* source, GAsyncResult* result, gpointer self);

  gint64 start_;
  std::string selector_;  // empty: nothing is traced
};

}  // namespace vellux::shell
