#include "app/gpu/gpu_runs.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>

#include "app/frame_stats_meter.h"
#include "app/game_session.h"
#include "app/gpu/frame_capture.h"
#include "app/gpu/notice_overlay.h"
#include "engine/audio/audio.h"
#include "engine/audio/openal/openal_device.h"
#include "engine/log/log.h"
#include "engine/platform/glfw_window.h"
#include "engine/platform/offscreen_context.h"
#include "engine/render/gl/gl_backend.h"
#include "engine/render/render_system.h"
#include "engine/ui/gl/ui_renderer.h"
#include "game/flow/game_manager.h"

namespace app {
namespace {

constexpr const char* kFont = "fonts/Quicksand-Bold.ttf";

// Pictures (offscreen) are always multisampled. A window on a software device is not: there every sample is
// shaded, which doubles a frame's cost (37 ms against 18 ms for the dress choice at 540 × 960 on one core),
// and a frame over 16.7 ms halves the frame rate to 30.
enum class Sampling { Always, UnlessSoftware };

std::unique_ptr<engine::gl::GlBackend> MakeBackend(Sampling sampling, std::ostream& err) {
  std::string error;
  engine::gl::GlBackendOptions backendOptions;
  std::string device = engine::gl::GlBackend::DeviceName();
  if (sampling == Sampling::UnlessSoftware && engine::gl::GlBackend::IsSoftwareDevice(device)) {
    backendOptions.samples = 0;
    engine::Log::Debug("GL: " + device + " draws on the CPU; the window is drawn without multisampling");
  }
  std::unique_ptr<engine::gl::GlBackend> backend = engine::gl::GlBackend::Create(backendOptions, error);
  if (!backend) err << "snipstitch: no usable GPU device: " << error << "\n";
  return backend;
}

// Draws the session's world with `backend`, the UI over it, while it lives.
class AttachedBackend {
 public:
  AttachedBackend(engine::gl::GlBackend& backend, const RunOptions& options, engine::World& world)
      : backend_(backend), ui_(ContentDirOf(options) / kFont), world_(world) {
    backend_.Attach(world_);
    ui_.Attach(world_);
  }
  ~AttachedBackend() {
    ui_.Detach(world_);
    backend_.Detach(world_);
  }
  AttachedBackend(const AttachedBackend&) = delete;
  AttachedBackend& operator=(const AttachedBackend&) = delete;

  engine::gl::UiRenderer& Ui() { return ui_; }

 private:
  engine::gl::GlBackend& backend_;
  engine::gl::UiRenderer ui_;
  engine::World& world_;
};

DrawnCounts Drawn(const engine::gl::GlBackend& backend) {
  return {backend.LastFrameStats().drawCalls, backend.LastFrameStats().triangles};
}

double SteadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// With --stats the run also says how it goes, once every 60 frames, and in one line at the end.
constexpr int64_t kStatsLineEvery = 60;

void ReportStats(const FrameStatsMeter& meter, int64_t frame, std::ostream& out) {
  if ((frame + 1) % kStatsLineEvery != 0) return;
  // The overlay's lines, on one line of the terminal.
  std::string note = meter.Note();
  for (size_t at = note.find('\n'); at != std::string::npos; at = note.find('\n', at))
    note.replace(at, 1, "; ");
  out << "stats: frame " << frame << ": " << note << "\n";
}

}  // namespace

bool HasDisplay() {
  auto set = [](const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
  };
  return set("DISPLAY") || set("WAYLAND_DISPLAY");
}

int RunOffscreen(const RunOptions& options, std::ostream& out, std::ostream& err) {
  std::string error;
  std::unique_ptr<engine::platform::OffscreenContext> context =
      engine::platform::OffscreenContext::Create(error);
  if (!context) {
    err << "snipstitch: " << error << "\n";
    return 2;
  }
  std::unique_ptr<engine::gl::GlBackend> backend = MakeBackend(Sampling::Always, err);
  if (!backend) return 2;
  if (!backend->MakeScreen({options.screenWidth, options.screenHeight}, error)) {
    err << "snipstitch: --screen " << options.screenWidth << "x" << options.screenHeight << ": " << error
        << "\n";
    return 2;
  }
  FrameCapture capture(options, *backend);
  if (!capture.Prepare(err)) return 2;
  std::unique_ptr<GameSession> session = GameSession::Open(options, err);
  if (!session) return 2;

  AttachedBackend attached(*backend, options, session->World());
  FrameStatsMeter meter;
  std::unique_ptr<NoticeOverlay> notices;
  if (session->Watch()) {
    notices = std::make_unique<NoticeOverlay>(*session->Watch(), session->World(), *backend,
                                              ContentDirOf(options) / kFont);
  }
  for (int64_t frame = 0; frame < options.frames; ++frame) {
    if (options.stats) {
      // The note drawn on this frame shows the frame before it.
      if (meter.Frames() > 0) attached.Ui().SetNote(meter.Note());
      meter.FrameStarted(SteadySeconds());
    }
    if (!session->Step(options.dt, out, err)) return 2;
    if (options.stats) {
      backend->WaitForGpu();
      meter.FrameFinished(SteadySeconds(), Drawn(*backend));
      ReportStats(meter, frame, out);
    }
    if (!capture.AfterFrame(frame, err)) return 2;
  }
  if (options.stats) out << "stats: " << meter.Summary() << "\n";
  return 0;
}

int RunWindow(const RunOptions& options, std::ostream& out, std::ostream& err) {
  std::string error;
  engine::platform::WindowOptions windowOptions;
  windowOptions.size = {options.windowWidth, options.windowHeight};
  std::unique_ptr<engine::platform::GlfwWindow> window =
      engine::platform::GlfwWindow::Open(windowOptions, error);
  if (!window) {
    err << "snipstitch: " << error << "\n";
    return 2;
  }
  std::unique_ptr<engine::gl::GlBackend> backend = MakeBackend(Sampling::UnlessSoftware, err);
  if (!backend) return 2;

  // The game draws at the window's pixel size, from the first frame on.
  RunOptions sized = options;
  glm::ivec2 pixels = glm::max(window->FramebufferSize(), glm::ivec2(1));
  sized.screenWidth = pixels.x;
  sized.screenHeight = pixels.y;
  FrameCapture capture(sized, *backend);
  if (!capture.Prepare(err)) return 2;
  std::unique_ptr<GameSession> session = GameSession::Open(sized, err);
  if (!session) return 2;
  engine::World& world = session->World();
  // Every frame shows something, even a scene without a camera.
  engine::RenderSystem::Of(world);
  AttachedBackend attached(*backend, sized, world);
  // Sound through the machine's audio device; without one the game plays on silent (and says so once).
  std::string noSound;
  if (auto speakers = engine::OpenAlDevice::Open(noSound)) {
    engine::Log::Debug("sound: " + std::string(speakers->Name()));
    engine::AudioOf(world).SetDevice(std::move(speakers));
  } else {
    engine::Log::Info("sound: " + noSound + "; the game runs silent");
  }
  std::unique_ptr<NoticeOverlay> notices;
  if (session->Watch()) {
    notices =
        std::make_unique<NoticeOverlay>(*session->Watch(), world, *backend, ContentDirOf(options) / kFont);
  }

  FrameStatsMeter meter;
  bool showStats = options.stats;
  double last = engine::platform::GlfwWindow::Now();
  while (!window->ShouldClose() && (options.frames < 0 || session->Frame() < options.frames)) {
    window->PollEvents();
    glm::ivec2 size = window->FramebufferSize();
    if (!window->Focused() || size.x <= 0 || size.y <= 0) {
      // Paused: the game clock stands still until the player comes back, and the time away is not a frame.
      window->WaitEvents(0.1);
      last = engine::platform::GlfwWindow::Now();
      continue;
    }
    double now = engine::platform::GlfwWindow::Now();
    // The world cuts a stall to its longest frame and plays a long frame in short steps (world.h).
    float dt = static_cast<float>(std::clamp(now - last, 0.0, double{engine::World::kLongestFrame}));
    last = now;
    if (window->TakeStatsToggle()) showStats = !showStats;
    // The testers' key: the desktop window alone has it, so the browser's players never skip a level.
    if (window->TakeNextLevelRequest()) {
      if (game::GameManager* game = game::GameManager::Of(world)) game->SkipToNextLevel();
    }
    attached.Ui().SetNote(showStats && meter.Frames() > 0 ? meter.Note() : std::string());
    if (showStats) meter.FrameStarted(now);
    world.SetScreenSize(size);
    backend->PresentTo(0, size);
    window->Feed(world.Input());
    int64_t frame = session->Frame();
    if (!session->Step(dt, out, err)) return 2;
    if (showStats) {
      backend->WaitForGpu();
      meter.FrameFinished(engine::platform::GlfwWindow::Now(), Drawn(*backend));
      if (options.stats) ReportStats(meter, frame, out);
    }
    if (!capture.AfterFrame(frame, err)) return 2;
    window->SwapBuffers();
  }
  if (options.stats) out << "stats: " << meter.Summary() << "\n";
  return 0;
}

}  // namespace app
