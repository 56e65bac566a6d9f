#include "engine/platform/browser/browser_page.h"

#include <algorithm>
#include <cmath>

#include <emscripten/emscripten.h>

namespace engine::platform {
namespace {

constexpr double kPortraitAspect = 9.0 / 16.0;  // width over height
constexpr const char* kStage = "#stage";        // the full-window element the canvas is centred in

// The bodies are JavaScript, which clang-format would mangle.
// clang-format off

// web/pre.js: copies /save to IndexedDB.
EM_JS(void, PersistSavedFiles, (), {
  if (typeof snipPersist === 'function') snipPersist();
});

// web/shell.html: hides the loading cover and notes the time.
EM_JS(void, TellShellFirstFrame, (), {
  if (Module['onFirstFrame']) Module['onFirstFrame']();
});

// The page's history while the game shows a scene the back gesture leaves: one entry of the game's own on
// top. web/pre.js notes the back gesture (popstate) in Module.snipBackMade.
EM_JS(void, PushInsideEntry, (), {
  history.pushState({snipstitch: 'inside'}, document.title);
  Module['snipBackMade'] = false;
});

EM_JS(void, DropInsideEntry, (), {
  if (history.state && history.state.snipstitch === 'inside') history.back();
});

EM_JS(int, TakeBackMade, (), {
  var made = Module['snipBackMade'] ? 1 : 0;
  Module['snipBackMade'] = false;
  return made;
});

// The renderer's unmasked name ("ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device ...))"), into `out`.
EM_JS(void, UnmaskedRendererName, (char* out, int size), {
  var canvas = Module['canvas'];
  var gl = canvas && canvas.getContext('webgl2');
  var info = gl && gl.getExtension('WEBGL_debug_renderer_info');
  var name = gl ? gl.getParameter(info ? info.UNMASKED_RENDERER_WEBGL : gl.RENDERER) : "";
  stringToUTF8(String(name || ""), out, size);
});

// The safe-area insets that fall on the canvas, in CSS pixels (left, bottom, right, top), read from the
// shell's #safe element, whose padding is env(safe-area-inset-*) over the whole window.
EM_JS(void, ReadSafeInsets, (double* out), {
  var probe = document.getElementById("safe");
  var canvas = Module["canvas"];
  var insets = [0, 0, 0, 0];
  if (probe && canvas) {
    var style = getComputedStyle(probe);
    var whole = probe.getBoundingClientRect();
    var shown = canvas.getBoundingClientRect();
    insets = [parseFloat(style.paddingLeft) - (shown.left - whole.left),
              parseFloat(style.paddingBottom) - (whole.bottom - shown.bottom),
              parseFloat(style.paddingRight) - (whole.right - shown.right),
              parseFloat(style.paddingTop) - (shown.top - whole.top)];
  }
  for (var i = 0; i < 4; ++i) HEAPF64[(out >> 3) + i] = insets[i] > 0 ? insets[i] : 0;
});

// The UI layer's canvas is shown only while it has a context.
EM_JS(void, ShowUiCanvas, (int shown), {
  var canvas = document.getElementById("ui");
  if (canvas) canvas.style.display = shown ? "block" : "none";
});

EM_JS(void, VibrateFor, (const int* pattern, int count), {
  if (typeof navigator == "undefined" || !navigator.vibrate) return;
  navigator.vibrate(Array.prototype.slice.call(HEAP32.subarray(pattern >> 2, (pattern >> 2) + count)));
});

// clang-format on

}  // namespace

std::unique_ptr<BrowserPage> BrowserPage::Open(std::string& error) {
  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.majorVersion = 2;
  attributes.minorVersion = 0;
  // The game draws into a multisampled buffer of its own and copies the result to the canvas.
  attributes.antialias = EM_FALSE;
  attributes.depth = EM_FALSE;
  attributes.stencil = EM_FALSE;
  attributes.alpha = EM_FALSE;
  attributes.premultipliedAlpha = EM_FALSE;
  attributes.enableExtensionsByDefault = EM_TRUE;
  attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_DEFAULT;
  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(kCanvas, &attributes);
  if (context <= 0) {
    error = "this browser offers no WebGL2";
    return nullptr;
  }
  emscripten_webgl_make_context_current(context);
  std::unique_ptr<BrowserPage> page(new BrowserPage());
  ShowUiCanvas(0);
  page->context_ = context;
  page->Listen();
  page->Layout();
  return page;
}

BrowserPage::~BrowserPage() {
  emscripten_html5_remove_all_event_listeners();
  if (uiContext_ > 0) emscripten_webgl_destroy_context(uiContext_);
  emscripten_webgl_destroy_context(context_);
}

bool BrowserPage::OpenUiLayer(std::string& error) {
  if (uiContext_ > 0) return true;
  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.majorVersion = 2;
  attributes.minorVersion = 0;
  // Transparent where the UI draws nothing, its colours premultiplied as the UI's blending leaves them.
  attributes.alpha = EM_TRUE;
  attributes.premultipliedAlpha = EM_TRUE;
  attributes.antialias = EM_FALSE;
  attributes.depth = EM_FALSE;
  attributes.stencil = EM_FALSE;
  attributes.enableExtensionsByDefault = EM_TRUE;
  attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_DEFAULT;
  ShowUiCanvas(1);
  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(kUiCanvas, &attributes);
  emscripten_webgl_make_context_current(context_);
  if (context <= 0) {
    ShowUiCanvas(0);
    error = "no second WebGL2 context for the UI";
    return false;
  }
  uiContext_ = context;
  emscripten_set_webglcontextlost_callback(kUiCanvas, this, EM_TRUE, &BrowserPage::OnUiContext);
  emscripten_set_webglcontextrestored_callback(kUiCanvas, this, EM_TRUE, &BrowserPage::OnUiContext);
  // The next Layout sizes the UI's canvas, SetWorldCanvasSize the world's.
  pixels_ = {0, 0};
  cssSize_ = {0.0, 0.0};
  worldPixels_ = {0, 0};
  Layout();
  return true;
}

void BrowserPage::SetWorldCanvasSize(glm::ivec2 size) {
  size = glm::max(size, glm::ivec2(1));
  if (!Layered() || size == worldPixels_) return;
  emscripten_set_canvas_element_size(kCanvas, size.x, size.y);
  worldPixels_ = size;
}

void BrowserPage::UseWorldContext() const {
  emscripten_webgl_make_context_current(context_);
}

void BrowserPage::UseUiContext() const {
  if (uiContext_ > 0) emscripten_webgl_make_context_current(uiContext_);
}

void BrowserPage::Listen() {
  emscripten_set_touchstart_callback(kCanvas, this, EM_TRUE, &BrowserPage::OnTouch);
  emscripten_set_touchmove_callback(kCanvas, this, EM_TRUE, &BrowserPage::OnTouch);
  emscripten_set_touchend_callback(kCanvas, this, EM_TRUE, &BrowserPage::OnTouch);
  emscripten_set_touchcancel_callback(kCanvas, this, EM_TRUE, &BrowserPage::OnTouch);
  emscripten_set_mousedown_callback(kCanvas, this, EM_TRUE, &BrowserPage::OnMouse);
  emscripten_set_mousemove_callback(kCanvas, this, EM_TRUE, &BrowserPage::OnMouse);
  // The release is heard on the whole window, so a drag that leaves the canvas still ends.
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &BrowserPage::OnMouse);
  emscripten_set_visibilitychange_callback(this, EM_TRUE, &BrowserPage::OnVisibility);
  emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &BrowserPage::OnFocus);
  emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &BrowserPage::OnFocus);
  emscripten_set_webglcontextlost_callback(kCanvas, this, EM_TRUE, &BrowserPage::OnWorldContext);
  emscripten_set_webglcontextrestored_callback(kCanvas, this, EM_TRUE, &BrowserPage::OnWorldContext);
  EmscriptenVisibilityChangeEvent visibility;
  if (emscripten_get_visibility_status(&visibility) == EMSCRIPTEN_RESULT_SUCCESS) hidden_ = visibility.hidden;
}

glm::ivec2 BrowserPage::Layout() {
  double width = 0.0;
  double height = 0.0;
  emscripten_get_element_css_size(kStage, &width, &height);
  if (width <= 0.0 || height <= 0.0) return pixels_;
  // A phone held upright fills the screen; anything wider than 9:16 shows a centred portrait screen.
  if (width / height > kPortraitAspect) width = height * kPortraitAspect;
  double ratio = std::max(emscripten_get_device_pixel_ratio(), 0.25);
  if (ratioCap_ > 0.0) ratio = std::min(ratio, std::max(ratioCap_, 0.25));
  ratio_ = ratio;
  glm::ivec2 pixels(std::max(1, static_cast<int>(std::lround(width * ratio))),
                    std::max(1, static_cast<int>(std::lround(height * ratio))));
  if (width != cssSize_.x || height != cssSize_.y) {
    emscripten_set_element_css_size(kCanvas, width, height);
    if (Layered()) emscripten_set_element_css_size(kUiCanvas, width, height);
    cssSize_ = {width, height};
  }
  if (pixels != pixels_) {
    emscripten_set_canvas_element_size(Layered() ? kUiCanvas : kCanvas, pixels.x, pixels.y);
    pixels_ = pixels;
  }
  double insets[4] = {0.0, 0.0, 0.0, 0.0};
  ReadSafeInsets(insets);
  insets_ = glm::vec4(static_cast<float>(insets[0] * ratio), static_cast<float>(insets[1] * ratio),
                      static_cast<float>(insets[2] * ratio), static_cast<float>(insets[3] * ratio));
  return pixels_;
}

bool BrowserPage::TakeRestored() {
  if (ContextLost()) return false;
  bool restored = restored_;
  restored_ = false;
  return restored;
}

glm::vec2 BrowserPage::ToPixels(long cssX, long cssY) const {
  // Page coordinates run down from the top; the screen's pixels up from the bottom.
  float x = static_cast<float>(static_cast<double>(cssX) * pixels_.x / cssSize_.x);
  float y = static_cast<float>(pixels_.y - static_cast<double>(cssY) * pixels_.y / cssSize_.y);
  return {x, y};
}

EM_BOOL BrowserPage::OnTouch(int type, const EmscriptenTouchEvent* event, void* self) {
  auto* page = static_cast<BrowserPage*>(self);
  for (int i = 0; i < event->numTouches; ++i) {
    const EmscriptenTouchPoint& touch = event->touches[i];
    if (!touch.isChanged) continue;
    glm::vec2 at = page->ToPixels(touch.targetX, touch.targetY);
    if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
      if (page->finger_ >= 0 || page->mouseDown_) continue;
      page->finger_ = touch.identifier;
      page->pointerEvents_.Down(at);
    } else if (touch.identifier == page->finger_) {
      if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
        page->pointerEvents_.Move(at);
      } else {  // touchend, touchcancel
        page->pointerEvents_.Move(at);
        page->pointerEvents_.Up();
        page->finger_ = -1;
      }
    }
  }
  // Handled: no scrolling, no zoom, and no mouse events made up from the touch.
  return EM_TRUE;
}

EM_BOOL BrowserPage::OnMouse(int type, const EmscriptenMouseEvent* event, void* self) {
  auto* page = static_cast<BrowserPage*>(self);
  if (page->finger_ >= 0) return EM_FALSE;
  glm::vec2 at = page->ToPixels(event->targetX, event->targetY);
  switch (type) {
    case EMSCRIPTEN_EVENT_MOUSEDOWN:
      if (event->button != 0 || page->mouseDown_) return EM_FALSE;
      page->mouseDown_ = true;
      page->pointerEvents_.Down(at);
      return EM_TRUE;
    case EMSCRIPTEN_EVENT_MOUSEMOVE:
      page->pointerEvents_.Move(at);
      return EM_FALSE;
    case EMSCRIPTEN_EVENT_MOUSEUP:
      if (event->button != 0 || !page->mouseDown_) return EM_FALSE;
      page->mouseDown_ = false;
      // Heard on the window, so `at` is not on the canvas; a release needs no place.
      page->pointerEvents_.Up();
      return EM_TRUE;
    default:
      return EM_FALSE;
  }
}

EM_BOOL BrowserPage::OnVisibility(int, const EmscriptenVisibilityChangeEvent* event, void* self) {
  auto* page = static_cast<BrowserPage*>(self);
  page->hidden_ = event->hidden;
  // The page may never come back (a phone closes background tabs): what was saved must be on disk.
  if (page->hidden_) Persist();
  return EM_FALSE;
}

EM_BOOL BrowserPage::OnFocus(int type, const EmscriptenFocusEvent*, void* self) {
  auto* page = static_cast<BrowserPage*>(self);
  page->blurred_ = type == EMSCRIPTEN_EVENT_BLUR;
  // A finger or button held while the page lost focus will never report its release: let go now.
  if (page->blurred_ && (page->finger_ >= 0 || page->mouseDown_)) {
    page->pointerEvents_.Up();
    page->finger_ = -1;
    page->mouseDown_ = false;
  }
  return EM_FALSE;
}

EM_BOOL BrowserPage::OnWorldContext(int type, const void*, void* self) {
  auto* page = static_cast<BrowserPage*>(self);
  page->ContextChanged(type, page->worldLost_);
  // Handled: for a lost context this asks the browser to restore it.
  return EM_TRUE;
}

EM_BOOL BrowserPage::OnUiContext(int type, const void*, void* self) {
  auto* page = static_cast<BrowserPage*>(self);
  page->ContextChanged(type, page->uiLost_);
  return EM_TRUE;
}

void BrowserPage::ContextChanged(int type, bool& lost) {
  if (type == EMSCRIPTEN_EVENT_WEBGLCONTEXTLOST) {
    lost = true;
    return;
  }
  lost = false;
  restored_ = true;
  emscripten_webgl_make_context_current(context_);
}

void BrowserPage::Feed(Input& input) {
  pointerEvents_.FeedTo(input);
}

void BrowserPage::SetInsideScene(bool inside) {
  if (inside == inside_) return;
  inside_ = inside;
  if (inside) {
    PushInsideEntry();
  } else {
    DropInsideEntry();
  }
}

bool BrowserPage::TakeBack() {
  // The gesture has taken the entry off already: the game is on its way out of the scene.
  if (TakeBackMade() == 0 || !inside_) return false;
  inside_ = false;
  return true;
}

std::string BrowserPage::GpuName() {
  char name[256] = {};
  UnmaskedRendererName(name, static_cast<int>(sizeof(name)));
  return name;
}

void BrowserPage::Persist() {
  PersistSavedFiles();
}

void BrowserPage::Vibrate(std::span<const int> pattern) {
  if (!pattern.empty()) VibrateFor(pattern.data(), static_cast<int>(pattern.size()));
}

void BrowserPage::AnnounceFirstFrame() {
  TellShellFirstFrame();
}

}  // namespace engine::platform
