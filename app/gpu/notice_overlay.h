// What --watch shows over the game: the toast after a reload ("reloaded game.json") at the top, and the
// errors of a scene file that did not load in a panel at the bottom, until the file is fixed. They are drawn
// after the game's own UI, with a UI renderer of their own, from a small world of their own, so the game's
// scene, its dumps and its hit test never see them.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "app/scene_watch.h"
#include "engine/core/world.h"
#include "engine/render/gl/gl_backend.h"
#include "engine/render/render_overlay.h"
#include "engine/ui/gl/ui_renderer.h"

namespace engine {
class Label;
}

namespace app {

class NoticeOverlay final : public engine::RenderOverlay {
 public:
  // Draws `watch`'s notices over `world`'s frames while it lives (after the backend's own overlay, so on
  // top). The types must be registered.
  NoticeOverlay(const SceneWatch& watch, engine::World& world, engine::gl::GlBackend& backend,
                const std::filesystem::path& fontFile);
  ~NoticeOverlay() override;
  NoticeOverlay(const NoticeOverlay&) = delete;
  NoticeOverlay& operator=(const NoticeOverlay&) = delete;

  void DrawOverlay(engine::World& world, engine::RenderBackend& backend) override;

  // At most this many errors are listed; the panel says how many more there are.
  static constexpr size_t kMaxErrorsShown = 6;

 private:
  const SceneWatch& watch_;
  engine::World& world_;
  engine::gl::GlBackend& backend_;
  engine::gl::UiRenderer ui_;
  engine::World notices_;
  engine::Node* toast_ = nullptr;
  engine::Node* errors_ = nullptr;
  engine::Label* toastText_ = nullptr;
  engine::Label* errorText_ = nullptr;
};

}  // namespace app
