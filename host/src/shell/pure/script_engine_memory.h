#pragma once
// How much memory the web process's script engine is told the machine has.

#include <cstdint>

namespace vellux::shell {

// The memory size to give the script engine (JSC_forceRAMSize) on a machine with `physicalBytes`, or 0
// to leave it the machine's own. With 16 GiB or more the engine collects a whole heap far less often,
// and a large document's heaps keep what it has let go: opening 10 MB here on a 24 GiB machine, the
// page's and the worker's heaps had 7 full collections, and the process tree ~90 MB more memory after
// than when the engine was told 16 GB or less (33 collections; any size from 1 to 16 GB was the same).
// So a larger machine is given as one just under that size.
std::uint64_t scriptEngineMemorySize(std::uint64_t physicalBytes);

}  // namespace vellux::shell
