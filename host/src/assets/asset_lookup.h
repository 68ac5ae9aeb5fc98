#pragma once
// How a request path finds its asset, and what the answer carries. Pure rules, no GTK.

#include "assets/asset_store.h"
#include "common/result.h"

#include <span>
#include <string>
#include <string_view>

namespace vellux::assets {

// Drops one trailing "/" and percent-decodes; an empty path becomes "index.html".
std::string normalizeRequestPath(std::string_view requestPath);

// The asset answering a request: the exact path, then with ".html", then "/index.html" appended,
// then "index.html" itself. Null only when the store has no index.html either.
const Asset* findAsset(std::span<const Asset> store, std::string_view requestPath);

// The MIME type from the file's extension, and for unknown extensions from its first bytes.
std::string mimeTypeFor(std::string_view path, std::string_view bytes);

Result<std::string> decompress(std::string_view compressed);

}  // namespace vellux::assets
