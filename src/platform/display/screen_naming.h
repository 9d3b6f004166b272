// How the graphics screens that a front end cannot draw in place are named to the user. The
// front end says what it did with a screen ("<title> saved as <path>", "<title> not saved
// (<why>)", "<title> shown in a window"); the program that shows the screens says what they
// are: their title and the stem of their files' names (<stem>-0001.png, <stem>-0002.png, ...),
// and what the user is to do while the program waits: for a key, or for a typed line. The
// notice joins them: "<what the front end did> - <what the user is to do>".
#pragma once

#include <string>

namespace zenqaro {

struct ScreenNaming {
  // The plain naming of front ends whose screens no program has named (tools and tests).
  std::string title = "Screen";
  std::string file_stem = "screen";
  std::string key_wait = "press a key";                  // while a key is awaited
  std::string line_wait = "type the reply, then RETURN";  // while a typed line is awaited
};

}  // namespace zenqaro
