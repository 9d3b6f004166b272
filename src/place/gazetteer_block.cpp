#include "place/gazetteer_block.h"

// The block the gazetteer maker wrote at build time, taken into the program's read-only data
// as it is; ZENQARO_GAZETTEER_FILE is its path.
__asm__(".section .rodata\n"
        ".balign 16\n"
        ".globl zenqaro_gazetteer_begin\n"
        ".hidden zenqaro_gazetteer_begin\n"
        "zenqaro_gazetteer_begin:\n"
        ".incbin \"" ZENQARO_GAZETTEER_FILE "\"\n"
        ".globl zenqaro_gazetteer_end\n"
        ".hidden zenqaro_gazetteer_end\n"
        "zenqaro_gazetteer_end:\n"
        ".previous\n");

extern "C" const char zenqaro_gazetteer_begin[];
extern "C" const char zenqaro_gazetteer_end[];

namespace zenqaro {

std::string_view gazetteer_block() {
  return std::string_view(zenqaro_gazetteer_begin,
                          static_cast<size_t>(zenqaro_gazetteer_end - zenqaro_gazetteer_begin));
}

}  // namespace zenqaro
