// Placeholder until the devices land.
#include "platform/devices.h"
#include "platform/errors.h"
namespace zenqaro {
PlatformSettings PlatformSettings::from_environment() { return {}; }
std::unique_ptr<ByteSink> create_file(const std::string&) { throw IoError(53); }
void rename_no_replace(const std::string&, const std::string&) { throw IoError(58); }
// Must be a complete type before the destructor below, where unique_ptr deletes it.
struct LineReader::Impl {};
// Because the constructor always throws, no LineReader ever exists, and at_end and read_line have
// no object to be called on.
LineReader::LineReader(const std::string&) { throw IoError(53); }
LineReader::~LineReader() = default;
bool LineReader::at_end() { return true; }
std::string LineReader::read_line() { return {}; }
std::unique_ptr<ByteSink> open_printer(const PlatformSettings&) { throw IoError(25); }
bool run_shell(FrontEnd&) { return false; }
std::unique_ptr<Clock> make_clock(const PlatformSettings&) { return std::make_unique<FixedClock>(TimeOfDay{}); }
}  // namespace zenqaro
