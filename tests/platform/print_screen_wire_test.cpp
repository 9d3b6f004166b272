// The print-screen request and its wire format: round trips, the decoder's refusals, the
// answers and the vector query's answer.
#include "platform/print_screen/print_screen_wire.h"

#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>
#include <string>
#include <tuple>

namespace zenqaro {
namespace {

// The span only points into the string, so it must not be kept past the string's life.
std::span<const uint8_t> as_bytes(const std::string& s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

// The multipliers make neighbouring dots differ along rows and columns, so a packing or stride
// mistake can't go unnoticed: (2, 1) holds 14 + 3 = 17, which wraps to 1.
PrintScreenRequest sample_graphics(int mode, int width, int height) {
  PrintScreenRequest request = PrintScreenRequest::for_graphics(mode, width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) request.set_dot(x, y, (x * 7 + y * 3) % 16);
  request.set_text_row(1, "ZENQARO");
  request.set_text_row(25, std::string(80, '\xC4'));
  return request;
}

// A size of 0x0 must encode with text alone, and 3x3 has an odd number of dots in each row, so not
// every dot byte is full.
TEST(PrintScreenWire, RequestsSurviveTheRoundTrip) {
  for (const auto& [mode, width, height] :
       {std::tuple{6, 640, 200}, std::tuple{4, 320, 200}, std::tuple{3, 0, 0},
        std::tuple{16, 640, 350}, std::tuple{7, 720, 348}, std::tuple{6, 3, 3}}) {
    const PrintScreenRequest request = sample_graphics(mode, width, height);
    const std::string frame = encode_request(request);
    EXPECT_EQ(request_frame_size(as_bytes(frame)), frame.size());
    const auto decoded = decode_request(as_bytes(frame));
    ASSERT_TRUE(decoded) << width << "x" << height;
    EXPECT_TRUE(*decoded == request) << width << "x" << height;
  }
}

TEST(PrintScreenWire, DotsArePackedTwoToAByte) {
  const std::string frame = encode_request(PrintScreenRequest::for_graphics(6, 640, 200));
  // Header, then 25 * 80 text cells, then 128000 dots at two to a byte.
  EXPECT_EQ(frame.size(), 10u + 2000u + 64000u);
  EXPECT_LE(encode_request(PrintScreenRequest::for_graphics(6, 720, 350)).size(), kMaxRequestSize);
}

// Single dots beyond the edges are ignored when set and read as 0, but a request wider than 720
// can't be built at all.
TEST(PrintScreenRequest, DotsOutsideTheScreenReadAsBlank) {
  PrintScreenRequest request = PrintScreenRequest::for_graphics(6, 640, 200);
  request.set_dot(639, 199, 1);
  request.set_dot(640, 0, 1);  // outside: ignored
  EXPECT_EQ(request.read_dot(639, 199), 1);
  for (int row = 200; row <= 203; ++row) EXPECT_EQ(request.read_dot(639, row), 0);
  EXPECT_EQ(request.read_dot(-1, 0), 0);
  EXPECT_THROW(PrintScreenRequest::for_graphics(6, 721, 200), std::invalid_argument);
}

struct MalformedCase {
  const char* name;
  std::string frame;
};
// Without this GoogleTest would describe a failing case by its raw bytes.
void PrintTo(const MalformedCase& c, std::ostream* os) { *os << c.name; }

// With 33 dots in a row the final byte has a spare half, so the case with a padding bit set has
// something to spoil.
std::string valid_frame() { return encode_request(sample_graphics(6, 33, 7)); }

std::string with_byte(std::string frame, size_t at, int value) {
  frame[at] = static_cast<char>(value);
  return frame;
}

class MalformedRequest : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(MalformedRequest, IsRefused) {
  EXPECT_FALSE(decode_request(as_bytes(GetParam().frame)));
}

// Numbers are stored low byte first: width 0x02D1 is 721 and height 0x015F is 351, one more than
// the limits of 720 and 350. A frame longer than its header implies is refused just as a shorter
// one is.
INSTANTIATE_TEST_SUITE_P(
    Frames, MalformedRequest,
    ::testing::Values(
        MalformedCase{"Empty", ""}, MalformedCase{"MagicOnly", "ZQPS"},
        MalformedCase{"HeaderOnly", valid_frame().substr(0, kRequestHeaderSize)},
        MalformedCase{"OneByteShort", valid_frame().substr(0, valid_frame().size() - 1)},
        MalformedCase{"OneByteLong", valid_frame() + '\0'},
        MalformedCase{"WrongMagic", with_byte(valid_frame(), 0, 'X')},
        MalformedCase{"OtherVersion", with_byte(valid_frame(), 4, 2)},
        MalformedCase{"WiderThanAnyScreen", with_byte(with_byte(valid_frame(), 6, 0xD1), 7, 2)},
        MalformedCase{"TallerThanAnyScreen", with_byte(with_byte(valid_frame(), 8, 0x5F), 9, 1)},
        MalformedCase{"HugeDimensions", with_byte(with_byte(with_byte(valid_frame(), 6, 0xFF), 7,
                                                            0xFF), 9, 0xFF)},
        MalformedCase{"PaddingNibbleSet",
                      with_byte(valid_frame(), valid_frame().size() - 1,
                                static_cast<uint8_t>(valid_frame().back()) | 1)}),
    [](const ::testing::TestParamInfo<MalformedCase>& info) { return std::string(info.param.name); });

// Starts at length 0 and stops one short of the full frame, which would be accepted.
TEST(PrintScreenWire, EveryTruncationOfAFrameIsRefused) {
  const std::string frame = valid_frame();
  for (size_t length = 0; length < frame.size(); ++length)
    ASSERT_FALSE(decode_request(as_bytes(frame.substr(0, length)))) << "length " << length;
}

TEST(PrintScreenWire, AnswersRoundTripAndUnknownOutcomesAreRefused) {
  const PrintScreenResult busy{PrintScreenOutcome::ignored_busy, 0x90, true};
  EXPECT_EQ(decode_answer(as_bytes(encode_answer(busy))), busy);
  std::string unknown = encode_answer(busy);
  // Offset 4 holds the outcome, so only that field is made invalid.
  unknown[4] = 'Q';
  EXPECT_FALSE(decode_answer(as_bytes(unknown)));
  EXPECT_FALSE(decode_answer(as_bytes(encode_answer(busy).substr(0, 5))));
}

TEST(PrintScreenWire, VectorAnswersRoundTripAndOthersAreRefused) {
  // The process id is wider than 16 bits on purpose: a field cut to two bytes would bring back
  // 0x2345.
  const std::string frame = encode_vector_answer(FarAddress{0x1000, 0x0020}, 0x12345);
  ASSERT_EQ(frame.size(), kVectorAnswerSize);
  const auto vector = decode_vector_answer(as_bytes(frame));
  ASSERT_TRUE(vector);
  // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
  EXPECT_EQ(vector->address, (FarAddress{0x1000, 0x0020}));
  EXPECT_EQ(vector->handler_pid, 0x12345);
  // The length and the fields are intact and only the first four bytes differ, so the refusal must
  // rest on them.
  EXPECT_FALSE(decode_vector_answer(as_bytes("ZQPA" + frame.substr(4))));
  // One byte short must be refused too, not read with the missing byte taken as zero.
  EXPECT_FALSE(decode_vector_answer(as_bytes(frame.substr(0, kVectorAnswerSize - 1))));
}

}  // namespace
}  // namespace zenqaro
