/*
 * Builds a fixed table of pixel positions for each of three graphics screens. wheel_screen_for
 * turns the adapter's mode into a screen, wheel_layout returns that screen's table by reference,
 * and slot finds a point's place in it. The builders fill WheelLayout by position, so their values
 * have to follow the order of its fields. They run on the first call of wheel_layout, which has to
 * come after this file's slot vectors are initialised.
 */
#include "wheel/wheel_layout.h"

#include <array>

#include "platform/machine/colours.h"

namespace zenqaro {

namespace {

// House numbers in the order houses 10, 11, 12, 1, 2, 3, 9, 8, 7, 6, 5, 4.
constexpr std::array<int, 12> kHouseNumberOrder{10, 11, 12, 1, 2, 3, 9, 8, 7, 6, 5, 4};

// Both arrays run down the wheel's left half, houses 10 to 3, then down its right half, houses 9
// to 4. On the 640x350 screen element 3, (238, 185), becomes house 1 and element 6, (336, 112),
// house 9.
Slots<Pixel, 13> house_numbers(const std::array<int, 12>& xs, const std::array<int, 12>& ys) {
  Slots<Pixel, 13> at{};
  for (size_t i = 0; i < 12; ++i) at[kHouseNumberOrder[i]] = {xs[i], ys[i]};
  return at;
}

// Shifts the zero-based lists to slots counted from 1: by_slot[0], the single anchor at the
// wheel's top, becomes slot 1, and the rest follow counter-clockwise. The lists hold one, three or
// five anchors, so a reader has to go by each vector's size.
Slots<std::vector<Pixel>, 13> anchors(std::array<std::vector<Pixel>, 12> by_slot) {
  Slots<std::vector<Pixel>, 13> a{};
  for (int k = 1; k <= 12; ++k) a[k] = std::move(by_slot[static_cast<size_t>(k - 1)]);
  return a;
}

// The 640x350 slot table, houses 1..12, five slots each, then the extra pair.
const std::vector<Pixel> kSlots640x350{
    {120, 180}, {120, 190}, {120, 200}, {120, 210}, {120, 220},  // 1
    {182, 234}, {166, 244}, {166, 254}, {166, 264}, {166, 274},  // 2
    {252, 274}, {252, 284}, {252, 294}, {252, 304}, {252, 314},  // 3
    {324, 314}, {324, 304}, {324, 294}, {324, 284}, {324, 274},  // 4
    {410, 274}, {410, 264}, {410, 254}, {410, 244}, {392, 234},  // 5
    {454, 220}, {454, 210}, {454, 200}, {454, 190}, {454, 180},  // 6
    {454, 160}, {454, 150}, {454, 140}, {454, 130}, {454, 120},  // 7
    {390, 106}, {408, 96},  {408, 86},  {408, 76},  {408, 66},   // 8
    {324, 66},  {324, 56},  {324, 46},  {324, 36},  {324, 26},   // 9
    {252, 26},  {252, 36},  {252, 46},  {252, 56},  {252, 66},   // 10
    {166, 66},  {166, 76},  {166, 86},  {166, 96},  {184, 106},  // 11
    {120, 120}, {120, 130}, {120, 140}, {120, 150}, {120, 160},  // 12
    {120, 180}};

// The 720x348 table has the same rows; its columns move out with the wider screen.
std::vector<Pixel> slots_720x348() {
  std::vector<Pixel> t = kSlots640x350;
  // The first slot of houses 2 and 8 and the last of 5 and 11 stand nearer the centre than the
  // others of their house, as in the copied table, where house 2 starts at x 182 and goes on at
  // 166.
  auto x_of = [](int house, int slot) {
    switch (house) {
      case 1: case 12: return 138;
      case 2: return slot == 0 ? 211 : 193;
      case 3: case 10: return 292;
      case 4: case 9: return 374;
      case 5: return slot == 4 ? 450 : 468;
      case 6: case 7: return 514;
      case 8: return slot == 0 ? 450 : 468;
      case 11: return slot == 4 ? 211 : 193;
    }
    return 0;
  };
  for (int h = 1; h <= 12; ++h)
    for (int s = 0; s < 5; ++s) t[static_cast<size_t>((h - 1) * 5 + s)].x = x_of(h, s);
  // The loop fills indexes 0 to 59; this is index 60, the extra pair, at the same place as house
  // 1's slot 0.
  t.back() = {138, 180};
  return t;
}

const std::vector<Pixel> kSlots640x200{
    {120, 100}, {120, 109}, {120, 118}, {123, 127},  // 1
    {199, 130}, {175, 139}, {175, 148}, {175, 157},  // 2
    {254, 148}, {254, 157}, {254, 166}, {254, 175},  // 3
    {324, 175}, {324, 166}, {324, 157}, {324, 148},  // 4
    {408, 157}, {408, 148}, {408, 139}, {384, 130},  // 5
    {461, 127}, {461, 118}, {461, 109}, {461, 100},  // 6
    {461, 89},  {461, 80},  {461, 71},  {461, 62},   // 7
    {389, 60},  {408, 51},  {408, 42},  {408, 33},   // 8
    {324, 42},  {324, 33},  {324, 24},  {324, 15},   // 9
    {254, 15},  {254, 24},  {254, 33},  {254, 42},   // 10
    {176, 33},  {167, 42},  {167, 51},  {194, 60},   // 11
    {124, 62},  {120, 71},  {120, 80},  {120, 89},   // 12
    {120, 100}};

// slots_per_house has to match the rows of the slot table, here 12 * 5 + 1 = 61 pairs, or slot()
// would land in the wrong house.
WheelLayout layout_640x350() {
  return WheelLayout{
      WheelScreen::kColour640x350, 640, 350, {319, 174},
      {{69, LIGHT_BLUE}, {70, LIGHT_BLUE}, {92, LIGHT_RED}, {93, LIGHT_RED}},
      "BU51", "NU106", {{216, LIGHT_MAGENTA}, {238, LIGHT_GREEN}, {217, LIGHT_MAGENTA}},
      house_numbers({290, 252, 232, 238, 257, 294, 336, 373, 392, 392, 373, 336},
                    {112, 128, 154, 185, 210, 227, 112, 128, 154, 185, 210, 227}),
      anchors({{{{297, 4}},
                {{184, 32}, {193, 30}, {202, 25}, {212, 20}, {222, 19}},
                {{105, 98}, {117, 87}, {122, 77}},
                {{84, 160}, {88, 170}, {84, 180}},
                {{106, 241}, {117, 252}, {123, 263}},
                {{184, 306}, {193, 309}, {202, 314}, {212, 318}, {221, 320}},
                {{297, 335}},
                {{408, 320}, {417, 318}, {427, 314}, {436, 309}, {446, 306}},
                {{498, 263}, {511, 252}, {515, 241}},
                {{537, 160}, {541, 170}, {537, 180}},
                {{499, 77}, {511, 87}, {515, 98}},
                {{408, 19}, {417, 20}, {427, 25}, {436, 30}, {446, 32}}}}),
      5, kSlots640x350, {85, 170}, 5, 15, 42, 33, 29, {14, 14}, {591, 14}, false};
}

// The centre moves right by 40, half of the 80 extra columns; the counts and limits equal those of
// the 640x350 screen.
WheelLayout layout_720x348() {
  return WheelLayout{
      WheelScreen::kMono720x348, 720, 348, {359, 174},
      {{75, LIGHT_BLUE}, {76, LIGHT_BLUE}, {98, LIGHT_RED}, {99, LIGHT_RED}},
      "BU49", "NU108", {{244, LIGHT_MAGENTA}, {245, LIGHT_MAGENTA}, {268, LIGHT_GREEN}},
      house_numbers({330, 292, 268, 274, 293, 334, 376, 415, 438, 438, 415, 376},
                    {115, 128, 154, 185, 210, 223, 115, 128, 154, 185, 210, 223}),
      anchors({{{{337, 4}},
                {{210, 32}, {219, 30}, {228, 25}, {238, 20}, {248, 19}},
                {{119, 98}, {131, 87}, {138, 77}},
                {{95, 160}, {99, 170}, {95, 180}},
                {{119, 241}, {131, 252}, {139, 263}},
                {{210, 306}, {219, 309}, {228, 314}, {238, 318}, {247, 320}},
                {{337, 335}},
                {{460, 320}, {469, 318}, {479, 314}, {488, 309}, {498, 306}},
                {{562, 263}, {575, 252}, {581, 241}},
                {{606, 160}, {610, 170}, {606, 180}},
                {{563, 77}, {576, 87}, {581, 98}},
                {{459, 19}, {468, 20}, {478, 25}, {488, 30}, {498, 32}}}}),
      5, slots_720x348(), {85, 170}, 5, 15, 42, 33, 29, {14, 14}, {667, 14}, false};
}

// Four slots a house give 12 * 4 + 1 = 49 pairs, and the crowding limit is 4 as well. The aspect
// lists stop at point 14, so point 15 gets no row or column.
WheelLayout layout_640x200() {
  return WheelLayout{
      WheelScreen::kTwoColour640x200, 640, 200, {319, 99},
      {{69, LIGHT_BLUE}, {93, LIGHT_RED}},
      "BU29", "NU60", {{213, LIGHT_MAGENTA}, {238, LIGHT_GREEN}},
      house_numbers({290, 252, 232, 238, 257, 294, 336, 373, 392, 392, 373, 336},
                    {62, 71, 86, 103, 118, 127, 62, 71, 86, 103, 118, 127}),
      anchors({{{{297, 1}},
                {{184, 18}, {193, 16}, {202, 13}, {212, 11}, {221, 9}},
                {{103, 57}, {117, 49}, {124, 41}},
                {{86, 85}, {90, 94}, {86, 103}},
                {{106, 133}, {118, 142}, {130, 151}},
                {{184, 171}, {193, 174}, {202, 177}, {212, 179}, {221, 180}},
                {{297, 189}},
                {{408, 180}, {417, 179}, {427, 177}, {436, 174}, {445, 171}},
                {{492, 151}, {509, 142}, {517, 133}},
                {{535, 85}, {539, 94}, {535, 103}},
                {{497, 41}, {511, 49}, {517, 57}},
                {{408, 9}, {417, 11}, {427, 13}, {436, 16}, {445, 18}}}}),
      4, kSlots640x200, {85, 117}, 4, 14, 25, 17, 15, {14, 14}, {591, 14}, true};
}

}  // namespace

// A slot past a house's end runs on into the next house: with five slots, house 3 slot 5 is index
// 15, the first slot of house 4. House 12 slot 5 is the extra pair at index 60, and slot 6 gives
// null, which the caller has to test for.
const Pixel* WheelLayout::slot(int house, int s) const {
  const int i = (house - 1) * slots_per_house + s;
  if (house < 1 || s < 0 || i >= static_cast<int>(slot_table.size())) return nullptr;
  return &slot_table[static_cast<size_t>(i)];
}

// The first call builds all three layouts, whichever screen is asked for. They last until the
// program ends, so a caller may keep the reference and the pointers that slot() returns.
const WheelLayout& wheel_layout(WheelScreen screen) {
  static const WheelLayout k640x350 = layout_640x350();
  static const WheelLayout k720x348 = layout_720x348();
  static const WheelLayout k640x200 = layout_640x200();
  switch (screen) {
    case WheelScreen::kColour640x350: return k640x350;
    case WheelScreen::kMono720x348: return k720x348;
    case WheelScreen::kTwoColour640x200: break;
  }
  return k640x200;
}

WheelScreen wheel_screen_for(AdapterMode adapter_mode) {
  switch (adapter_mode) {
    case AdapterMode::kMono720x348: return WheelScreen::kMono720x348;
    case AdapterMode::kTwoColour640x200: return WheelScreen::kTwoColour640x200;
    case AdapterMode::kColour640x350:
    case AdapterMode::kNone: break;
  }
  return WheelScreen::kColour640x350;
}

}  // namespace zenqaro
