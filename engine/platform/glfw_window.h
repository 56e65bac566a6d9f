// The desktop window, through GLFW: an OpenGL ES 3 context (the dialect the browser build shares), portrait
// 540 × 960 by default, resizable and high-DPI aware, and the desktop's input turned into the engine's:
//   - the left mouse button is the finger; positions are framebuffer pixels from the lower-left corner, the
//     units of the screen the game draws into;
//   - the arrow keys and WASD drive the "Horizontal" and "Vertical" axes (-1, 0 or 1);
//   - Esc asks the window to close; F3 asks for the frame statistics to be shown or hidden (TakeStatsToggle);
//   - N asks for the next level (TakeNextLevelRequest), the testers' key; the browser build has none;
//   - Focused() tells the play loop when to pause the game clock (it stops calling World::Frame).
// A window larger than the monitor's work area is shrunk to fit, keeping its shape.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/input/input.h"
#include "engine/input/pointer_events.h"

struct GLFWwindow;

namespace engine::platform {

struct WindowOptions {
  glm::ivec2 size{540, 960};  // in screen coordinates (scaled by the monitor's content scale)
  std::string title = "Snip & Stitch";
};

class GlfwWindow {
 public:
  // Opens the window with its context current; nullptr with `error` set to one line saying why not.
  static std::unique_ptr<GlfwWindow> Open(const WindowOptions& options, std::string& error);
  ~GlfwWindow();
  GlfwWindow(const GlfwWindow&) = delete;
  GlfwWindow& operator=(const GlfwWindow&) = delete;

  // Processes the desktop's events; WaitEvents sleeps until one comes (or `seconds` pass), for a paused game.
  void PollEvents();
  void WaitEvents(double seconds);
  bool ShouldClose() const;
  bool Focused() const;
  glm::ivec2 FramebufferSize() const;
  // Hands what the player did since the last call to the engine's input queue.
  void Feed(Input& input);
  void SwapBuffers();
  // Whether F3 was pressed (an odd number of times) since the last call.
  bool TakeStatsToggle();
  // Whether N (the testers' "next level" key) was pressed since the last call.
  bool TakeNextLevelRequest();
  // Seconds since GLFW started, for measuring frame times.
  static double Now();

 private:
  GlfwWindow() = default;
  static void OnMouseButton(GLFWwindow* window, int button, int action, int mods);
  static void OnCursor(GLFWwindow* window, double x, double y);
  static void OnKey(GLFWwindow* window, int key, int scancode, int action, int mods);
  glm::vec2 ToFramebuffer(double x, double y) const;
  float AxisFrom(int negativeKey, int negativeAlternative, int positiveKey, int positiveAlternative) const;

  GLFWwindow* window_ = nullptr;
  PointerEvents pointerEvents_;
  float horizontal_ = 0.0f;
  float vertical_ = 0.0f;
  bool axesSent_ = false;
  bool statsToggled_ = false;
  bool nextLevelAsked_ = false;
};

}  // namespace engine::platform
