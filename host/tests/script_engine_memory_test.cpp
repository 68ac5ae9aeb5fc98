/*
 * Checks scriptEngineMemorySize on both sides of its 16 GiB threshold: a flat 15 GiB from there
 * up, 0 below.
 */
#include "shell/pure/script_engine_memory.h"

#include <gtest/gtest.h>

namespace vellux::shell {
namespace {

// 64 bits wide, since 512 * kGiB is 2^39.
constexpr std::uint64_t kGiB = std::uint64_t{1} << 30;

TEST(ScriptEngineMemory, MachinesOfSixteenGibibytesOrMoreAreGivenAsFifteen) {
  EXPECT_EQ(scriptEngineMemorySize(24 * kGiB), 15 * kGiB);
  EXPECT_EQ(scriptEngineMemorySize(16 * kGiB), 15 * kGiB);
  EXPECT_EQ(scriptEngineMemorySize(512 * kGiB), 15 * kGiB);
}

TEST(ScriptEngineMemory, SmallerMachinesKeepTheirOwnSize) {
  // One byte short already gives 0, so the threshold itself is inclusive.
  EXPECT_EQ(scriptEngineMemorySize(16 * kGiB - 1), 0U);
  EXPECT_EQ(scriptEngineMemorySize(8 * kGiB), 0U);
  EXPECT_EQ(scriptEngineMemorySize(0), 0U);
}

}  // namespace
}  // namespace vellux::shell
