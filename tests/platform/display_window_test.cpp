// The desktop window under SDL's offscreen driver: keys pushed as SDL events come out as the
// PC's key bytes, closing the window counts as a key, SHIFT-PrtSc comes as its reserved code,
// Ctrl-C as CTRL-BREAK;
// through the terminal front end, a key pressed in the window reaches the Keyboard. Skipped when
// SDL2 cannot be loaded here.
#include "platform/display/display_window.h"

#include <SDL2/SDL.h>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif
#include <deque>
#include <vector>

#include "platform/display/terminal_front_end.h"
#include "platform/graphics/graphics_screen.h"
#include "platform/machine/errors.h"
#include "platform/machine/keyboard.h"

namespace zenqaro {
namespace {

// SDL's own functions, from the library the window opened.
struct SdlForTests {
  decltype(&::SDL_PushEvent) push = nullptr;
  decltype(&::SDL_GetWindowFromID) window_from_id = nullptr;
  bool load() {
    void* library = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_NOLOAD);
    if (library == nullptr) return false;
    void* p = dlsym(library, "SDL_PushEvent");
    void* w = dlsym(library, "SDL_GetWindowFromID");
    std::memcpy(&push, &p, sizeof p);
    std::memcpy(&window_from_id, &w, sizeof w);
    return push != nullptr && window_from_id != nullptr;
  }
  void key(SDL_Keycode sym, SDL_Scancode code, Uint16 mod = KMOD_NONE) const {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = code;
    e.key.keysym.mod = mod;
    push(&e);
  }
  void text(const char* utf8) const {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
    push(&e);
  }
  void close(uint32_t window_id) const {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    e.window.windowID = window_id;
    push(&e);
  }
};

#if defined(__SANITIZE_ADDRESS__)
struct LeaksOfTheLibraryIgnored {
  LeaksOfTheLibraryIgnored() { __lsan_disable(); }
  ~LeaksOfTheLibraryIgnored() { __lsan_enable(); }
};
#else
struct LeaksOfTheLibraryIgnored {};
#endif

class OffscreenWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    screen.circle(319, 174, 100, 12);
    std::string reason;
    window = GraphicsWindow::open(system, screen, reason);
    if (!window) GTEST_SKIP() << "no SDL window here: " << reason;
    ASSERT_TRUE(sdl.load());
    window->show(screen);
  }
  std::vector<int> keys_after(const std::function<void()>& press, WindowEvents* events = nullptr) {
    press();
    std::deque<int> keys;
    const WindowEvents e = window->take_events(keys);
    if (events) *events = e;
    return {keys.begin(), keys.end()};
  }
  // SDL's drivers leave allocations behind in libraries they load and unload again; they are
  // not this program's to free. First member: it outlives the window and the library.
  LeaksOfTheLibraryIgnored ignored_;
  GraphicsScreen screen{GraphicsMode::kColour640x350};
  WindowSystem system;
  std::unique_ptr<GraphicsWindow> window;
  SdlForTests sdl;
};

TEST_F(OffscreenWindow, KeysComeAsThePcsKeyBytes) {
  using V = std::vector<int>;
  EXPECT_EQ(keys_after([&] { sdl.key(SDLK_F1, SDL_SCANCODE_F1); }), (V{0, ';'}));
  EXPECT_EQ(keys_after([&] { sdl.key(SDLK_F10, SDL_SCANCODE_F10); }), (V{0, 'D'}));
  EXPECT_EQ(keys_after([&] { sdl.key(SDLK_F1, SDL_SCANCODE_F1, KMOD_LSHIFT); }), (V{0, 'T'}));
  EXPECT_EQ(keys_after([&] { sdl.key(SDLK_UP, SDL_SCANCODE_UP); }), (V{0, 'H'}));
  EXPECT_EQ(keys_after([&] { sdl.key(SDLK_RETURN, SDL_SCANCODE_RETURN); }), (V{13}));
  EXPECT_EQ(keys_after([&] { sdl.key(SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE); }), (V{8}));
  EXPECT_EQ(keys_after([&] { sdl.key(SDLK_a, SDL_SCANCODE_A, KMOD_LCTRL); }), (V{1}));
  EXPECT_EQ(keys_after([&] { sdl.text("x"); }), (V{'x'}));
  EXPECT_EQ(keys_after([&] { sdl.text("\xC3\xA9"); }), (V{130})) << "e acute in code page 437";
  EXPECT_EQ(keys_after([&] { sdl.text("\xE2\x82\xAC\xF0\x9F\x98\x80"); }), (V{'?', '?'}))
      << "the euro sign and an emoji are outside the code page";
  EXPECT_EQ(keys_after([&] { sdl.key(SDLK_a, SDL_SCANCODE_A); }), (V{})) << "a letter comes as its text";
}

TEST_F(OffscreenWindow, ClosingCountsAsAKeyPrintScreenComesAsItsReservedCodeAndCtrlCAsBreak) {
  WindowEvents e;
  EXPECT_EQ(keys_after([&] { sdl.key(SDLK_PRINTSCREEN, SDL_SCANCODE_PRINTSCREEN, KMOD_LSHIFT); }, &e),
            (std::vector<int>{0, kPrintScreenSecondByte}));
  EXPECT_TRUE(e.print_screen);
  EXPECT_FALSE(e.closed);
  EXPECT_EQ(keys_after([&] { sdl.key(SDLK_c, SDL_SCANCODE_C, KMOD_LCTRL); }, &e), std::vector<int>{});
  EXPECT_TRUE(e.ctrl_break);
  EXPECT_EQ(keys_after([&] { sdl.close(window->id()); }, &e), std::vector<int>{kWindowClosedKey});
  EXPECT_TRUE(e.closed);
  EXPECT_FALSE(e.print_screen);
}

TEST_F(OffscreenWindow, ShowsTheScreenAsA4By3PictureAtAWholeFactor) {
  EXPECT_EQ(window->width() % 640, 0);
  EXPECT_EQ(window->height() * 4, window->width() * 3);
}

struct FactorCase {
  const char* name;
  int screen_width, desktop_width, desktop_height, expected;
};
class WindowFactor : public ::testing::TestWithParam<FactorCase> {};
TEST_P(WindowFactor, IsTheLargestWholeFactorThatFitsNineTenthsOfTheDesktop) {
  const FactorCase& c = GetParam();
  EXPECT_EQ(window_factor_for_desktop(c.screen_width, c.desktop_width, c.desktop_height), c.expected);
}
INSTANTIATE_TEST_SUITE_P(Desktops, WindowFactor,
                         ::testing::Values(FactorCase{"Ega1280x1024", 640, 1280, 1024, 1},
                                           FactorCase{"Ega1920x1080", 640, 1920, 1080, 2},
                                           FactorCase{"Hercules4k", 720, 3840, 2160, 3},
                                           FactorCase{"TinyDesktop", 640, 320, 200, 1},
                                           FactorCase{"UnknownDesktop", 640, 0, 0, 1}),
                         [](const ::testing::TestParamInfo<FactorCase>& info) { return std::string(info.param.name); });

constexpr int kNoWindow = 77;

// The terminal front end on a pseudo-terminal with the window forced: the child reports by
// its exit code (0 when every key came through the Keyboard as it should).
int run_front_end_with_window() {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("TERM", "xterm-256color", 1);
  int code = 0;
  try {
    TerminalFrontEnd front_end(".", LiveDisplaySettings{DisplayKind::kWindow, true, false});
    TextScreen text;
    Keyboard keys(text, front_end);
    GraphicsScreen wheel(GraphicsMode::kColour640x350);
    wheel.circle(319, 174, 100, 12);
    front_end.show_graphics(&wheel);
    if (keys.poll_key()) return 10;  // the window opens at the first look; no key yet
    SdlForTests sdl;
    if (!sdl.load() || sdl.window_from_id == nullptr) return kNoWindow;
    SDL_Window* window = nullptr;
    uint32_t id = 0;
    for (uint32_t k = 1; k < 64 && window == nullptr; ++k) {
      window = sdl.window_from_id(k);
      id = k;
    }
    if (window == nullptr) return kNoWindow;
    sdl.key(SDLK_F1, SDL_SCANCODE_F1);
    if (keys.read_key() != std::string("\0;", 2)) code |= 1;
    sdl.close(id);
    if (keys.read_key() != "\r") code |= 2;
    if (sdl.window_from_id(id) != nullptr) code |= 4;  // a closed window is gone
    front_end.show_graphics(nullptr);
  } catch (...) {
    code |= 8;
  }
  return code;
}

TEST(WindowThroughTheTerminalFrontEnd, AKeyPressedInTheWindowReachesTheKeyboard) {
  winsize size{};
  size.ws_col = 80;
  size.ws_row = 25;
  int master = -1;
  const pid_t pid = forkpty(&master, nullptr, nullptr, &size);
  if (pid < 0) GTEST_SKIP() << "no pseudo-terminal on this system";
  if (pid == 0) _exit(run_front_end_with_window());
  // Drain the terminal so that the child never blocks writing to it.
  int status = 0;
  char buf[4096];
  while (waitpid(pid, &status, WNOHANG) == 0) {
    pollfd p{master, POLLIN, 0};
    if (poll(&p, 1, 50) > 0 && read(master, buf, sizeof buf) <= 0) usleep(10000);
  }
  close(master);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  if (WEXITSTATUS(status) == kNoWindow) GTEST_SKIP() << "no SDL window here";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: F1 lost, 2: closing was no key, 4: window left open, 8: an exception";
}

}  // namespace
}  // namespace zenqaro
