#include "platform/sdl_app.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <future>
#include <optional>
#include <thread>
#include <vector>

#include <fmt/format.h>

#include "engine/deferred_audio.h"
#include "engine/log.h"
#include "font_locator.h"
#ifndef __EMSCRIPTEN__
#include "platform/desktop_services.h"
#endif
#include "mixer_library.h"
#include "platform/png_writer.h"
#include "sdl_audio.h"
#include "sdl_renderer.h"
#ifdef __EMSCRIPTEN__
#include "web_services.h"
#include "web_storage.h"
#endif

namespace pairpath::platform {

namespace {
using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

// Taken when the program is loaded, so the first frame's line tells the whole start-up.
const Clock::time_point kLoaded = Clock::now();

// The keys of keyboard play. Held arrows repeat, so the cursor runs along a row; the other keys
// act once per press.
std::optional<engine::Key> PlayKey(SDL_Keycode sym, bool repeat) {
  switch (sym) {
    case SDLK_UP:
      return engine::Key::Up;
    case SDLK_DOWN:
      return engine::Key::Down;
    case SDLK_LEFT:
      return engine::Key::Left;
    case SDLK_RIGHT:
      return engine::Key::Right;
    default:
      break;
  }
  if (repeat)
    return std::nullopt;
  switch (sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return engine::Key::Enter;
    case SDLK_SPACE:
      return engine::Key::Space;
    case SDLK_TAB:
      return engine::Key::Tab;
    case SDLK_BACKSPACE:
      return engine::Key::Backspace;
    case SDLK_z:
      return engine::Key::Z;
    case SDLK_h:
      return engine::Key::H;
    case SDLK_r:
      return engine::Key::R;
    default:
      return std::nullopt;
  }
}

#ifndef __EMSCRIPTEN__
bool EnvSet(const char* name) {
  const char* v = std::getenv(name);
  return v && *v;
}
#endif
}  // namespace

bool DisplayAvailable(std::string* howToRun) {
#ifdef __EMSCRIPTEN__
  (void)howToRun;
  return true;  // the page's canvas
#else
  if (EnvSet("SDL_VIDEODRIVER") || EnvSet("DISPLAY") || EnvSet("WAYLAND_DISPLAY"))
    return true;
  if (howToRun)
    *howToRun =
        "pairpath needs a display to open its window, and none was found (DISPLAY and "
        "WAYLAND_DISPLAY are unset).\n"
        "Run it from a desktop session, or without a display write a picture instead:\n"
        "  SDL_VIDEODRIVER=offscreen pairpath --screenshot shot.png --after 2\n"
        "  SDL_VIDEODRIVER=offscreen pairpath --tour out/tour";
  return false;
#endif
}

struct SdlApp::Impl {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::unique_ptr<SdlRenderer> draw;
  engine::DeferredAudio* audio = nullptr;  // owned by the world
  // A device that did not open; kept with the program, as the one that did.
  std::unique_ptr<SdlAudio> unopened;
  std::future<const MixerLibrary*> mixer;  // loading once the first frame is shown
  bool soundWanted = true;
  std::unique_ptr<engine::World> world;
  std::unique_ptr<engine::Driver> driver;
  FrameStats stats;
  bool ttf = false;
  bool forceDraw = true;
  bool img = false;
  Clock::time_point start, last;  // of the real-time loop
  int frameInterval = 1;          // browser: display frames per game frame
  bool drawEveryFrame = false;
  bool firstShown = false;
  bool firstScreenReported = false;  // browser: the page was told the first screen is up
  // A frame was drawn for a picture and not shown: the next one is shown whole.
  bool unshown = false;
  std::vector<SDL_Rect> shownRects;

  // Called on each frame once the first is shown: the mixer library is loaded on a worker (where
  // loading beside the first frame would slow it), then the device is opened here, on the main
  // thread, because SDL's audio start is not safe beside other SDL calls.
  void OpenSound() {
    if (audio->Opened())
      return;
#ifndef __EMSCRIPTEN__
    if (soundWanted && !mixer.valid())
      mixer = std::async(std::launch::async, LoadMixer);
    if (mixer.valid() && mixer.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
      return;
#endif
    auto device = std::make_unique<SdlAudio>(mixer.valid() ? mixer.get() : LoadMixer());
    if (soundWanted && device->Open()) {
      audio->Open(std::move(device));
    } else {
      audio->Open(nullptr);
      unopened = std::move(device);
    }
  }

  ~Impl() {
    driver.reset();
    world.reset();  // its audio device closes the mixer
    unopened.reset();
    draw.reset();
    if (renderer)
      SDL_DestroyRenderer(renderer);
    if (window)
      SDL_DestroyWindow(window);
    if (img)
      IMG_Quit();
    if (ttf)
      TTF_Quit();
    // Everything but the audio start, when the sound device was looked for: ending that waits
    // for SDL's device watcher (a tenth of a second asleep, then one more look for devices,
    // longer on a desktop with many), while the process's end lets it go at no cost. Nothing of
    // the player's is lost by it: every stored value was written when it changed.
    if (SDL_WasInit(SDL_INIT_AUDIO) != 0)
      SDL_QuitSubSystem(SDL_WasInit(SDL_INIT_EVERYTHING) & ~SDL_INIT_AUDIO);
    else
      SDL_Quit();
  }

  void UpdateScreenSize() {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    world->GetDevice().SetScreenSize(w, h);
  }

  // Window coordinates to renderer pixels (they differ on high-density screens).
  engine::Vec2 ToPixels(float x, float y) const {
    int ww = 1, wh = 1, ow = 1, oh = 1;
    SDL_GetWindowSize(window, &ww, &wh);
    SDL_GetRendererOutputSize(renderer, &ow, &oh);
    return {x * ow / std::max(ww, 1), y * oh / std::max(wh, 1)};
  }

  bool Poll() {
    SDL_Event e;
    bool running = true;
    auto& input = world->GetInput();
    while (SDL_PollEvent(&e)) {
      switch (e.type) {
        case SDL_QUIT:
          running = false;
          break;
        case SDL_WINDOWEVENT:
          if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            UpdateScreenSize();
          if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
              e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            forceDraw = true;
          break;
        case SDL_KEYDOWN:
          if (!e.key.repeat &&
              (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK))
            input.PushBack();
          else if (auto key = PlayKey(e.key.keysym.sym, e.key.repeat != 0))
            input.PushKey(*key);
          break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
          if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT)
            break;
          input.Push({e.type == SDL_MOUSEBUTTONDOWN ? engine::PointerPhase::Down
                                                    : engine::PointerPhase::Up,
                      ToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y)),
                      -1});
          break;
        case SDL_MOUSEMOTION:
          if (e.motion.which == SDL_TOUCH_MOUSEID)
            break;
          input.Push({engine::PointerPhase::Move,
                      ToPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)),
                      -1});
          break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
          int ow = 1, oh = 1;
          SDL_GetRendererOutputSize(renderer, &ow, &oh);
          const engine::PointerPhase phase = e.type == SDL_FINGERDOWN ? engine::PointerPhase::Down
                                             : e.type == SDL_FINGERUP ? engine::PointerPhase::Up
                                                                      : engine::PointerPhase::Move;
          input.Push({phase,
                      {e.tfinger.x * ow, e.tfinger.y * oh},
                      static_cast<int>(e.tfinger.fingerId & 0x7fffffff)});
          break;
        }
        default:
          break;
      }
    }
    return running;
  }
};

SdlApp::SdlApp() : impl_(std::make_unique<Impl>()) {}
SdlApp::~SdlApp() = default;

std::unique_ptr<SdlApp> SdlApp::Create(const SdlOptions& options, std::string* error) {
  std::string how;
  if (!DisplayAvailable(&how)) {
    if (error)
      *error = how;
    return nullptr;
  }
#ifdef __EMSCRIPTEN__
  UseBrowserStorage();
#endif
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  // Without this SDL shows a software frame through a hidden GL renderer, which on a machine
  // without a GPU doubles the cost of every frame.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    if (error)
      *error = fmt::format(
          "pairpath could not open a window: {}.\nWithout a display, run it with "
          "SDL_VIDEODRIVER=offscreen (for example with --screenshot shot.png or --tour DIR).",
          SDL_GetError());
    SDL_Quit();
    return nullptr;
  }
  std::unique_ptr<SdlApp> app(new SdlApp());
  Impl& m = *app->impl_;
  const bool offscreen = std::string_view(SDL_GetCurrentVideoDriver()) == "offscreen";

  int w = options.width, h = options.height;
  if (w <= 0 || h <= 0) {
    w = 540;
    h = 960;
    SDL_Rect usable;
    if (!offscreen && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 200) {
      h = static_cast<int>(usable.h * 0.9);
      w = h * 9 / 16;
    }
  }
  m.window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              w, h, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!m.window) {
    if (error)
      *error = fmt::format("pairpath could not open a window: {}", SDL_GetError());
    return nullptr;
  }
  if (!offscreen)
    m.renderer = SDL_CreateRenderer(m.window, -1, SDL_RENDERER_ACCELERATED);
  if (!m.renderer)
    m.renderer = SDL_CreateRenderer(m.window, -1, SDL_RENDERER_SOFTWARE);
  if (!m.renderer) {
    if (error)
      *error = fmt::format("pairpath could not start drawing: {}", SDL_GetError());
    return nullptr;
  }
  if (TTF_Init() == 0)
    m.ttf = true;
  m.img = (IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) != 0;

  // Looking for the font reads the font configuration (several milliseconds): it runs beside the
  // first frame's work and is waited for when the first text is drawn.
  std::function<std::string()> findFont = [] { return std::string(); };
  if (m.ttf) {
#ifdef __EMSCRIPTEN__
    findFont = [] { return FindCjkFont(); };
#else
    auto found = std::make_shared<std::future<std::string> >(
        std::async(std::launch::async, [] { return FindCjkFont(); }));
    findFont = [found] { return found->get(); };
#endif
  }
  m.draw = std::make_unique<SdlRenderer>(m.renderer, [findFont] {
    std::string font = findFont();
    if (font.empty())
      engine::Log::Warn("no font could be had, not even the game's own; texts are not drawn");
    return font;
  });

  auto audio = std::make_unique<engine::DeferredAudio>();
  m.audio = audio.get();
  m.soundWanted = options.sound;
  if (!options.sound)
    audio->Open(nullptr);
  m.world = std::make_unique<engine::World>(std::move(audio));
  // Texts are measured with the font they are drawn with.
  m.world->SetFonts(std::make_unique<SdlFontMetrics>(m.draw->Texts()));
#ifdef __EMSCRIPTEN__
  m.world->GetDevice().SetServices(MakeBrowserServices());
#else
  m.world->GetDevice().SetServices(MakeDesktopServices());
#endif
  m.driver = std::make_unique<engine::Driver>(*m.world, 1.0f / 30);
  m.UpdateScreenSize();
  return app;
}

engine::World& SdlApp::World() {
  return *impl_->world;
}
engine::Driver& SdlApp::Driver() {
  return *impl_->driver;
}
FrameStats& SdlApp::Stats() {
  return impl_->stats;
}
void SdlApp::SetDrawEveryFrame(bool on) {
  impl_->drawEveryFrame = on;
}
size_t SdlApp::HeldTextures() const {
  return impl_->draw->HeldTextures();
}
bool SdlApp::SoundAvailable() const {
  return impl_->audio->Device() != nullptr;
}

int SdlApp::Width() const {
  return impl_->world->GetDevice().ScreenWidth();
}
int SdlApp::Height() const {
  return impl_->world->GetDevice().ScreenHeight();
}

void SdlApp::Draw(bool force) {
  Impl& m = *impl_;
  const auto t0 = Clock::now();
  const DrawResult drawn = m.draw->Draw(*m.world, force || m.forceDraw);
  m.forceDraw = false;
  const auto t1 = Clock::now();
  if (drawn == DrawResult::kChangedRegions && !m.unshown) {
    // Only the regions drawn go to the window.
    SDL_RenderFlush(m.renderer);
    m.shownRects.clear();
    for (const PixelRect& r : m.draw->ChangedRects())
      m.shownRects.push_back({r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0});
    SDL_UpdateWindowSurfaceRects(m.window, m.shownRects.data(),
                                 static_cast<int>(m.shownRects.size()));
  } else if (drawn != DrawResult::kUnchanged || m.unshown) {
    SDL_RenderPresent(m.renderer);
    m.unshown = false;
  }
  if (drawn == DrawResult::kUnchanged)
    ++m.stats.skipped;
  if (drawn == DrawResult::kChangedRegions)
    ++m.stats.inParts;
  const auto t2 = Clock::now();
  m.stats.drawMs += Ms(t1 - t0);
  m.stats.presentMs += Ms(t2 - t1);
}

void SdlApp::Run() {
  Impl& m = *impl_;
  m.start = m.last = Clock::now();
#ifdef __EMSCRIPTEN__
  // The browser owns the loop: one frame per animation frame, and this call never returns.
  emscripten_set_main_loop_arg(
      [](void* self) {
        auto* app = static_cast<SdlApp*>(self);
        if (!app->Frame())
          emscripten_cancel_main_loop();
      },
      this, 0, true);
#else
  while (Frame()) {
    const int fps = m.world->GetTime().targetFrameRate;
    if (fps > 0) {
      const auto next = m.last + std::chrono::duration_cast<Clock::duration>(
                                     std::chrono::duration<double>(1.0 / fps));
      std::this_thread::sleep_until(next);
    }
  }
#endif
}

bool SdlApp::Frame() {
  Impl& m = *impl_;
  if (!m.Poll() || m.world->GetDevice().QuitRequested())
    return false;
  const auto now = Clock::now();
  const float dt = std::chrono::duration<float>(now - m.last).count();
  m.last = now;
  m.world->Frame(dt, std::chrono::duration<double>(now - m.start).count());
  m.stats.updateMs += Ms(Clock::now() - now);
  ++m.stats.frames;
  const int skipped = m.stats.skipped;
  Draw(m.drawEveryFrame);
  if (!m.firstShown && m.stats.skipped == skipped) {
    m.firstShown = true;
    engine::Log::Debugf("first frame shown {:.1f} ms after the program started",
                        Ms(Clock::now() - kLoaded));
  }
#ifndef __EMSCRIPTEN__
  if (m.firstShown)
    m.OpenSound();
#else
  // The page keeps its loading bar up until the first screen after the boot scene is drawn.
  if (!m.firstScreenReported && m.stats.skipped == skipped &&
      m.world->Scenes().Active().buildIndex > 0) {
    m.firstScreenReported = true;
    EM_ASM({
      if (Module['onFirstScreen'])
        Module['onFirstScreen']();
    });
  }
  // Opening the browser's audio takes a frame's time, and a phone plays nothing before the
  // player's first touch anyway: the first screen goes first.
  if (m.firstScreenReported)
    m.OpenSound();
  // The world's frame-rate cap as a count of the display's frames (taken as 60 a second).
  const int fps = m.world->GetTime().targetFrameRate;
  const int interval = fps > 0 ? std::max(1, static_cast<int>(std::lround(60.0 / fps))) : 1;
  if (interval != m.frameInterval) {
    m.frameInterval = interval;
    emscripten_set_main_loop_timing(EM_TIMING_RAF, interval);
  }
#endif
  return true;
}

bool SdlApp::Capture(std::vector<uint8_t>& rgba, int& width, int& height) {
  impl_->draw->Draw(*impl_->world, true);
  impl_->unshown = true;
  return ReadShown(rgba, width, height);
}

bool SdlApp::ReadShown(std::vector<uint8_t>& rgba, int& width, int& height) {
  Impl& m = *impl_;
  SDL_GetRendererOutputSize(m.renderer, &width, &height);
  rgba.resize(static_cast<size_t>(width) * height * 4);
  return SDL_RenderReadPixels(m.renderer, nullptr, SDL_PIXELFORMAT_ABGR8888, rgba.data(),
                              width * 4) == 0;
}

bool SdlApp::SavePng(const std::string& path, std::string* error) {
  Impl& m = *impl_;
  m.draw->Draw(*m.world, true);
  m.unshown = true;
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(m.renderer, &w, &h);
  // Read from the drawn frame a band at a time: a whole copy of it would cost as much as the
  // window's own pixels.
  return WritePng(
      path, w, h,
      [&](int y, int count, uint8_t* rgba) {
        const SDL_Rect band{0, y, w, count};
        if (SDL_RenderReadPixels(m.renderer, &band, SDL_PIXELFORMAT_ABGR8888, rgba, w * 4) != 0)
          return false;
        // Every pixel of the frame is drawn, so the picture is stored without transparency.
        for (size_t i = 3; i < static_cast<size_t>(w) * count * 4; i += 4)
          rgba[i] = 255;
        return true;
      },
      error);
}

}  // namespace pairpath::platform
