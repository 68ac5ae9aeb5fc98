#pragma once
// Scripts the host puts into its own page before any page script runs.

namespace vellux::shell {

// The script world that alone holds the bridge's message handler. The page's own world and every
// frame of another origin cannot reach it; the relay below carries the page's requests across.
inline constexpr const char* kBridgeWorld = "vellux-bridge";
inline constexpr const char* kBridgeHandler = "vellux";

// Runs in the bridge world of the top frame only. Requests and answers cross as JSON text in the
// detail of DOM events, so no object of one world ever leaks into the other.
inline constexpr const char* kRelayScript = R"JS((() => {
  const handlers = window.webkit && window.webkit.messageHandlers;
  const handler = handlers && handlers.vellux;
  if (!handler) return;
  const respond = (text) =>
    document.dispatchEvent(new CustomEvent("vellux-bridge-response", { detail: text }));
  document.addEventListener("vellux-bridge-request", (event) => {
    const text = event.detail;
    if (typeof text !== "string") return;
    let id;
    try {
      id = JSON.parse(text).id;
    } catch (error) {
      return;
    }
    handler.postMessage(text).then(
      (answer) => respond(typeof answer === "string" ? answer : JSON.stringify({ id, ok: false, error: "The host sent no answer." })),
      (error) => respond(JSON.stringify({ id, ok: false, error: String((error && error.message) || error) })),
    );
  });
})();)JS";

// Runs in the page's own world: tells the front end it is inside the host.
inline constexpr const char* kMarkerScript = R"JS(Object.defineProperty(window, "__VELLUX_HOST__", { value: true, writable: false, configurable: false });)JS";

}  // namespace vellux::shell
