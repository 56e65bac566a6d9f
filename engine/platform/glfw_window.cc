/*
 * Opens a desktop window with an OpenGL ES 3 context and turns its mouse and key callbacks into
 * engine input. The callbacks run while PollEvents or WaitEvents is working, find their object
 * through the window's user pointer, and only record what happened. Feed and the Take methods hand
 * those records on later, so a loop has to poll before it feeds. A process-wide count of open
 * windows decides when GLFW is initialised and terminated.
 */
#include "engine/platform/glfw_window.h"

#define GLFW_INCLUDE_NONE
#include <algorithm>
#include <cmath>

#include <GLFW/glfw3.h>

#include "engine/render/gl/gl_api.h"

namespace engine::platform {
namespace {

// GLFW's error callback carries no user pointer, so the latest message is kept in a static where
// Open can append it to its own error.
std::string& LastGlfwError() {
  static std::string error;
  return error;
}

void OnGlfwError(int, const char* description) {
  LastGlfwError() = description ? description : "unknown GLFW error";
}

// GLFW is set up once per process and shut down with the last window.
int& OpenWindows() {
  static int open = 0;
  return open;
}

gl::GlFunction LookUp(const char* name) {
  return glfwGetProcAddress(name);
}

// The size, in screen coordinates, to ask for: as wanted, shrunk (keeping its shape) to fit the monitor's
// work area.
glm::ivec2 FittedSize(glm::ivec2 wanted) {
  GLFWmonitor* monitor = glfwGetPrimaryMonitor();
  // With no monitor there is nothing to fit to, so the size goes through unchanged.
  if (!monitor) return wanted;
  int x = 0, y = 0, width = 0, height = 0;
  glfwGetMonitorWorkarea(monitor, &x, &y, &width, &height);
  float xScale = 1.0f, yScale = 1.0f;
  // Open sets GLFW_SCALE_TO_MONITOR, which lets GLFW enlarge the requested size by the content
  // scale; dividing the work area by that scale puts both in the same units.
  glfwGetMonitorContentScale(monitor, &xScale, &yScale);
  // Leave room for the title bar.
  glm::vec2 room(static_cast<float>(width) / xScale, static_cast<float>(height) / yScale * 0.92f);
  if (room.x <= 0.0f || room.y <= 0.0f) return wanted;
  // The 1.0 keeps a small window from being enlarged. For 540 × 960 on a 1366 × 768 work area at
  // scale 1, the room is 1366 × 706.56, shrink is 0.736 and the result is 397 × 707.
  float shrink =
      std::min({1.0f, room.x / static_cast<float>(wanted.x), room.y / static_cast<float>(wanted.y)});
  return glm::max(glm::ivec2(glm::round(glm::vec2(wanted) * shrink)), glm::ivec2(1));
}

}  // namespace

std::unique_ptr<GlfwWindow> GlfwWindow::Open(const WindowOptions& options, std::string& error) {
  // Set before glfwInit, which GLFW permits, so that a failing initialisation also leaves its
  // message behind.
  glfwSetErrorCallback(&OnGlfwError);
  if (OpenWindows() == 0 && !glfwInit()) {
    error = "cannot open a window: " + LastGlfwError();
    return nullptr;
  }
  // Hints persist from one window to the next, so they are reset before this window's own are set.
  glfwDefaultWindowHints();
  glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
  glfwWindowHint(GLFW_CONTEXT_CREATION_API, GLFW_EGL_CONTEXT_API);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
  glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
  glfwWindowHint(GLFW_SCALE_TO_MONITOR, GLFW_TRUE);
  // The game draws into a multisampled buffer of its own and copies the result here.
  glfwWindowHint(GLFW_DEPTH_BITS, 0);
  glfwWindowHint(GLFW_STENCIL_BITS, 0);
  glm::ivec2 size = FittedSize(options.size);
  GLFWwindow* window = glfwCreateWindow(size.x, size.y, options.title.c_str(), nullptr, nullptr);
  if (!window) {
    error = "cannot open a window with OpenGL ES 3: " + LastGlfwError();
    // The failed window was not counted yet, so zero means no other window needs GLFW.
    if (OpenWindows() == 0) glfwTerminate();
    return nullptr;
  }
  ++OpenWindows();
  std::unique_ptr<GlfwWindow> made(new GlfwWindow());
  made->window_ = window;
  // The handlers dereference this pointer without a check, so it is set before they are
  // registered. Moving the unique_ptr leaves the object at the same address.
  glfwSetWindowUserPointer(window, made.get());
  glfwSetMouseButtonCallback(window, &GlfwWindow::OnMouseButton);
  glfwSetCursorPosCallback(window, &GlfwWindow::OnCursor);
  glfwSetKeyCallback(window, &GlfwWindow::OnKey);
  // The swap interval and glfwGetProcAddress both act on the current context, so this comes before
  // them.
  glfwMakeContextCurrent(window);
  glfwSwapInterval(1);
  gl::SetProcLookup(&LookUp);
  return made;
}

GlfwWindow::~GlfwWindow() {
  gl::SetProcLookup(nullptr);
  glfwDestroyWindow(window_);
  if (--OpenWindows() == 0) glfwTerminate();
}

void GlfwWindow::PollEvents() {
  glfwPollEvents();
}

void GlfwWindow::WaitEvents(double seconds) {
  glfwWaitEventsTimeout(seconds);
}

bool GlfwWindow::ShouldClose() const {
  return glfwWindowShouldClose(window_) != 0;
}

bool GlfwWindow::Focused() const {
  return glfwGetWindowAttrib(window_, GLFW_FOCUSED) != 0;
}

glm::ivec2 GlfwWindow::FramebufferSize() const {
  int width = 0;
  int height = 0;
  glfwGetFramebufferSize(window_, &width, &height);
  return {width, height};
}

void GlfwWindow::SwapBuffers() {
  glfwSwapBuffers(window_);
}

double GlfwWindow::Now() {
  return glfwGetTime();
}

// Scales by the ratio of framebuffer to window, which differ on high-DPI screens. With a 540 × 960
// window and a 1080 × 1920 framebuffer, (135, 240) becomes (270, 1920 - 480) = (270, 1440).
glm::vec2 GlfwWindow::ToFramebuffer(double x, double y) const {
  int windowWidth = 0;
  int windowHeight = 0;
  glfwGetWindowSize(window_, &windowWidth, &windowHeight);
  glm::vec2 framebuffer(FramebufferSize());
  if (windowWidth <= 0 || windowHeight <= 0) return {0.0f, 0.0f};
  // Window coordinates run down from the top; the screen's pixels up from the bottom.
  float fx = static_cast<float>(x) * framebuffer.x / static_cast<float>(windowWidth);
  float fy = framebuffer.y - static_cast<float>(y) * framebuffer.y / static_cast<float>(windowHeight);
  return {fx, fy};
}

void GlfwWindow::OnMouseButton(GLFWwindow* window, int button, int action, int) {
  if (button != GLFW_MOUSE_BUTTON_LEFT) return;
  auto* self = static_cast<GlfwWindow*>(glfwGetWindowUserPointer(window));
  double x = 0.0;
  double y = 0.0;
  // The button callback brings no position, so the cursor is asked for it.
  glfwGetCursorPos(window, &x, &y);
  glm::vec2 position = self->ToFramebuffer(x, y);
  if (action == GLFW_PRESS) {
    self->pointerEvents_.Down(position);
  } else {
    self->pointerEvents_.Up();
  }
}

void GlfwWindow::OnCursor(GLFWwindow* window, double x, double y) {
  auto* self = static_cast<GlfwWindow*>(glfwGetWindowUserPointer(window));
  self->pointerEvents_.Move(self->ToFramebuffer(x, y));
}

void GlfwWindow::OnKey(GLFWwindow* window, int key, int, int action, int) {
  // Key repeats are dropped too, so holding F3 does not flip the statistics over and over.
  if (action != GLFW_PRESS) return;
  if (key == GLFW_KEY_ESCAPE) glfwSetWindowShouldClose(window, GLFW_TRUE);
  auto* self = static_cast<GlfwWindow*>(glfwGetWindowUserPointer(window));
  if (key == GLFW_KEY_F3) self->statsToggled_ = !self->statsToggled_;
  if (key == GLFW_KEY_N) self->nextLevelAsked_ = true;
}

// Reading clears the flag: several presses between two calls count as one request.
bool GlfwWindow::TakeNextLevelRequest() {
  bool asked = nextLevelAsked_;
  nextLevelAsked_ = false;
  return asked;
}

bool GlfwWindow::TakeStatsToggle() {
  bool toggled = statsToggled_;
  statsToggled_ = false;
  return toggled;
}

// Opposite directions cancel to 0, and holding both keys of one direction still counts once: Left
// with A gives -1, Left with D gives 0.
float GlfwWindow::AxisFrom(int negativeKey, int negativeAlternative, int positiveKey,
                           int positiveAlternative) const {
  auto down = [this](int key) { return glfwGetKey(window_, key) == GLFW_PRESS; };
  float value = 0.0f;
  if (down(negativeKey) || down(negativeAlternative)) value -= 1.0f;
  if (down(positiveKey) || down(positiveAlternative)) value += 1.0f;
  return value;
}

void GlfwWindow::Feed(Input& input) {
  pointerEvents_.FeedTo(input);
  // Without focus the axes read 0, so a key held while switching away does not keep steering.
  float horizontal = Focused() ? AxisFrom(GLFW_KEY_LEFT, GLFW_KEY_A, GLFW_KEY_RIGHT, GLFW_KEY_D) : 0.0f;
  float vertical = Focused() ? AxisFrom(GLFW_KEY_DOWN, GLFW_KEY_S, GLFW_KEY_UP, GLFW_KEY_W) : 0.0f;
  // An axis is queued only when its value changes; axesSent_ forces both out on the first call,
  // even at 0.
  if (!axesSent_ || horizontal != horizontal_) input.QueueAxis("Horizontal", horizontal);
  if (!axesSent_ || vertical != vertical_) input.QueueAxis("Vertical", vertical);
  horizontal_ = horizontal;
  vertical_ = vertical;
  axesSent_ = true;
}

}  // namespace engine::platform
