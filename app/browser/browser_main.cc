// Snip & Stitch in a browser: the game scene played by touch on the page's canvas (engine/platform/browser),
// one frame per animation frame of the browser, drawn by the GL backend on WebGL2. The saved values live in
// /save, which the page keeps in IndexedDB, so progress survives a reload.
//
// The page's address can ask for a reproducible run (web/pre.js turns its query into these arguments):
//   --seed N       seeds the random generator (otherwise a random seed)
//   --fixed-step   every animation frame advances the game by exactly 1/60 s (otherwise measured, at most
//   0.1)
//   --hold-at F    stops after frame F until snip_release_hold() (a test takes its picture meanwhile)
//   --autoplay     the autoplay bot plays, with saved values of its own that are never stored, so the
//                  player's progress is untouched
//   --scene NAME   starts with that scene of the scene list (otherwise its first)
//   --level K      starts at level K, written as the saved level (as on the desktop)
//   --world-ratio R  draws the world at R pixels per CSS pixel (at most the device's), whatever frames take
//                  (for measuring the budget; 0 for every device pixel)
//   --sharp        the world's budget as a GPU gets it even on a GPU that draws on the CPU (below)
//   --one-canvas   the world and the UI on one canvas, as where the browser gives no second context
//   --samples N    multisampling N× where the device can, whatever it is (a golden's run, as the desktop's
//                  offscreen pictures)
//   --stats        shows the frame rate, the frame's time, the size the world is drawn at and the draw
//                  calls in the corner (snip_render_stats() gives them to the page at any time)
//
// The page shows two canvases (engine/platform/browser/browser_page.h): the world's, drawn at a budget of
// pixels (engine/render/render_budget.h: at most two world pixels per CSS pixel, fewer while frames run long,
// down to one) and stretched over the screen by the browser, and over it the UI's, at the device's pixel
// ratio, so text and icons keep every device pixel. The UI's canvas keeps its picture: a frame whose UI comes
// out as it was draws nothing there. A GPU that draws on the CPU (SwiftShader; chosen by the device's name,
// as the desktop window chooses) pays for every pixel it draws: there the world is drawn at one pixel per CSS
// pixel (unless the page asks for --sharp), and nothing is multisampled. Where the browser gives no second
// context (or with --one-canvas) the UI is drawn on the world's canvas, over the world's picture stretched
// by one textured quad; a GPU that draws on the CPU then gets the whole canvas at one pixel per CSS pixel (a
// single quad over a 1170 × 2532 canvas costs it more than a whole frame at 390 × 844).
// The page (and its tests) can ask what the screen shows: snip_report() (app/browser/screen_report.h).
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>
#include <nlohmann/json.hpp>

#include "app/browser/screen_report.h"
#include "app/frame_stats_meter.h"
#include "app/game_session.h"
#include "engine/audio/audio.h"
#include "engine/audio/openal/openal_device.h"
#include "engine/log/log.h"
#include "engine/platform/browser/browser_page.h"
#include "engine/render/gl/gl_backend.h"
#include "engine/render/gl/overlay_layer.h"
#include "engine/render/render_budget.h"
#include "engine/render/render_system.h"
#include "engine/ui/gl/ui_renderer.h"
#include "game/audio/haptics.h"
#include "game/shop/shop_manager.h"

namespace {

constexpr const char* kContentDir = "/content";

struct BrowserGame {
  app::RunOptions options;
  bool fixedStep = false;
  int64_t holdAt = -1;
  std::unique_ptr<engine::platform::BrowserPage> page;
  std::unique_ptr<engine::gl::GlBackend> backend;
  std::unique_ptr<engine::gl::UiRenderer> ui;
  std::unique_ptr<engine::gl::OverlayLayer> layer;  // the UI's canvas, where the page has one
  std::unique_ptr<app::GameSession> session;
  double lastMs = -1.0;
  bool drewFirstFrame = false;
  bool stopped = false;
  std::string report;
  std::string renderStats;
  bool showStats = false;
  std::optional<float> worldRatio;
  bool sharp = false;
  bool oneCanvas = false;
  bool softwareDevice = false;
  std::optional<int> samples;
  bool soundOpened = false;
  int64_t buzzedUpTo = -1;  // the last frame of the sound's record already buzzed for
  int uiDrawCalls = 0;      // the UI layer's, last frame (0 when its picture stood)
  app::FrameStatsMeter meter;
  std::unique_ptr<engine::RenderBudget> budget;
  std::string gpu;
};

BrowserGame& Game() {
  static BrowserGame game;
  return game;
}

// The bodies are JavaScript, which clang-format would mangle.
// clang-format off
EM_JS(void, ShowErrorOnPage, (const char* message), {
  if (Module['showError']) Module['showError'](UTF8ToString(message));
});

// The page's clock at a moment of the start (window.snipStartup[name], milliseconds since navigation), so a
// test can say what the first frame waited for.
EM_JS(void, NoteStartup, (const char* name), {
  if (typeof window === 'undefined') return;
  (window.snipStartup = window.snipStartup || {})[UTF8ToString(name)] = performance.now();
});
// clang-format on

void ShowError(const std::string& message) {
  std::cerr << "snipstitch: " << message << "\n";
  ShowErrorOnPage(message.c_str());
}

// Builds the shaders and the UI's font on the (new) context and draws the world with them from now on. A
// restored context has none of the old one's objects: a fresh backend uploads every mesh and texture again
// as it draws.
bool MakeBackend(BrowserGame& game) {
  engine::World& world = game.session->World();
  engine::platform::BrowserPage& page = *game.page;
  if (game.backend) {
    if (page.Layered()) {
      page.UseUiContext();
      game.ui.reset();
      game.layer.reset();
      page.UseWorldContext();
    } else {
      game.ui->Detach(world);
      game.ui.reset();
    }
    game.backend->Detach(world);
    game.backend.reset();
  }
  std::string error;
  engine::gl::GlBackendOptions options;
  if (game.softwareDevice) options.samples = 0;
  if (game.samples) options.samples = *game.samples;
  game.backend = engine::gl::GlBackend::Create(options, error);
  if (!game.backend) {
    ShowError("the GPU cannot run the game: " + error);
    return false;
  }
  if (!game.drewFirstFrame) NoteStartup("shaders");
  game.backend->Attach(world);
  const std::string font = std::string(kContentDir) + "/fonts/Quicksand-Bold.ttf";
  if (page.Layered()) {
    page.UseUiContext();
    game.layer = std::make_unique<engine::gl::OverlayLayer>(error);
    if (game.layer->Ready()) game.ui = std::make_unique<engine::gl::UiRenderer>(font);
    page.UseWorldContext();
    if (!game.ui) {
      ShowError("the GPU cannot draw the game's UI: " + error);
      return false;
    }
  } else {
    game.ui = std::make_unique<engine::gl::UiRenderer>(font);
    game.ui->Attach(world);
  }
  return true;
}

// The world's share of the screen, as the budget has it: with a UI layer the world's own canvas, drawn at that
// size and stretched by the browser; on one canvas a picture stretched over it before the UI.
void ApplyBudget(BrowserGame& game, glm::ivec2 screen) {
  if (game.page->Layered()) {
    glm::ivec2 world =
        glm::max(glm::ivec2(glm::round(glm::vec2(screen) * game.budget->WorldScale())), glm::ivec2(1));
    game.page->SetWorldCanvasSize(world);
    game.backend->DrawScreenAt(world);
    game.backend->PresentTo(0, world);
  } else {
    game.backend->SetWorldScale(game.budget->WorldScale());
    game.backend->PresentTo(0, screen);
  }
}

// The screen's size in pixels: the UI's canvas, or the one canvas.
glm::ivec2 ScreenSize(const BrowserGame& game) {
  return game.page->Layered() ? game.page->PixelSize() : game.backend->ScreenSize();
}

// "world 780 × 1688 of 1170 × 2532  4× MSAA"
std::string WorldNote(const BrowserGame& game) {
  glm::ivec2 world = game.backend->WorldSize();
  glm::ivec2 screen = ScreenSize(game);
  int samples = game.backend->WorldSamples();
  return "world " + std::to_string(world.x) + " × " + std::to_string(world.y) + " of " +
         std::to_string(screen.x) + " × " + std::to_string(screen.y) +
         (samples > 1 ? "  " + std::to_string(samples) + "× MSAA" : std::string());
}

// The buzz of the moments the frame just played that land in the hand (game/audio/haptics.h).
void Buzz(BrowserGame& game, engine::World& world) {
  const engine::RingBuffer<engine::PlayedCue>& record = engine::AudioOf(world).History();
  if (record.size() == 0) return;
  int64_t newest = record.back().frame;
  if (game.buzzedUpTo < 0 || newest < game.buzzedUpTo || !game::Haptics::On(world)) {
    game.buzzedUpTo = newest;  // a new scene's record starts again; muted, nothing is owed
    return;
  }
  for (auto it = record.rbegin(); it != record.rend() && it->frame > game.buzzedUpTo; ++it) {
    std::span<const int> pattern = game::Haptics::PatternFor(*it);
    if (!pattern.empty()) {
      engine::platform::BrowserPage::Vibrate(pattern);
      break;  // the newest moment's buzz; buzzes of one frame would cut each other off
    }
  }
  game.buzzedUpTo = newest;
}

// Sound through Web Audio, opened in the frame after the first (making the audio context is not free, and
// nothing is heard before the player's first touch, click or key anyway: web/pre.js starts it then).
void OpenSound(BrowserGame& game) {
  game.soundOpened = true;
  std::string noSound;
  if (auto speakers = engine::OpenAlDevice::Open(noSound)) {
    engine::AudioOf(game.session->World()).SetDevice(std::move(speakers));
  } else {
    engine::Log::Info("sound: " + noSound + "; the game runs silent");
  }
}

EM_BOOL OnAnimationFrame(double nowMs, void*) {
  BrowserGame& game = Game();
  if (game.stopped) return EM_FALSE;
  engine::platform::BrowserPage& page = *game.page;
  glm::ivec2 size = page.Layout();
  if (page.ContextLost()) {
    game.lastMs = -1.0;
    return EM_TRUE;
  }
  if (page.TakeRestored() && !MakeBackend(game)) {
    game.stopped = true;
    return EM_FALSE;
  }
  if (game.drewFirstFrame && !game.soundOpened) OpenSound(game);
  bool holding = game.holdAt >= 0 && game.session->Frame() > game.holdAt;
  if (page.Paused() || holding) {
    // The game clock stands still, and the time away is not a frame.
    game.lastMs = -1.0;
    return EM_TRUE;
  }
  float dt = 1.0f / 60.0f;
  if (game.budget->DeviceRatio() != page.PixelRatio()) game.budget->SetDeviceRatio(page.PixelRatio());
  if (game.lastMs >= 0.0) {
    if (!game.fixedStep) {
      dt = static_cast<float>(
          std::clamp((nowMs - game.lastMs) / 1000.0, 0.0, double{engine::World::kLongestFrame}));
    }
    // The world's share of the screen follows how long frames take, one animation frame to the next.
    game.budget->FrameTook(nowMs - game.lastMs);
  }
  ApplyBudget(game, size);
  game.lastMs = nowMs;
  if (game.showStats) game.meter.FrameStarted(nowMs / 1000.0);

  engine::World& world = game.session->World();
  world.SetScreenSize(size);
  world.SetSafeInsets(page.SafeInsets());
  page.Feed(world.Input());
  // The back gesture in the shop walks out of its door, as BACK does; elsewhere it leaves the page.
  if (page.TakeBack()) {
    if (game::ShopManager* shop = game::ShopManager::Of(world)) {
      shop->Back();
    } else {
      world.LoadScene(0);
    }
  }
  if (!game.session->Step(dt, std::cout, std::cerr)) {
    ShowError("the game stopped: " + world.LoadError());
    game.stopped = true;
    return EM_FALSE;
  }
  page.SetInsideScene(world.SceneIndex() != 0);
  Buzz(game, world);
  if (game.showStats) {
    // The time is the game's own work in the frame; the GPU's runs on after it, and shows in the fps.
    const engine::gl::GlFrameStats& drawn = game.backend->LastFrameStats();
    game.meter.FrameFinished(emscripten_get_now() / 1000.0,
                             {drawn.drawCalls + game.uiDrawCalls, drawn.triangles});
    game.ui->SetNote(game.meter.Note() + "\n" + WorldNote(game));
  }
  if (page.Layered()) {
    // The UI on its own canvas, over the frame the world's canvas now shows.
    page.UseUiContext();
    game.layer->BeginFrame(size);
    game.ui->DrawOn(world, *game.layer);
    game.uiDrawCalls = game.layer->Stats().drawCalls;
    page.UseWorldContext();
  }
  if (!game.drewFirstFrame) {
    game.drewFirstFrame = true;
    NoteStartup("firstFrame");
    engine::platform::BrowserPage::AnnounceFirstFrame();
  }
  return EM_TRUE;
}

bool ParseNumber(std::string_view text, int64_t& out) {
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
  return error == std::errc() && end == text.data() + text.size() && out >= 0;
}

// The page's own few options; anything else is ignored with a line on the console, never fatal.
void ReadArguments(BrowserGame& game, int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    int64_t number = 0;
    if (arg == "--fixed-step") {
      game.fixedStep = true;
    } else if (arg == "--autoplay") {
      game.options.autoplay = true;
    } else if (arg == "--stats") {
      game.showStats = true;
    } else if (arg == "--sharp") {
      game.sharp = true;
    } else if (arg == "--one-canvas") {
      game.oneCanvas = true;
    } else if (arg == "--world-ratio" && i + 1 < argc) {
      // The toolchain's library reads no float with from_chars.
      const char* text = argv[++i];
      char* end = nullptr;
      float ratio = std::strtof(text, &end);
      if (end != text && *end == '\0' && ratio >= 0.0f && ratio <= 16.0f) {
        game.worldRatio = ratio > 0.0f ? ratio : 16.0f;
      } else {
        std::cerr << "snipstitch: ignoring the page option --world-ratio " << text << "\n";
      }
    } else if (arg == "--scene" && i + 1 < argc) {
      game.options.scene = argv[++i];
    } else if ((arg == "--seed" || arg == "--hold-at" || arg == "--level" || arg == "--samples") &&
               i + 1 < argc && ParseNumber(argv[i + 1], number)) {
      if (arg == "--samples")
        game.samples = static_cast<int>(std::min<int64_t>(number, 16));
      else if (arg == "--seed")
        game.options.seed = static_cast<uint64_t>(number);
      else if (arg == "--level")
        game.options.level = static_cast<int>(std::min<int64_t>(number, 1 << 20));
      else
        game.holdAt = number;
      ++i;
    } else {
      std::cerr << "snipstitch: ignoring the page option " << arg << "\n";
    }
  }
}

}  // namespace

extern "C" {

// What the screen shows now, as JSON (app/browser/screen_report.h); valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* snip_report() {
  BrowserGame& game = Game();
  if (!game.session) return "null";
  game.report = app::ScreenReport(game.session->World(), game.session->Frame());
  return game.report.c_str();
}

// How the page draws, as JSON: {"gpu": "...", "pixelRatio": 3, "worldRatio": 2, "world": [w, h],
// "screen": [w, h], "samples": 0, "drawCalls": 41}; valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* snip_render_stats() {
  BrowserGame& game = Game();
  if (!game.backend || !game.budget) return "null";
  glm::ivec2 world = game.backend->WorldSize();
  glm::ivec2 screen = ScreenSize(game);
  nlohmann::json stats = {{"gpu", game.gpu},
                          {"layered", game.page->Layered()},
                          {"pixelRatio", game.budget->DeviceRatio()},
                          {"worldRatio", game.budget->WorldRatio()},
                          {"world", {world.x, world.y}},
                          {"screen", {screen.x, screen.y}},
                          {"samples", game.backend->WorldSamples()},
                          {"drawCalls", game.backend->LastFrameStats().drawCalls + game.uiDrawCalls}};
  game.renderStats = stats.dump();
  return game.renderStats.c_str();
}

// Lets a run held by --hold-at go on.
EMSCRIPTEN_KEEPALIVE void snip_release_hold() {
  Game().holdAt = -1;
}

}  // extern "C"

int main(int argc, char** argv) {
  NoteStartup("main");
  BrowserGame& game = Game();
  game.options.contentDir = kContentDir;
  game.options.dataDir = engine::platform::BrowserPage::kSaveDirectory;
  ReadArguments(game, argc, argv);
  if (game.options.autoplay) game.options.dataDir = "/tmp/autoplay";

  std::string error;
  game.page = engine::platform::BrowserPage::Open(error);
  if (!game.page) {
    ShowError(error);
    return 1;
  }
  game.gpu = engine::platform::BrowserPage::GpuName();
  game.softwareDevice = engine::gl::GlBackend::IsSoftwareDevice(game.gpu);
  if (!game.oneCanvas && !game.page->OpenUiLayer(error)) {
    engine::Log::Info("page: " + error + "; the world and the UI share one canvas");
  }
  engine::RenderBudgetSettings budget;
  if (game.softwareDevice && !game.sharp) {
    // Every pixel costs such a GPU the same: the world at one pixel per CSS pixel, as at a ratio of 1. On
    // one canvas the UI's pixels are held to that too, since the world's stretch would cost a whole frame.
    budget.maxRatio = 1.0f;
    if (!game.page->Layered()) game.page->CapPixelRatio(1.0);
    engine::Log::Info("GL: " + game.gpu + " draws on the CPU; the world is drawn at one pixel per CSS pixel" +
                      (game.page->Layered() ? "" : ", and the UI too") + ", without multisampling");
  }
  glm::ivec2 size = game.page->Layout();
  if (game.worldRatio) budget.maxRatio = budget.minRatio = *game.worldRatio;
  game.budget = std::make_unique<engine::RenderBudget>(budget, game.page->PixelRatio());
  game.options.screenWidth = size.x;
  game.options.screenHeight = size.y;
  NoteStartup("page");
  game.session = app::GameSession::Open(game.options, std::cerr);
  if (!game.session) {
    ShowError("the game's content could not be loaded (see the console)");
    return 1;
  }
  NoteStartup("scene");
  if (!game.options.autoplay) game.session->Prefs().SetAfterWrite(&engine::platform::BrowserPage::Persist);
  // Every frame shows something, even before the scene's cameras start.
  engine::RenderSystem::Of(game.session->World());
  if (!MakeBackend(game)) return 1;
  NoteStartup("gpu");
  emscripten_request_animation_frame_loop(&OnAnimationFrame, nullptr);
  return 0;
}
