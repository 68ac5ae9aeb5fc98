#include "fs/os_error.h"

#include <cerrno>
#include <cstring>

namespace vellux::fs {

std::string osErrorMessage(int code) {
  // The GNU strerror_r is safe to call from several workers at once and may return a static text
  // instead of filling the buffer, so its return value is the message.
  char buffer[256] = {};
  const char* text = strerror_r(code, buffer, sizeof buffer);
  return std::string(text) + " (os error " + std::to_string(code) + ")";
}

Error osFailure(int code) { return failure(osErrorMessage(code)); }

Error lastOsFailure() { return osFailure(errno); }

}  // namespace vellux::fs
