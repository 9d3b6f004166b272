// The kitty graphics stream: the image replaced, the PNG in base64 chunks of at most 4096
// characters marked m=1 until the last, m=0; the placement's keys on the first chunk only.
#include "platform/display/display_kitty.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zenqaro {
namespace {

// Takes the generated kitty stream apart again and compares the picture it carries with the input.
// commands_of splits the stream into commands of keys and payload; the stream test checks the keys
// of each, joins the payloads and decodes them with debase64. That decoder is written separately
// from the base64 under test, which is also checked against known results, so an error in one is
// not hidden by the other.
std::vector<uint8_t> debase64(const std::string& s) {
  auto value = [](char c) -> int {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
  };
  std::vector<uint8_t> out;
  uint32_t bits = 0;
  int count = 0;
  for (char c : s) {
    // Padding ends the data; the bits still waiting are filler and are dropped.
    if (c == '=') break;
    const int v = value(c);
    EXPECT_GE(v, 0) << "not base64: " << c;
    bits = (bits << 6) | static_cast<uint32_t>(v);
    count += 6;
    // Each character adds 6 bits, and a byte is taken once 8 are waiting. For "Zg==", Z is 25 and
    // g is 32: bits is 25 * 64 + 32 = 1632 with 12 waiting, 4 stay behind, and 1632 >> 4 = 102 is
    // "f".
    if (count >= 8) {
      count -= 8;
      out.push_back(static_cast<uint8_t>(bits >> count));
    }
  }
  return out;
}

struct Command {
  std::string keys, payload;
};

// The stream's graphics commands, in order; fails on any byte outside them.
std::vector<Command> commands_of(const std::string& stream) {
  std::vector<Command> out;
  size_t at = 0;
  while (at < stream.size()) {
    // at stands just past the previous command, so a stray byte between two commands shows up as a
    // wrong start.
    EXPECT_EQ(stream.compare(at, 3, "\x1b_G"), 0) << "a graphics command at " << at;
    const size_t end = stream.find("\x1b\\", at);
    if (end == std::string::npos) {
      ADD_FAILURE() << "an unterminated command";
      break;
    }
    const std::string body = stream.substr(at + 3, end - at - 3);
    const size_t semi = body.find(';');
    // A command without a semicolon is all keys, as the delete command is; its payload is then
    // empty.
    out.push_back({body.substr(0, semi), semi == std::string::npos ? "" : body.substr(semi + 1)});
    at = end + 2;
  }
  return out;
}

TEST(KittyBase64, MatchesTheStandardsVectors) {
  auto b64 = [](const std::string& s) { return base64(std::span(reinterpret_cast<const uint8_t*>(s.data()), s.size())); };
  EXPECT_EQ(b64(""), "");
  EXPECT_EQ(b64("f"), "Zg==");
  EXPECT_EQ(b64("fo"), "Zm8=");
  EXPECT_EQ(b64("foo"), "Zm9v");
  EXPECT_EQ(b64("foobar"), "Zm9vYmFy");
  // These bytes bring out both + and / as well as a single =, which the texts above do not.
  const std::vector<uint8_t> all = {0x00, 0xFF, 0xFE, 0x80, 0x7F};
  EXPECT_EQ(base64(all), "AP/+gH8=");
}

class KittyStream : public ::testing::TestWithParam<size_t> {};

TEST_P(KittyStream, CarriesThePngInChunksMarkedUntilTheLast) {
  std::vector<uint8_t> png(GetParam());
  // 131 is odd, so the pattern runs through all 256 byte values before it repeats.
  for (size_t i = 0; i < png.size(); ++i) png[i] = static_cast<uint8_t>(i * 131 + 7);
  const std::vector<Command> commands = commands_of(kitty_show_png(png, 7, 83, 31));
  ASSERT_GE(commands.size(), 2u);
  EXPECT_EQ(commands[0].keys, "a=d,d=I,q=2,i=7") << "the picture shown before is removed first";
  // The arguments 7, 83 and 31 come back as i, c and r. A picture of one chunk is its own last
  // chunk and carries m=0 at once.
  EXPECT_EQ(commands[1].keys, "a=T,f=100,t=d,q=2,C=1,i=7,c=83,r=31," + std::string(commands.size() == 2 ? "m=0" : "m=1"));
  std::string data;
  for (size_t k = 1; k < commands.size(); ++k) {
    const bool last = k + 1 == commands.size();
    if (k > 1) {
      EXPECT_EQ(commands[k].keys, last ? "m=0" : "m=1") << "chunk " << k;
    }
    EXPECT_LE(commands[k].payload.size(), kKittyChunkCharacters);
    if (!last) {
      EXPECT_EQ(commands[k].payload.size(), kKittyChunkCharacters) << "only the last chunk is short";
    }
    data += commands[k].payload;
  }
  // The delete command is left out of the count, and the division rounds up: 3072 bytes give 6143
  // / 3072 = 1 chunk, 3073 give 6144 / 3072 = 2.
  EXPECT_EQ(commands.size() - 1, std::max<size_t>(1, (png.size() + 3071) / 3072));
  EXPECT_EQ(debase64(data), png);
}

// 3072 bytes are exactly one chunk of 4096 characters.
INSTANTIATE_TEST_SUITE_P(Sizes, KittyStream, ::testing::Values(1, 3071, 3072, 3073, 6144, 20000),
                         [](const ::testing::TestParamInfo<size_t>& info) { return "Bytes" + std::to_string(info.param); });

TEST(KittyStream, TheImageIsRemovedByItsId) {
  EXPECT_EQ(kitty_delete_image(7), "\x1b_Ga=d,d=I,q=2,i=7\x1b\\");
}

}  // namespace
}  // namespace zenqaro
