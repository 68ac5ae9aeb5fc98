#include "shell/asset_scheme.h"

#include "app/app_config.h"
#include "assets/asset_lookup.h"
#include "assets/asset_store.h"
#include "shell/glib_handles.h"
#include "shell/pure/own_origin.h"

#include <libsoup/soup.h>

#include <memory>
#include <string>
#include <utility>

namespace vellux::shell {
namespace {

// The page runs only the app's own scripts and talks only to the app: no inline script, no eval, no
// plugin, no form or base address elsewhere, no frame from elsewhere and no fetch elsewhere. Documents'
// remote and embedded images still show. Inline styles stay allowed: TipTap puts its editor's base
// rules into a <style> element it adds, and a document's own HTML may carry style attributes; a style
// runs no code.
constexpr const char* kContentSecurityPolicy =
    "default-src 'none'; script-src 'self'; worker-src 'self'; connect-src 'self'; "
    "style-src 'self' 'unsafe-inline'; font-src 'self' data:; img-src 'self' http: https: data: blob:; "
    "frame-src 'none'; object-src 'none'; base-uri 'none'; form-action 'none'; frame-ancestors 'none'";

void finishWithError(WebKitURISchemeRequest* request, const char* message) {
  const GErrorPtr error(g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, message));
  webkit_uri_scheme_request_finish_error(request, error.get());
}

// The bytes as GLib's memory stream takes them: the string is moved, not copied, and freed with the
// last reference to them.
GBytesPtr bytesOf(std::string text) {
  auto owned = std::make_unique<std::string>(std::move(text));
  const char* data = owned->data();
  const gsize size = owned->size();
  return GBytesPtr(g_bytes_new_with_free_func(
      data, size, [](gpointer held) { std::unique_ptr<std::string>(static_cast<std::string*>(held)); },
      owned.release()));
}

void serveAsset(WebKitURISchemeRequest* request, gpointer) {
  const char* uri = webkit_uri_scheme_request_get_uri(request);
  if (uri == nullptr || !isOwnPageUri(uri)) {
    finishWithError(request, "Only app://localhost is served.");
    return;
  }
  const char* path = webkit_uri_scheme_request_get_path(request);
  const assets::Asset* asset = assets::findAsset(assets::builtInAssets(), path != nullptr ? path : "");
  if (asset == nullptr) {
    finishWithError(request, "The program was built without its front end.");
    return;
  }
  auto bytes = assets::decompress(asset->compressed);
  if (!bytes) {
    finishWithError(request, bytes.error().c_str());
    return;
  }
  const std::string mime = assets::mimeTypeFor(asset->path, bytes.value());
  const auto size = static_cast<gint64>(bytes.value().size());
  const GBytesPtr data = bytesOf(std::move(bytes).value());
  const GObjectPtr<GInputStream> stream(g_memory_input_stream_new_from_bytes(data.get()));
  const GObjectPtr<WebKitURISchemeResponse> response(webkit_uri_scheme_response_new(stream.get(), size));
  webkit_uri_scheme_response_set_status(response.get(), 200, "OK");
  webkit_uri_scheme_response_set_content_type(response.get(), mime.c_str());
  // Scripts only see the type through the headers, not through the content type alone. The response
  // takes the headers over.
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_append(headers, "Content-Type", mime.c_str());
  soup_message_headers_append(headers, "Cache-Control", "no-cache");
  // The policy belongs to the page; scripts, styles and fonts are governed by the page that loads them.
  if (mime.starts_with("text/html"))
    soup_message_headers_append(headers, "Content-Security-Policy", kContentSecurityPolicy);
  webkit_uri_scheme_response_set_http_headers(response.get(), headers);
  webkit_uri_scheme_request_finish_with_response(request, response.get());
}

}  // namespace

void registerAssetScheme(WebKitWebContext* context) {
  webkit_web_context_register_uri_scheme(context, app::kScheme, serveAsset, nullptr, nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, app::kScheme);
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, app::kScheme);
}

}  // namespace vellux::shell
