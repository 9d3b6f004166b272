// The gazetteer block the build links into the program (gazetteer_format.h).
#pragma once

#include <string_view>

namespace zenqaro {

std::string_view gazetteer_block();

}  // namespace zenqaro
