/*
 * Opens a desktop window through SDL2 functions looked up at run time, draws a graphics screen's
 * pixels in it and turns its input into PC key bytes. WindowSystem loads the library once, and
 * GraphicsWindow::open goes through it before building window, renderer and texture in that order.
 * A call of show converts the pixels only when the screen's revision differs from the one last
 * uploaded, while take_events drains SDL's queue and repaints from the texture kept since then. A
 * window holds a reference to the SdlVideo that its WindowSystem owns, so the WindowSystem must
 * outlive its windows.
 */
#include "platform/display/display_window.h"

#include <SDL2/SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/graphics/graphics_screen.h"
#include "platform/graphics/png_writer.h"
#include "platform/machine/cp437.h"
#include "platform/machine/keyboard.h"

namespace zenqaro {

namespace {

constexpr const char* kLibraryName = "libSDL2-2.0.so.0";
constexpr const char* kWindowTitle = "Zenqaro";
// The share of the desktop a new window may take.
constexpr int kDesktopShareNumerator = 9, kDesktopShareDenominator = 10;

int picture_height_for(int width) { return width * 3 / 4; }

bool is_invisible_driver(const char* name) {
  return std::strcmp(name, "offscreen") == 0 || std::strcmp(name, "dummy") == 0 ||
         std::strcmp(name, "evdev") == 0;
}

}  // namespace

int window_factor_for_desktop(int screen_width, int desktop_width, int desktop_height) {
  // Without this a screen width of 0 would fit at any factor and the loop below would not end.
  if (screen_width <= 0 || desktop_width <= 0 || desktop_height <= 0) return 1;
  const int room_w = desktop_width * kDesktopShareNumerator / kDesktopShareDenominator;
  const int room_h = desktop_height * kDesktopShareNumerator / kDesktopShareDenominator;
  // The next factor is tested before it is taken, so 1 stands even where that picture is too big.
  // A screen 320 wide on a 1920x1080 desktop has room for 1728 by 972: factor 4 gives 1280x960 and
  // fits, 5 would need 1200 rows, so the answer is 4.
  int factor = 1;
  while (screen_width * (factor + 1) <= room_w && picture_height_for(screen_width * (factor + 1)) <= room_h) ++factor;
  return factor;
}

// The SDL functions the windows use, found in the library opened at run time.
class SdlVideo {
 public:
#define ZENQARO_SDL_FUNCTIONS(X)                                                                  \
  X(SDL_SetHint) X(SDL_InitSubSystem) X(SDL_QuitSubSystem) X(SDL_Quit) X(SDL_GetError)           \
  X(SDL_GetDesktopDisplayMode) X(SDL_CreateWindow) X(SDL_DestroyWindow) X(SDL_GetWindowID)       \
  X(SDL_GetWindowSize) X(SDL_RaiseWindow) X(SDL_CreateRenderer) X(SDL_DestroyRenderer)           \
  X(SDL_RenderSetLogicalSize) X(SDL_RenderSetIntegerScale) X(SDL_CreateTexture)                  \
  X(SDL_DestroyTexture) X(SDL_UpdateTexture) X(SDL_SetRenderDrawColor) X(SDL_RenderClear)        \
  X(SDL_RenderCopy) X(SDL_RenderPresent) X(SDL_PollEvent) X(SDL_StartTextInput)                   \
  X(SDL_GetCurrentVideoDriver)
// Each pointer bears the name of its SDL function and takes its type from SDL's header. Inside
// this class a plain SDL_ call therefore goes through the pointer, and the program needs no link
// to the library.
#define ZENQARO_SDL_POINTER(name) decltype(&::name) name = nullptr;
  ZENQARO_SDL_FUNCTIONS(ZENQARO_SDL_POINTER)
#undef ZENQARO_SDL_POINTER

  // Opens the library and starts its video; false with the reason when either fails.
  bool start(std::string& reason) {
    // RTLD_NOW resolves the library's symbols here, so an unusable library fails at this call and
    // not in the middle of drawing.
    library_ = ::dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
    if (library_ == nullptr) {
      const char* why = ::dlerror();
      reason = std::string("SDL2 cannot be loaded: ") + (why ? why : kLibraryName);
      return false;
    }
    bool all = true;
// find stands before "&& all" so that it runs for the remaining names even after a miss; when
// several are missing, the reason names the last of them.
#define ZENQARO_SDL_FIND(name) all = find(name, #name, reason) && all;
    ZENQARO_SDL_FUNCTIONS(ZENQARO_SDL_FIND)
#undef ZENQARO_SDL_FIND
    if (!all) return false;
    // The terminal's own handlers restore it on Ctrl-C and the ending signals; SDL keeps out.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      reason = std::string("no window: ") + SDL_GetError();
      return false;
    }
    // Set before the driver check, so that a refusal below still has the destructor shut the video
    // down.
    video_started_ = true;
    // Without a desktop SDL falls back to drivers that show nothing; such a window would hide
    // the wheel. They serve only when asked for by name (SDL_VIDEODRIVER, as the tests do).
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    // With SDL_VIDEODRIVER unset, "offscreen" is refused; with it set to "dummy" and that driver
    // running, the start succeeds. The two names must match exactly.
    if (driver != nullptr && is_invisible_driver(driver) && (asked == nullptr || std::strcmp(asked, driver) != 0)) {
      reason = std::string("no desktop to show it on (SDL found only its ") + driver + " driver)";
      return false;
    }
    return true;
  }

  ~SdlVideo() {
    // After a failed load the function pointers may still be null, so SDL is called only if its
    // video did start.
    if (video_started_) {
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
      SDL_Quit();
    }
    // The library stays mapped: libraries it loaded itself (the X client's) may have left exit
    // handlers behind that point into it.
  }

 private:
  template <typename F>
  bool find(F& pointer, const char* name, std::string& reason) {
    void* symbol = ::dlsym(library_, name);
    if (symbol == nullptr) {
      reason = std::string("SDL2 lacks ") + name;
      return false;
    }
    // dlsym gives an object pointer; copying its bytes avoids a direct cast to a function pointer,
    // which C++ supports only conditionally.
    std::memcpy(&pointer, &symbol, sizeof pointer);
    return true;
  }
  void* library_ = nullptr;
  bool video_started_ = false;
};

// Constructor and destructor are defined here because the header only declares SdlVideo, and
// unique_ptr needs the whole class to delete it.
WindowSystem::WindowSystem() = default;
WindowSystem::~WindowSystem() = default;

bool WindowSystem::ready(std::string& reason) {
  if (!tried_) {
    // Marked before the attempt, so a failure is final: later calls repeat the stored reason
    // without loading again. An SdlVideo that failed is destroyed at the end of this block.
    tried_ = true;
    auto video = std::make_unique<SdlVideo>();
    if (video->start(failure_))
      video_ = std::move(video);
  }
  if (!video_) reason = failure_;
  return video_ != nullptr;
}

namespace {

// The PC's bytes for a key pressed in the window that gives no text of its own.
std::vector<int> pc_bytes_for_window_key(SDL_Keycode key, Uint16 mods) {
  const bool shift = (mods & KMOD_SHIFT) != 0;
  if (key >= SDLK_F1 && key <= SDLK_F10) {
    const int n = static_cast<int>(key - SDLK_F1);
    // The codes run on from ';' (59) or, shifted, 'T' (84): F3 has n = 2 and gives 0, 61, with
    // Shift 0, 86.
    return {0, (shift ? 'T' : ';') + n};
  }
  // Ctrl-A gives 1 and Ctrl-Z 26. Ctrl-C does not get this far, as take_events takes it first as
  // CTRL-BREAK.
  if ((mods & KMOD_CTRL) && key >= SDLK_a && key <= SDLK_z) return {static_cast<int>(key - SDLK_a) + 1};
  switch (key) {
    case SDLK_F11: return {0, 133};
    case SDLK_F12: return {0, 134};
    case SDLK_UP: return {0, 'H'};
    case SDLK_DOWN: return {0, 'P'};
    case SDLK_LEFT: return {0, 'K'};
    case SDLK_RIGHT: return {0, 'M'};
    case SDLK_HOME: return {0, 'G'};
    case SDLK_END: return {0, 'O'};
    case SDLK_PAGEUP: return {0, 'I'};
    case SDLK_PAGEDOWN: return {0, 'Q'};
    case SDLK_INSERT: return {0, 'R'};
    case SDLK_DELETE: return {0, 'S'};
    case SDLK_RETURN: case SDLK_KP_ENTER: return {13};
    case SDLK_BACKSPACE: return {8};
    case SDLK_ESCAPE: return {27};
    case SDLK_TAB: return shift ? std::vector<int>{0, 15} : std::vector<int>{9};
    // Printable keys give nothing here, since their characters come as SDL_TEXTINPUT events; bytes
    // from both would double them.
    default: return {};
  }
}

// The bytes of text typed in the window (UTF-8), under the rule of every front end: a
// character of the PC's set is its byte, any other character "?".
void append_text_bytes(const char* text, std::deque<int>& keys) {
  // The cast keeps the upper half positive: byte 0x82 is queued as 130, where a signed char would
  // give -126.
  for (const char byte : cp437_of_typed_text(text)) keys.push_back(static_cast<unsigned char>(byte));
}

}  // namespace

// The window's SDL objects and what was last drawn with them. They are made by make and released
// by the destructor, which also copes with a make that stopped halfway, as the pointers not
// reached are still null.
struct GraphicsWindow::Impl {
  SdlVideo& sdl;
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  Uint32 window_id = 0;
  int screen_width = 0, screen_height = 0;
  std::vector<uint32_t> argb;
  uint64_t shown_revision = 0;
  bool shown_once = false;
  bool needs_paint = false;

  explicit Impl(SdlVideo& video) : sdl(video) {}
  ~Impl() {
    // The reverse of the order of making: the texture belongs to the renderer, and the renderer to
    // the window.
    if (texture) sdl.SDL_DestroyTexture(texture);
    if (renderer) sdl.SDL_DestroyRenderer(renderer);
    if (window) sdl.SDL_DestroyWindow(window);
  }

  bool make(const GraphicsScreen& screen, std::string& reason) {
    screen_width = screen.width();
    screen_height = screen.height();
    SDL_DisplayMode desktop{};
    // Factor 1 remains if the desktop's size cannot be read.
    int factor = 1;
    if (sdl.SDL_GetDesktopDisplayMode(0, &desktop) == 0)
      factor = window_factor_for_desktop(screen_width, desktop.w, desktop.h);
    const int w = screen_width * factor, h = picture_height_for(screen_width * factor);
    window = sdl.SDL_CreateWindow(kWindowTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                  SDL_WINDOW_RESIZABLE);
    if (window == nullptr) return failed("no window", reason);
    window_id = sdl.SDL_GetWindowID(window);
    // The software renderer: a 16-colour picture needs no graphics card, and the window opens
    // without loading the desktop's GL drivers.
    renderer = sdl.SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (renderer == nullptr) return failed("no renderer for the window", reason);
    // Drawing is laid out on a 4:3 area as wide as the screen, and SDL scales that to the window.
    // A 320x200 screen gets a 320x240 area, so its 200 rows are stretched to 240 before the whole
    // multiple is applied.
    sdl.SDL_RenderSetLogicalSize(renderer, screen_width, picture_height_for(screen_width));
    sdl.SDL_RenderSetIntegerScale(renderer, SDL_TRUE);
    texture = sdl.SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                    screen_width, screen_height);
    if (texture == nullptr) return failed("no picture for the window", reason);
    // Opaque black, one element a pixel; upload relies on this size.
    argb.assign(static_cast<size_t>(screen_width) * static_cast<size_t>(screen_height), 0xFF000000u);
    sdl.SDL_RaiseWindow(window);
    sdl.SDL_StartTextInput();
    return true;
  }

  // Reads SDL's error text before another SDL call can replace it, and returns false so that make
  // can return the result directly.
  bool failed(const char* what, std::string& reason) {
    reason = std::string(what) + ": " + sdl.SDL_GetError();
    return false;
  }

  void upload(const GraphicsScreen& screen) {
    const std::span<const uint8_t> pixels = screen.pixels();
    const auto& palette = standard_palette();
    // Bounded by both sizes: if the screen hands over fewer pixels, the rest of the picture keeps
    // its earlier colours.
    for (size_t i = 0; i < argb.size() && i < pixels.size(); ++i) {
      // A colour screen's pixel is a palette number, its low four bits used; on other screens a
      // nonzero pixel is white and zero black.
      const int c = screen.is_colour() ? (pixels[i] & 15) : (pixels[i] != 0 ? WHITE : BLACK);
      const PaletteColour rgb = palette[static_cast<size_t>(c)];
      // Packed as alpha, red, green, blue from the top byte down, to match the texture's ARGB8888:
      // red 170 alone gives 0xFFAA0000.
      argb[i] = 0xFF000000u | (uint32_t{rgb.red} << 16) | (uint32_t{rgb.green} << 8) | rgb.blue;
    }
    // The last argument is the length of a row in bytes, four to a pixel.
    sdl.SDL_UpdateTexture(texture, nullptr, argb.data(), screen_width * 4);
  }

  void paint() {
    sdl.SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    sdl.SDL_RenderClear(renderer);
    // Null rectangles mean the whole texture onto the whole logical area, which is where the
    // vertical stretch happens.
    sdl.SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    sdl.SDL_RenderPresent(renderer);
    needs_paint = false;
  }
};

GraphicsWindow::GraphicsWindow(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
GraphicsWindow::~GraphicsWindow() = default;

std::unique_ptr<GraphicsWindow> GraphicsWindow::open(WindowSystem& system, const GraphicsScreen& screen,
                                                     std::string& reason) {
  if (!system.ready(reason)) return nullptr;
  auto impl = std::make_unique<Impl>(*system.video());
  if (!impl->make(screen, reason)) return nullptr;
  // The constructor is private, so make_unique cannot call it.
  return std::unique_ptr<GraphicsWindow>(new GraphicsWindow(std::move(impl)));
}

void GraphicsWindow::show(const GraphicsScreen& screen) {
  // The texture and argb were sized when the window opened; a screen of another size is ignored
  // and the old picture stays.
  if (screen.width() != impl_->screen_width || screen.height() != impl_->screen_height) return;
  // shown_once covers the first call, when the screen's revision may happen to equal the initial
  // 0.
  if (!impl_->shown_once || screen.revision() != impl_->shown_revision) {
    impl_->upload(screen);
    impl_->shown_once = true;
    impl_->shown_revision = screen.revision();
    impl_->needs_paint = true;
  }
  if (impl_->needs_paint) impl_->paint();
}

WindowEvents GraphicsWindow::take_events(std::deque<int>& keys) {
  WindowEvents out;
  SDL_Event e;
  SdlVideo& sdl = impl_->sdl;
  while (sdl.SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        out.closed = true;
        break;
      case SDL_WINDOWEVENT:
        if (e.window.windowID != impl_->window_id) break;
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) out.closed = true;
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
          impl_->needs_paint = true;
        break;
      case SDL_KEYDOWN: {
        const SDL_Keysym k = e.key.keysym;
        // Tested by scancode, the key's position, so neither the layout nor Shift matters.
        if (k.scancode == SDL_SCANCODE_PRINTSCREEN) {
          out.print_screen = true;
          keys.push_back(0);
          keys.push_back(kPrintScreenSecondByte);
          break;
        }
        // Only the flag is set; no byte 3 is queued, so the caller must act on ctrl_break.
        if ((k.mod & KMOD_CTRL) && k.sym == SDLK_c) {
          out.ctrl_break = true;
          break;
        }
        for (int b : pc_bytes_for_window_key(k.sym, k.mod)) keys.push_back(b);
        break;
      }
      case SDL_TEXTINPUT:
        append_text_bytes(e.text.text, keys);
        break;
      default:
        break;
    }
  }
  // Queued after the loop, so a close reported by both SDL_QUIT and the window event counts as one
  // key, behind the keys typed before it.
  if (out.closed) keys.push_back(kWindowClosedKey);
  // Before the first show the texture has no picture yet; needs_paint then stays set.
  if (impl_->needs_paint && impl_->shown_once) impl_->paint();
  return out;
}

int GraphicsWindow::width() const {
  int w = 0, h = 0;
  impl_->sdl.SDL_GetWindowSize(impl_->window, &w, &h);
  return w;
}

uint32_t GraphicsWindow::id() const { return impl_->window_id; }

int GraphicsWindow::height() const {
  int w = 0, h = 0;
  impl_->sdl.SDL_GetWindowSize(impl_->window, &w, &h);
  return h;
}

}  // namespace zenqaro
