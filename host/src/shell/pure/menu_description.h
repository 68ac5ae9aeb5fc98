#pragma once
// The shape of the menu description the page sends, checked before anything is built.

#include "bridge/outcome.h"
#include "common/result.h"

namespace vellux::shell {

Status validateMenuDescription(const bridge::json& description);

}  // namespace vellux::shell
