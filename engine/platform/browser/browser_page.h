// The game's page in a browser (Emscripten): a WebGL2 context on the page's canvas and the page's events
// turned into the engine's.
//   - The canvas fills the window at the device's pixel ratio (or a lower cap, CapPixelRatio); on a screen
//     wider than portrait 9:16 it keeps that shape, centred, with the page's background either side.
//     Layout() follows the window every frame.
//   - With a UI layer (OpenUiLayer) the page shows two canvases, one over the other: the world's (#canvas,
//     drawn at a size of its own, SetWorldCanvasSize, and stretched by the browser) and over it the UI's
//     (#ui, transparent where there is no UI, at the device's pixel ratio, letting touches through), each
//     with its own WebGL2 context (UseWorldContext, UseUiContext). The screen is then the UI's canvas.
//   - The first finger on the canvas is the pointer (later fingers are ignored until it lifts); the mouse's
//     left button too, on desktop browsers. Positions are canvas pixels from the lower-left corner, the
//     units of the screen the game draws into. Touches never scroll, zoom or select the page.
//   - Paused() while the page is hidden or has lost focus: the game clock must stand still then.
//   - The WebGL context can be lost (a phone reclaiming the GPU): ContextLost() says so until the browser
//     restores it, when everything made on the old context is gone and must be made again
//     (TakeRestored()).
//   - The browser's back button (Android's back gesture) inside a scene other than the first one takes the
//     player back to the first scene instead of leaving the page: SetInsideScene(true) puts a history entry
//     of the game's own on the page, which the back gesture takes off again (TakeBack() says so once); the
//     game leaving the scene by itself takes its entry off too.
//   - Saved files live in memory under kSaveDirectory and reach IndexedDB through Persist(), which the page
//     also calls by itself before it is hidden or closed (web/pre.js mounts and loads the folder).
#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include <emscripten/html5.h>
#include <glm/glm.hpp>

#include "engine/input/input.h"
#include "engine/input/pointer_events.h"

namespace engine::platform {

class BrowserPage {
 public:
  static constexpr const char* kCanvas = "#canvas";
  static constexpr const char* kUiCanvas = "#ui";
  static constexpr const char* kSaveDirectory = "/save";

  // Makes the WebGL2 context current and listens to the page; nullptr with `error` set when the browser
  // offers no WebGL2.
  static std::unique_ptr<BrowserPage> Open(std::string& error);
  ~BrowserPage();
  BrowserPage(const BrowserPage&) = delete;
  BrowserPage& operator=(const BrowserPage&) = delete;

  // Sizes the canvas to the window as described above; returns the screen's size in pixels.
  glm::ivec2 Layout();
  // Makes the UI layer's canvas and context (the world's stays current); false with `error` set when the
  // browser offers no second context, and the page goes on with one canvas.
  bool OpenUiLayer(std::string& error);
  bool Layered() const { return uiContext_ > 0; }
  // The world's canvas in pixels, with a UI layer (without one it is the screen).
  void SetWorldCanvasSize(glm::ivec2 size);
  void UseWorldContext() const;
  void UseUiContext() const;
  // The canvas's edges the screen's safe-area insets cover (a notch, the gesture bar: the page uses the
  // whole screen, viewport-fit=cover), in canvas pixels: left, bottom, right, top; as of the last Layout().
  glm::vec4 SafeInsets() const { return insets_; }
  // Holds the canvas's pixels per CSS pixel to at most `ratio` (the browser stretches it over the rest);
  // 0 lifts the cap.
  void CapPixelRatio(double ratio) { ratioCap_ = ratio; }
  // The screen's size in pixels, as of the last Layout().
  glm::ivec2 PixelSize() const { return pixels_; }
  // The canvas's pixels per CSS pixel, as of the last Layout().
  float PixelRatio() const { return static_cast<float>(ratio_); }
  // The GPU as the browser names it where it says (WEBGL_debug_renderer_info), else its masked name.
  static std::string GpuName();
  bool Paused() const { return hidden_ || blurred_; }
  // While either context is lost.
  bool ContextLost() const { return worldLost_ || uiLost_; }
  // True once after a lost context came back (and none is lost): everything made on either must be made
  // again.
  bool TakeRestored();
  // Hands what the player did since the last call to the engine's input queue.
  void Feed(Input& input);
  // The game shows a scene the back gesture should leave (true), or its first scene again (false).
  void SetInsideScene(bool inside);
  // True once after the back gesture was made while inside such a scene.
  bool TakeBack();

  // Starts writing the saved files to IndexedDB (it finishes on its own, after this returns).
  static void Persist();
  // Tells the page's shell that the first frame is on the screen (it hides the loading bar).
  static void AnnounceFirstFrame();
  // A short buzz (milliseconds on, off, on...) where the browser has the Vibration API; nothing elsewhere.
  static void Vibrate(std::span<const int> pattern);

 private:
  BrowserPage() = default;
  void Listen();
  glm::vec2 ToPixels(long cssX, long cssY) const;
  static EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* event, void* self);
  static EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* event, void* self);
  static EM_BOOL OnVisibility(int type, const EmscriptenVisibilityChangeEvent* event, void* self);
  static EM_BOOL OnFocus(int type, const EmscriptenFocusEvent* event, void* self);
  static EM_BOOL OnWorldContext(int type, const void* reserved, void* self);
  static EM_BOOL OnUiContext(int type, const void* reserved, void* self);
  // A context was lost or restored; the world's is left current.
  void ContextChanged(int type, bool& lost);

  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context_ = 0;
  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE uiContext_ = 0;
  glm::ivec2 pixels_{1, 1};
  glm::ivec2 worldPixels_{1, 1};
  glm::dvec2 cssSize_{1.0, 1.0};
  double ratio_ = 1.0;
  double ratioCap_ = 0.0;
  glm::vec4 insets_{0.0f};
  PointerEvents pointerEvents_;
  long finger_ = -1;  // the identifier of the touch that is the pointer, or -1
  bool mouseDown_ = false;
  bool hidden_ = false;
  bool blurred_ = false;
  bool worldLost_ = false;
  bool uiLost_ = false;
  bool restored_ = false;
  bool inside_ = false;
};

}  // namespace engine::platform
