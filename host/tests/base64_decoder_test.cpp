/*
 * Checks the decoder against a table of good and bad texts, then against every byte value. The
 * table fixes the exact error sentences as well as the decoded bytes. The second test builds its
 * input with a small encoder of its own.
 */
#include "commands/base64_decoder.h"

#include <gtest/gtest.h>

#include <string>

namespace vellux::commands {
namespace {

// An empty error marks a success, so the empty input with empty bytes is a success too.
struct DecodeCase {
  std::string input;
  std::string bytes;  // expected when `error` is empty
  std::string error;
};

TEST(Base64Decoder, DecodesStrictStandardBase64) {
  // Errors give the symbol's character code and zero-based offset: "-" in "AAA-AAAA" is 45 at 3.
  // "Zh==" is refused because h stands for 33, binary 100001, and its low four bits belong to no
  // byte; "Zg==" leaves them zero.
  const DecodeCase cases[] = {
      {"", "", ""},
      {"Zg==", "f", ""},
      {"Zm8=", "fo", ""},
      {"Zm9v", "foo", ""},
      {"Zm9vYg==", "foob", ""},
      {"Zm9vYmE=", "fooba", ""},
      {"Zm9vYmFy", "foobar", ""},
      {"+/+/", "\xfb\xff\xbf", ""},
      {"JVBERi0xLjcK", "%PDF-1.7\n", ""},
      {"AAA-AAAA", "", "Invalid symbol 45, offset 3."},
      {"Zm9v\n", "", "Invalid symbol 10, offset 4."},
      {"Zm 9v", "", "Invalid symbol 32, offset 2."},
      {"Zm9v-_==", "", "Invalid symbol 45, offset 4."},
      {"Z===", "", "Invalid symbol 61, offset 1."},
      {"=AAA", "", "Invalid symbol 61, offset 0."},
      {"Zg=a", "", "Invalid symbol 61, offset 2."},
      {"Zg==Zm9v", "", "Invalid symbol 61, offset 2."},
      {"Zm9v====", "", "Invalid symbol 61, offset 4."},
      {"Zm9vZ", "", "Invalid input length: 5"},
      {"A", "", "Invalid input length: 1"},
      {"Zg", "", "Invalid padding"},
      {"Zm8", "", "Invalid padding"},
      {"Zg=", "", "Invalid padding"},
      {"Zh==", "", "Invalid last symbol 104, offset 1."},
      {"Zm9=", "", "Invalid last symbol 57, offset 2."},
  };
  for (const auto& c : cases) {
    const auto decoded = decodeBase64(c.input);
    if (c.error.empty()) {
      ASSERT_TRUE(decoded.ok()) << c.input << ": " << decoded.error();
      EXPECT_EQ(decoded.value(), c.bytes) << c.input;
    } else {
      ASSERT_FALSE(decoded.ok()) << c.input;
      EXPECT_EQ(decoded.error(), c.error) << c.input;
    }
  }
}

TEST(Base64Decoder, DecodesEveryByteValue) {
  std::string bytes;
  for (int i = 0; i < 256; ++i) bytes.push_back(static_cast<char>(i));
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string encoded;
  // 256 is 85 groups of three and one byte over, so the last group also exercises padding.
  for (size_t i = 0; i < bytes.size(); i += 3) {
    const size_t n = std::min<size_t>(3, bytes.size() - i);
    uint32_t bits = 0;
    // Missing bytes of the last group count as zero, which keeps its unused bits zero as the
    // decoder demands.
    for (size_t j = 0; j < 3; ++j) bits = (bits << 8) | (j < n ? static_cast<uint8_t>(bytes[i + j]) : 0);
    // n bytes need n + 1 symbols: the last byte, 255, becomes "/w" followed by two "=".
    for (size_t j = 0; j < 4; ++j) encoded += j <= n ? kAlphabet[(bits >> (18 - 6 * j)) & 63] : '=';
  }
  const auto decoded = decodeBase64(encoded);
  ASSERT_TRUE(decoded.ok()) << decoded.error();
  EXPECT_EQ(decoded.value(), bytes);
}

}  // namespace
}  // namespace vellux::commands
