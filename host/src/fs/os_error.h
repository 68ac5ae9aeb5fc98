#pragma once
// Operating-system failures as the page shows them: the system's own message, then the error number,
// e.g. "No such file or directory (os error 2)".

#include "common/result.h"

#include <string>

namespace vellux::fs {

std::string osErrorMessage(int code);

// The failure for an error number.
Error osFailure(int code);

// The failure for the current errno; call it straight after the failing call.
Error lastOsFailure();

}  // namespace vellux::fs
