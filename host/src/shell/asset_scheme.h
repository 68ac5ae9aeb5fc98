#pragma once
// Serves the built-in front end under app://localhost.

#include <webkit2/webkit2.h>

namespace vellux::shell {

void registerAssetScheme(WebKitWebContext* context);

}  // namespace vellux::shell
