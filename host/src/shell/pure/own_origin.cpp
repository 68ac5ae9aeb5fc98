/*
 * Builds the address test and the WebKit pattern from one prefix, so both follow the same origin.
 */
#include "shell/pure/own_origin.h"

#include "app/app_config.h"

namespace vellux::shell {
namespace {

std::string ownPagesPrefix() { return std::string(app::kOrigin) + "/"; }

}  // namespace

bool isOwnPageUri(std::string_view uri) { return uri.starts_with(ownPagesPrefix()); }

std::string ownPagesPattern() { return ownPagesPrefix() + "*"; }

}  // namespace vellux::shell
