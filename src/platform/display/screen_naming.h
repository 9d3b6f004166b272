// How the graphics screens that a front end cannot draw in place are named to the user. The
// front end says what it did with a screen ("<title> saved as <path>", "<title> not saved
// (<why>)", "<title> shown in a window"); the program that shows the screens says what they
// are: their title and the stem of their files' names (<stem>-0001.png, <stem>-0002.png, ...).
#pragma once

#include <string>

namespace zenqaro {

struct ScreenNaming {
  // The plain naming of front ends whose screens no program has named (tools and tests).
  std::string title = "Screen";
  std::string file_stem = "screen";
};

}  // namespace zenqaro
