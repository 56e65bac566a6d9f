/*
 * Draws a world's UI with OpenGL as an overlay on what the cameras drew. DrawOn lays the UI out,
 * and AddImage and AddLabel turn its items into quads in vertices_, each element recorded as a
 * Run. GroupRuns then merges runs into draws and reorders vertices_ to match, and AddNote appends
 * its own quads last so that they lie on top. The result is compared with copies of the last drawn
 * one, so that a target which keeps its picture is redrawn only on a change. The GL context must
 * be current from construction to destruction.
 */
#include "engine/ui/gl/ui_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/render/gl/gl_backend.h"
#include "engine/render/gl/gl_uniforms.h"
#include "engine/render/render_system.h"
#include "engine/ui/button.h"
#include "engine/ui/gl/text_layout.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_batches.h"
#include "engine/ui/ui_draw_list.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"

namespace engine::gl {
namespace {

// Passed to the shader as a float in kind.x, so these numbers have to agree with it.
enum Mode { kImage = 0, kRoundedRect = 1, kText = 2 };

// While a buffer is bound to GL_ARRAY_BUFFER, glVertexAttribPointer takes its pointer argument as
// a byte offset into that buffer.
const void* Offset(size_t bytes) {
  return reinterpret_cast<const void*>(bytes);
}

// The four corners of an element on screen, as lower-left, upper-left, upper-right, lower-right.
glm::vec2 Across(const UiDrawItem& item) {
  // A vector rather than a width, so it also holds for a turned element; its length is the width
  // on screen.
  return item.corners[3] - item.corners[0];
}
glm::vec2 Up(const UiDrawItem& item) {
  return item.corners[1] - item.corners[0];
}

}  // namespace

UiRenderer::UiRenderer(const std::filesystem::path& fontFile) {
  if (!fontFile.empty()) {
    std::string error;
    font_ = FontAtlas::Load(fontFile, error);
    // The renderer stays usable without a font: AddLabel and AddNote check font_ and draw nothing,
    // while images still appear.
    if (!font_) Log::Warning("UI: labels will not be drawn: " + error);
  }
  if (font_) {
    glGenTextures(1, &fontTexture_);
    glBindTexture(GL_TEXTURE_2D, fontTexture_);
    // Rows of one-byte texels are tightly packed, whereas GL expects rows aligned to 4 bytes by
    // default. The default is put back after the upload for the uploads that follow.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, font_->Size().x, font_->Size().y, 0, GL_RED, GL_UNSIGNED_BYTE,
                 font_->Pixels().data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // The texture has a single level, so the minifying filter must not be one that asks for
    // mipmaps; GL's default does.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    NameObject(kLabelTexture, fontTexture_, "font atlas");
  }
  glGenVertexArrays(1, &vertexArray_);
  glGenBuffers(1, &vertexBuffer_);
  glBindVertexArray(vertexArray_);
  // The buffer has to be bound before the attribute calls below, because each one records the
  // current buffer in the vertex array.
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  constexpr GLsizei stride = sizeof(Vertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(Vertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(Vertex, local)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(Vertex, color)));
  glEnableVertexAttribArray(4);
  glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(Vertex, shape)));
  glEnableVertexAttribArray(5);
  glVertexAttribPointer(5, 2, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(Vertex, kind)));
  glBindVertexArray(0);
  NameObject(kLabelVertexArray, vertexArray_, "UI");
  SNIP_GL_CHECK("making the UI renderer");
}

// Does not detach: the render system was given a raw pointer to this renderer, so Detach has to be
// called first for a world it is attached to.
UiRenderer::~UiRenderer() {
  glDeleteTextures(1, &fontTexture_);
  glDeleteBuffers(1, &vertexBuffer_);
  glDeleteVertexArrays(1, &vertexArray_);
}

void UiRenderer::AddQuad(const glm::vec2 corners[4], const glm::vec2 uvs[4], const glm::vec2 locals[4],
                         glm::vec4 color, glm::vec4 shape, glm::vec2 kind) {
  // Two triangles that share the diagonal from lower-left to upper-right. Without an index buffer
  // each quad is six plain vertices, which GroupRuns can move as a block.
  for (int i : {0, 1, 2, 0, 2, 3}) vertices_.push_back({corners[i], uvs[i], locals[i], color, shape, kind});
}

// DrawOn has already checked that the graphic is an Image, which the static_cast relies on.
void UiRenderer::AddImage(const UiDrawItem& item, GpuTextures& textures, std::vector<Run>& runs) {
  const auto& image = static_cast<const Image&>(*item.graphic);
  if (image.fillAmount <= 0.0f) return;
  // Records where the quad will start, so it must be made before AddQuad. The white texture stands
  // in when there is no sprite, leaving the item's colour to show.
  Run run{&item, vertices_.size(), 6, textures.White()};
  int mode = kImage;
  glm::vec2 rectSize(glm::length(Across(item)), glm::length(Up(item)));
  glm::vec4 uv(0.0f, 0.0f, 1.0f, 1.0f);
  // A sprite takes precedence; only an image without one that shares its node with a Button gets
  // rounded corners.
  if (image.sprite && image.sprite->texture) {
    run.texture = textures.Sampled(*image.sprite->texture);
    uv = image.sprite->UvRect();
  } else if (image.GetNode()->GetComponent<Button>()) {
    mode = kRoundedRect;
  }
  // Packs the size in pixels, a corner radius in proportion to the shorter side, and the fill
  // amount limited to 0 to 1.
  glm::vec4 shape(rectSize, kCornerRadius * std::min(rectSize.x, rectSize.y),
                  std::clamp(image.fillAmount, 0.0f, 1.0f));
  glm::vec2 kind(static_cast<float>(mode), static_cast<float>(image.fillMethod));
  const glm::vec2 locals[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  glm::vec2 uvs[4];
  // uv holds an origin and a size: (0.5, 0, 0.25, 0.5) puts the upper-right corner at (0.75, 0.5).
  for (int i = 0; i < 4; ++i) uvs[i] = glm::vec2(uv.x, uv.y) + locals[i] * glm::vec2(uv.z, uv.w);
  const Color& c = item.color;
  AddQuad(item.corners.data(), uvs, locals, {c.r, c.g, c.b, c.a}, shape, kind);
  runs.push_back(run);
}

void UiRenderer::AddLabel(const UiDrawItem& item, std::vector<Run>& runs) {
  const auto& label = static_cast<const Label&>(*item.graphic);
  const UiRect* rect = label.Rect();
  if (!font_ || !rect || label.text.empty()) return;
  glm::vec2 size = rect->Size();
  // Both sizes are divisors below.
  if (size.x <= 0.0f || size.y <= 0.0f) return;
  TextBlock block = LayOutText(*font_, label.text, label.fontSize, size, label.alignment);
  if (block.glyphs.empty()) return;
  // The label's units onto the screen through its corners, so a turned label's text turns with it.
  glm::vec2 origin = item.corners[0];
  // Screen pixels per label unit, as a vector: a label 200 units wide that covers 400 pixels gives
  // length 2, so a glyph at x = 50 lands 100 pixels along.
  glm::vec2 across = Across(item) / size.x;
  glm::vec2 up = Up(item) / size.y;
  auto toScreen = [&](glm::vec2 p) { return origin + across * p.x + up * p.y; };
  Run run{&item, vertices_.size(), 0, fontTexture_};
  const glm::vec4 shape(0.0f, 0.0f, 0.0f, 1.0f);
  const glm::vec2 kind(static_cast<float>(kText), 0.0f);
  const Color& c = item.color;
  for (const PlacedGlyph& glyph : block.glyphs) {
    const glm::vec2 corners[4] = {toScreen(glyph.min), toScreen({glyph.min.x, glyph.max.y}),
                                  toScreen(glyph.max), toScreen({glyph.max.x, glyph.min.y})};
    const glm::vec2 uvs[4] = {
        glyph.uvMin, {glyph.uvMin.x, glyph.uvMax.y}, glyph.uvMax, {glyph.uvMax.x, glyph.uvMin.y}};
    const glm::vec2 locals[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    AddQuad(corners, uvs, locals, {c.r, c.g, c.b, c.a}, shape, kind);
  }
  // Known only now, since spaces produce no quads and the number of glyphs differs from the length
  // of the text.
  run.count = vertices_.size() - run.first;
  runs.push_back(run);
}

void UiRenderer::Attach(World& world) {
  RenderSystem& system = RenderSystem::Of(world);
  // Removing first means that attaching twice still leaves one entry, and so one drawing per
  // frame.
  system.RemoveOverlay(this);
  system.AddOverlay(this);
}

void UiRenderer::Detach(World& world) {
  // Looks for an existing render system and does nothing when there is none.
  if (RenderSystem* system = world.FindService<RenderSystem>()) system->RemoveOverlay(this);
}

void UiRenderer::DrawOverlay(World& world, RenderBackend& backend) {
  auto* gl = dynamic_cast<GlBackend*>(&backend);
  if (!gl) return;
  DrawOn(world, *gl);
}

// Returns true when the target was bound for a new picture, and false when it was left alone or
// could not be bound.
bool UiRenderer::DrawOn(World& world, OverlayTarget& target) {
  // The UI system lays out in the render phase too, but it may come after the render system in the frame: lay
  // out here as well so that what is drawn is this frame's layout.
  UiSystem::Layout(world);
  std::vector<UiDrawItem> items = CollectUiDrawItems(world);
  // Read before the quads are built, because AddImage asks for textures on the way; an unchanged
  // count afterwards shows that nothing was uploaded meanwhile.
  const uint64_t uploadsBefore = target.Textures().Uploads();

  vertices_.clear();
  std::vector<Run> runs;
  for (const UiDrawItem& item : items) {
    if (dynamic_cast<const Image*>(item.graphic)) {
      AddImage(item, target.Textures(), runs);
    } else if (dynamic_cast<const Label*>(item.graphic)) {
      AddLabel(item, runs);
    }
  }
  // Has to run before AddNote: it rebuilds vertices_ from the runs alone, so the note's quads
  // would be lost if they were already there.
  std::vector<Draw> draws = GroupRuns(runs);
  const glm::vec2 screen(target.ScreenSize());
  AddNote(screen, target.Textures().White(), draws);

  // A target that still shows the last picture is left alone when this one would come out the same: the same
  // vertices, draws and screen, and no texture of it changed its pixels.
  if (target.KeepsPicture() && target.Textures().Uploads() == uploadsBefore && screen == drawnScreen_ &&
      draws == drawnDraws_ && vertices_.size() == drawnVertices_.size() &&
      (vertices_.empty() ||
       std::memcmp(vertices_.data(), drawnVertices_.data(), vertices_.size() * sizeof(Vertex)) == 0)) {
    return false;
  }
  // Nothing to draw: a target that keeps its picture is cleared of the last one.
  if (draws.empty() && !target.KeepsPicture()) return false;
  if (!target.BindScreen()) return false;
  // Remembered only once the target is bound; after a failed bind the copies still describe the
  // picture drawn last.
  drawnVertices_ = vertices_;
  drawnDraws_ = draws;
  drawnScreen_ = screen;
  // The last element has gone: the bound target now holds an empty picture, which counts as a
  // change.
  if (draws.empty()) return true;

  BeginPass(target, screen);
  for (const Draw& draw : draws) {
    if (draw.clip) {
      glm::vec4 clip = *draw.clip;
      glEnable(GL_SCISSOR_TEST);
      // The clip is x, y, width, height and is rounded outwards to whole pixels, so no partly
      // covered pixel is lost: x 10.4 with width 20.2 ends at 30.6 and gives columns 10 to 31.
      GLint x = static_cast<GLint>(std::floor(clip.x));
      GLint y = static_cast<GLint>(std::floor(clip.y));
      GLint right = static_cast<GLint>(std::ceil(clip.x + clip.z));
      GLint top = static_cast<GLint>(std::ceil(clip.y + clip.w));
      // glScissor rejects negative sizes, so an inverted clip becomes an empty one.
      glScissor(x, y, std::max(right - x, 0), std::max(top - y, 0));
    } else {
      // The draw before may have left the scissor on.
      glDisable(GL_SCISSOR_TEST);
    }
    glBindTexture(GL_TEXTURE_2D, draw.texture);
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(draw.first), static_cast<GLsizei>(draw.count));
    if (draw.counted) {
      ++target.Stats().drawCalls;
      target.Stats().triangles += static_cast<int64_t>(draw.count / 3);
    }
  }
  glBindVertexArray(0);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  // glClear obeys the depth mask, so leaving it off would keep a later depth clear from working.
  glDepthMask(GL_TRUE);
  SNIP_GL_CHECK("drawing the UI");
  return true;
}

std::vector<UiRenderer::Draw> UiRenderer::GroupRuns(const std::vector<Run>& runs) {
  // Elements of one texture and clip share a draw wherever the order between them and what lies between them
  // cannot show (their rectangles do not meet); the runs' vertices are regrouped by draw for that.
  std::vector<UiBatchItem> batchItems;
  batchItems.reserve(runs.size());
  for (const Run& run : runs) {
    UiBatchItem batchItem;
    batchItem.key = static_cast<uint64_t>(run.texture);
    // Starts inside out, so the first vertex sets both ends of the bounds.
    batchItem.min = glm::vec2(std::numeric_limits<float>::max());
    batchItem.max = glm::vec2(std::numeric_limits<float>::lowest());
    for (size_t v = run.first; v < run.first + run.count; ++v) {
      batchItem.min = glm::min(batchItem.min, vertices_[v].position);
      batchItem.max = glm::max(batchItem.max, vertices_[v].position);
    }
    if (run.item->clip) {
      // A clipped element is keyed by its clip too; its rectangle stays the whole, unclipped one.
      const glm::vec4& clip = *run.item->clip;
      for (float part : {clip.x, clip.y, clip.z, clip.w}) {
        uint32_t bits = 0;
        std::memcpy(&bits, &part, sizeof bits);
        // Mixes the clip's bits into the key. A batch is drawn with the clip of its first run, so
        // runs may share a key only when their clips agree.
        batchItem.key = (batchItem.key ^ bits) * 0x100000001b3ull + 1;
      }
    }
    batchItems.push_back(batchItem);
  }
  std::vector<UiBatch> batches = GroupUiBatches(batchItems);
  // A scratch buffer kept between frames; the swap at the end passes the allocations back and
  // forth instead of making new ones.
  ordered_.clear();
  ordered_.reserve(vertices_.size());
  std::vector<Draw> draws;
  draws.reserve(batches.size());
  for (const UiBatch& batch : batches) {
    const Run& first = runs[batch.items.front()];
    // The draw begins at the current end of ordered_; a batch of runs with 6 and 12 vertices
    // becomes one draw of 18.
    Draw draw{first.texture, ordered_.size(), 0, first.item->clip, true};
    for (size_t index : batch.items) {
      const Run& run = runs[index];
      ordered_.insert(ordered_.end(), vertices_.begin() + static_cast<std::ptrdiff_t>(run.first),
                      vertices_.begin() + static_cast<std::ptrdiff_t>(run.first + run.count));
    }
    draw.count = ordered_.size() - draw.first;
    draws.push_back(draw);
  }
  // From here on a Run's `first` no longer points at its vertices; only the returned draws index
  // vertices_ correctly.
  vertices_.swap(ordered_);
  return draws;
}

void UiRenderer::BeginPass(OverlayTarget& target, glm::vec2 screen) {
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  size_t bytes = vertices_.size() * sizeof(Vertex);
  if (bytes > capacity_) {
    // At least doubles, so that a slowly growing UI does not reallocate every frame: a need of
    // 4100 bytes over a capacity of 4000 allocates 8000. The buffer keeps its name, so the vertex
    // array stays valid.
    capacity_ = std::max(bytes, capacity_ * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices_.data());

  // Flat and blended over whatever the cameras drew.
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha has its own factors so that coverage adds up: 0.5 over 0.5 gives 0.75, where the colour
  // factors would give 0.5.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  const ShaderProgram& program = target.UiProgram();
  program.Use();
  program.Set(uniform::kScreenSize, screen);
  glBindVertexArray(vertexArray_);
  // DrawOn binds each draw's texture to whichever unit is active, so unit 0 is selected here.
  glActiveTexture(GL_TEXTURE0);
}

// Appends a dark box and its text in the top-left corner, as draws of their own that are neither
// merged nor reordered.
void UiRenderer::AddNote(glm::vec2 screen, GLuint white, std::vector<Draw>& draws) {
  std::string_view text = note_;
  if (!font_ || text.empty() || screen.x <= 0.0f) return;
  // Readable on a phone-sized screen and on a small window alike: a share of the shorter side.
  float fontSize = std::max(12.0f, std::min(screen.x, screen.y) * 0.032f);
  int lines = 1;
  size_t longest = 0;
  size_t lineStart = 0;
  // Runs one step past the end so that the last line is measured without a closing newline.
  // "ab\ncde" gives 2 lines and a longest of 3, counted in bytes.
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == '\n') {
      longest = std::max(longest, i - lineStart);
      lineStart = i + 1;
      if (i < text.size()) ++lines;
    }
  }
  glm::vec2 margin(fontSize * 0.5f);
  // An estimate from the byte count, made before any layout: at font size 20, a longest line of 30
  // bytes and 2 lines give a box of 356 by 72, margins included.
  glm::vec2 box(static_cast<float>(longest) * fontSize * 0.56f + margin.x * 2.0f,
                static_cast<float>(lines) * fontSize * 1.3f + margin.y * 2.0f);
  box = glm::min(box, screen);
  // Screen y runs upwards, so the top edge is at screen.y.
  glm::vec2 origin(0.0f, screen.y - box.y);

  // Drawn over the UI and left out of the frame's statistics.
  size_t backFirst = vertices_.size();
  const glm::vec2 locals[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  const glm::vec2 backCorners[4] = {origin, origin + glm::vec2(0.0f, box.y), origin + box,
                                    origin + glm::vec2(box.x, 0.0f)};
  // The unit corners serve as texture coordinates too, since the white texture looks the same
  // everywhere.
  AddQuad(backCorners, locals, locals, {0.05f, 0.05f, 0.08f, 0.72f}, {box, 0.0f, 1.0f},
          {static_cast<float>(kImage), 0.0f});
  draws.push_back({white, backFirst, vertices_.size() - backFirst, std::nullopt, false});
  size_t textFirst = vertices_.size();
  // The font size is already in pixels, so the glyphs need only an offset and no scaling as in
  // AddLabel.
  TextBlock block = LayOutText(*font_, text, fontSize, box - margin * 2.0f, UiAlignment::UpperLeft);
  for (const PlacedGlyph& glyph : block.glyphs) {
    glm::vec2 at = origin + margin;
    const glm::vec2 corners[4] = {at + glyph.min, at + glm::vec2(glyph.min.x, glyph.max.y), at + glyph.max,
                                  at + glm::vec2(glyph.max.x, glyph.min.y)};
    const glm::vec2 uvs[4] = {
        glyph.uvMin, {glyph.uvMin.x, glyph.uvMax.y}, glyph.uvMax, {glyph.uvMax.x, glyph.uvMin.y}};
    AddQuad(corners, uvs, locals, {1.0f, 1.0f, 1.0f, 1.0f}, {0.0f, 0.0f, 0.0f, 1.0f},
            {static_cast<float>(kText), 0.0f});
  }
  // A note of nothing but spaces leaves just the box, without an empty draw.
  if (vertices_.size() > textFirst) {
    draws.push_back({fontTexture_, textFirst, vertices_.size() - textFirst, std::nullopt, false});
  }
}

}  // namespace engine::gl
