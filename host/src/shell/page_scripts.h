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
    // Only for the answers made here: the host reads the id itself, also from text it cannot take
    // apart, and every text goes to it. The page writes the id first, so its head is enough, and a
    // large save is not parsed twice.
    const head = /^\s*\{\s*"id"\s*:\s*(-?[0-9]+)[,}\s]/.exec(text.slice(0, 64));
    const id = head ? Number(head[1]) : null;
    handler.postMessage(text).then(
      (answer) => respond(typeof answer === "string" ? answer : JSON.stringify({ id, ok: false, error: "The host sent no answer." })),
      (error) => respond(JSON.stringify({ id, ok: false, error: String((error && error.message) || error) })),
    );
  });
  // Keys go to the page first. Once a key with a modifier (or a function key) has gone through the
  // page without being taken (no preventDefault), the host offers it to the menu's accelerators.
  window.addEventListener("keydown", (event) => {
    if (!(event.ctrlKey || event.altKey || event.metaKey || /^F[0-9]+$/.test(event.key))) return;
    setTimeout(() => {
      if (event.defaultPrevented) return;
      const args = { code: event.code, key: event.key, ctrl: event.ctrlKey, shift: event.shiftKey,
                     alt: event.altKey, meta: event.metaKey };
      handler.postMessage(JSON.stringify({ id: 0, cmd: "window|unhandled_key", args })).catch(() => {});
    }, 0);
  });
})();)JS";

// Runs in the page's own world: tells the front end it is inside the host.
inline constexpr const char* kMarkerScript =
    R"JS(Object.defineProperty(window, "__VELLUX_HOST__", { value: true, writable: false, configurable: false });)JS";

}  // namespace vellux::shell
