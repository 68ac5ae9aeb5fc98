#pragma once
// Strict standard base64 (RFC 4648 alphabet, "=" padding exactly where the length needs it, no white
// space, no stray bits in the last symbol), with the decoder messages the export shows after
// "Invalid PDF payload: ".

#include "common/result.h"

#include <string>
#include <string_view>

namespace vellux::commands {

// The decoded bytes, or one of: "Invalid symbol B, offset I.", "Invalid input length: N",
// "Invalid last symbol B, offset I.", "Invalid padding".
Result<std::string> decodeBase64(std::string_view text);

}  // namespace vellux::commands
