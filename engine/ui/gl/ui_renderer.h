// Draws the UI over the screen, after every camera: the draw list of the UI module (ui_draw_list.h), back to
// front, each element in its quad on screen.
//   - An image shows its sprite (a plain block of its colour without one), cut to its fill amount: from the
//     left, from the bottom, or clockwise from the top. A plain block on a button node is a rounded
//     rectangle.
//   - A label's text is laid out in its rectangle (text_layout.h) and drawn from the font's distance-field
//   atlas.
//   - Colours carry the panel groups' alpha; elements under a scroll view are clipped to its viewport.
// Quads follow the element's corners on screen, so turned and world-space elements are drawn as they stand.
//
// It is an overlay of the world's render system, drawn with the GL backend after every camera; whoever makes
// the backend makes it too and attaches both:
//
//   engine::gl::UiRenderer ui(contentDir / "fonts/Quicksand-Bold.ttf");   // with the GL context current
//   backend->Attach(world);
//   ui.Attach(world);
//   ... world.Frame(dt) ...
//   ui.Detach(world);
//   backend->Detach(world);
//
// A note (SetNote: the frame statistics of --stats) is drawn over the UI, in the screen's top-left corner.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/gl/gl_api.h"
#include "engine/render/gl/overlay_layer.h"
#include "engine/render/render_overlay.h"
#include "engine/ui/gl/font_atlas.h"

namespace engine {
class World;
struct UiDrawItem;
}  // namespace engine

namespace engine::gl {

class GlBackend;

class UiRenderer final : public RenderOverlay {
 public:
  // Labels need the font; without one they are skipped (said once in the log).
  explicit UiRenderer(const std::filesystem::path& fontFile);
  ~UiRenderer() override;
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  // Puts the UI over the world's frame (again is harmless) / takes it away.
  void Attach(World& world);
  void Detach(World& world);

  // Draws with the GL backend, over its screen; nothing with another backend.
  void DrawOverlay(World& world, RenderBackend& backend) override;
  // Draws the UI and the note on `target` (the backend's screen, or a layer of the UI's own with its context
  // current: the one this renderer was made on). On a target that still shows what it drew last, nothing is
  // drawn when the picture would come out the same; true when it drew (or cleared the target).
  bool DrawOn(World& world, OverlayTarget& target);
  // Lines of text drawn on a dark box in the screen's top-left corner over every frame from now on, sized to
  // the screen and left out of the frame's statistics; empty draws nothing.
  void SetNote(std::string note) { note_ = std::move(note); }
  bool HasFont() const { return font_ != nullptr; }

  // Of a rounded button, as a share of its shorter side.
  static constexpr float kCornerRadius = 0.3f;

 private:
  struct Vertex {
    glm::vec2 position;
    glm::vec2 uv;
    glm::vec2 local;
    glm::vec4 color;
    glm::vec4 shape;  // size in pixels, corner radius, the part shown
    glm::vec2 kind;   // mode, fill method
  };
  // One element's vertices.
  struct Run {
    const UiDrawItem* item = nullptr;
    size_t first = 0;
    size_t count = 0;
    GLuint texture = 0;
  };
  // One draw call: vertices [first, first + count) with one texture and clip.
  struct Draw {
    GLuint texture = 0;
    size_t first = 0;
    size_t count = 0;
    std::optional<glm::vec4> clip;
    bool counted = true;  // in the frame's statistics (the note is not)
    bool operator==(const Draw&) const = default;
  };

  void AddImage(const UiDrawItem& item, GpuTextures& textures, std::vector<Run>& runs);
  void AddLabel(const UiDrawItem& item, std::vector<Run>& runs);
  void AddQuad(const glm::vec2 corners[4], const glm::vec2 uvs[4], const glm::vec2 locals[4], glm::vec4 color,
               glm::vec4 shape, glm::vec2 kind);
  // Regroups vertices_ into the draws that draw the runs.
  std::vector<Draw> GroupRuns(const std::vector<Run>& runs);
  // The note's box and text, after the UI's.
  void AddNote(glm::vec2 screen, GLuint white, std::vector<Draw>& draws);
  // Uploads vertices_ and sets up the UI program's pass over the screen; the caller draws.
  void BeginPass(OverlayTarget& target, glm::vec2 screen);

  std::unique_ptr<FontAtlas> font_;
  GLuint fontTexture_ = 0;
  GLuint vertexArray_ = 0;
  GLuint vertexBuffer_ = 0;
  size_t capacity_ = 0;
  std::vector<Vertex> vertices_;
  std::vector<Vertex> ordered_;  // vertices_ regrouped by draw
  std::string note_;
  // What was drawn last, for a target that keeps its picture.
  std::vector<Vertex> drawnVertices_;
  std::vector<Draw> drawnDraws_;
  glm::vec2 drawnScreen_{0.0f};
};

}  // namespace engine::gl
