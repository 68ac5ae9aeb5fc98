#pragma once
// Serves the built-in front end under app://localhost.

#include <webkit2/webkit2.h>

namespace vellux::shell {

// Registers the app:// scheme in `context`, as secure and CORS-enabled, serving the built-in assets.
void registerAssetScheme(WebKitWebContext* context);

}  // namespace vellux::shell
