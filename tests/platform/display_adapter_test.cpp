// Which graphics modes each stand-in display adapter accepts.
#include "platform/graphics/display_adapter.h"

#include <gtest/gtest.h>

#include "platform/machine/errors.h"
#include "support/error_code_printer.h"

namespace zenqaro {
namespace {

// Tries three graphics modes on four adapter names and compares the outcome with a table. Each
// AdapterCase pairs a name with one flag per mode; switch_accepted turns a refusal, which arrives
// as an exception, into false, so that a single comparison covers both outcomes.
struct AdapterCase {
  const char* name;
  bool mono720x348, colour640x350, two_colour640x200;
};
// GoogleTest finds this through the argument's namespace and prints the adapter's name in failures
// instead of raw bytes.
void PrintTo(const AdapterCase& c, std::ostream* os) { *os << c.name; }

class GraphicsAdapter : public ::testing::TestWithParam<AdapterCase> {};

bool switch_accepted(const std::string& adapter, GraphicsMode mode) {
  try {
    switch_to_graphics(adapter, mode);
    return true;
  } catch (const IoError& e) {
    // A refusal with another code still returns false but fails the test here.
    EXPECT_EQ(e.code(), ErrorCode::kIllegalFunctionCall);
    return false;
  }
}

TEST_P(GraphicsAdapter, AcceptsItsModesAndRefusesTheOthersAsIllegalFunctionCalls) {
  const AdapterCase& c = GetParam();
  EXPECT_EQ(switch_accepted(c.name, GraphicsMode::kMono720x348), c.mono720x348);
  EXPECT_EQ(switch_accepted(c.name, GraphicsMode::kColour640x350), c.colour640x350);
  EXPECT_EQ(switch_accepted(c.name, GraphicsMode::kTwoColour640x200), c.two_colour640x200);
  const DisplayAdapter adapter(c.name);
  // Asking without switching has to agree with the switch tried above.
  EXPECT_EQ(adapter.accepts(GraphicsMode::kMono720x348), c.mono720x348);
}

INSTANTIATE_TEST_SUITE_P(Settings, GraphicsAdapter,
                         ::testing::Values(AdapterCase{"ega", false, true, true},
                                           AdapterCase{"hercules", true, false, false},
                                           AdapterCase{"cga", false, false, true},
                                           AdapterCase{"none", false, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zenqaro
