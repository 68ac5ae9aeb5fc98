/*
 * Turns a machine's memory size into an override by one threshold.
 */
#include "shell/pure/script_engine_memory.h"

namespace vellux::shell {

std::uint64_t scriptEngineMemorySize(std::uint64_t physicalBytes) {
  constexpr std::uint64_t kGiB = std::uint64_t{1} << 30;
  // Exactly 16 GiB already gives 15 GiB; one byte less gives 0.
  return physicalBytes >= 16 * kGiB ? 15 * kGiB : 0;
}

}  // namespace vellux::shell
