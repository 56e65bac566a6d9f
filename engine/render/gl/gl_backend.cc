// Sections: making and attaching the backend; the frame; what a camera sees (collecting); drawing; materials;
// GPU copies of meshes; read-backs and copies.
#include "engine/render/gl/gl_backend.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <tuple>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/anim/particle_effect.h"
#include "engine/core/component_list.h"
#include "engine/core/node.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/render/gl/driver_allocations.h"
#include "engine/render/gl/gl_uniforms.h"
#include "engine/render/gl/polyline_strip.h"
#include "engine/render/instanced_mesh_renderer.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/polyline_renderer.h"
#include "engine/render/render_system.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/render/sprite_renderer.h"

namespace engine::gl {

// One thing to draw: a mesh with a material and a shader, one copy of it (instance) and how it sorts.
struct GlBackend::DrawItem {
  // With no material set, the draw still goes ahead: ShaderFor gives Lit, and ApplyMaterial falls
  // back to zero floats, white colours and the white texture. Particles are drawn this way, with
  // their shader set to Unlit by CollectParticles.
  ShaderKind shader = ShaderKind::Lit;
  const Material* material = nullptr;
  const GpuMesh* mesh = nullptr;
  const Texture* mainTexture = nullptr;  // sprites show their own texture ...
  bool overrideTransform = false;        // ... through their own rectangle of it
  glm::vec4 mainTransform{1.0f, 1.0f, 0.0f, 0.0f};
  // Sent as a uniform for the whole draw, not per instance, so it has to be part of Key: two
  // polylines of different widths cannot share a batch.
  float lineWidth = 0.0f;
  bool transparent = false;
  float depth = 0.0f;  // along the view, for the back-to-front order
  InstanceData instance;
  // An instanced renderer's copies: drawn from its own buffer, as a batch of their own.
  GLuint ownBuffer = 0;
  // How many copies ownBuffer holds for this draw. PrepareBatches takes it as the batch's count,
  // because these copies never enter instances_.
  size_t ownCount = 0;
  uint64_t ownGeneration = 0;  // the renderer's, which moves on when its copies are cleared

  // Copies that may share one instanced draw.
  auto Key() const {
    // A tuple of references into this item, so it is good only for comparing on the spot and must
    // not outlive the item. The same key sorts the opaque items and decides what joins a batch,
    // which is why equal items end up next to each other.
    return std::tie(shader, material, mesh, mainTexture, overrideTransform, lineWidth, ownBuffer);
  }
  // The texture rectangle is a uniform too, so two sprites cut from one texture at different
  // places need separate draws. When neither item overrides the transform, it comes from the
  // material, and the key already compares that.
  bool SameBatch(const DrawItem& other) const {
    return Key() == other.Key() && (!overrideTransform || mainTransform == other.mainTransform);
  }
};

struct GlBackend::Batch {
  size_t item = 0;   // the first item of the run, whose material and mesh the batch draws with
  size_t first = 0;  // its first instance in the frame's instance buffer
  size_t count = 0;
  GLuint buffer = 0;  // 0: the frame's instance buffer
};

namespace {

// The release listener is a plain function without an object, so this pointer is how it reaches
// the backend. It also enforces one backend at a time.
GlBackend* liveBackend = nullptr;

// What the built-in shaders take a material's shader name to mean.
ShaderKind ShaderFor(const Material* material) {
  if (!material) return ShaderKind::Lit;
  const std::string& name = material->shader;
  if (name.rfind("Unlit", 0) == 0 || name.rfind("Sprite", 0) == 0 || name.rfind("Particle", 0) == 0) {
    return ShaderKind::Unlit;
  }
  if (name.rfind("Garment", 0) == 0) return ShaderKind::Garment;
  return ShaderKind::Lit;
}

// The words may stand anywhere in the shader's name. The alpha limit just below one lets rounding
// error pass as opaque, yet an eight-bit alpha of 254 (254 / 255, about 0.996) already counts as
// transparent.
bool IsTransparent(const Material* material) {
  if (!material) return false;
  const std::string& name = material->shader;
  return name.find("Transparent") != std::string::npos || name.find("Fade") != std::string::npos ||
         material->MainColor().a < 0.999f;
}

glm::vec4 ToVec4(Color c) {
  return {c.r, c.g, c.b, c.a};
}

// One bit of the mask for each layer: layer 5 shows when bit 5 (value 32) is set. The range check
// comes first because shifting a 32-bit value by a negative amount or by 32 and more is undefined.
// The cast keeps a mask with its top bit set from being shifted as a negative number.
bool OnLayer(const Camera& camera, const Node& node) {
  int layer = node.Layer();
  return layer >= 0 && layer < 32 && ((static_cast<uint32_t>(camera.cullingMask) >> layer) & 1u) != 0;
}

float ViewDepth(const glm::mat4& view, const glm::mat4& model, const Bounds& bounds) {
  return (view * model * glm::vec4(bounds.Center(), 1.0f)).z;
}

// Clears the bound framebuffer to the camera's background, depth to the far plane.
void ClearToBackground(const Camera& camera) {
  // glClear obeys the scissor rectangle and the depth mask, so both are opened first. With the
  // depth mask left off by a transparent pass, the old depth would survive and hide the new
  // picture.
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  const Color background = camera.backgroundColor;
  glClearColor(background.r, background.g, background.b, background.a);
  glClearDepthf(1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

}  // namespace

// The six planes of a view, each (normal, offset) with the inside where dot(normal, p) + offset >= 0.
struct GlBackend::Frustum {
  glm::vec4 planes[6];

  // Takes the planes straight from the matrix. A point is inside the left edge when clip x >= -w,
  // which is (row 3 + row 0) · p >= 0, and the other five follow the same way. glm stores columns,
  // hence the index order [column][row] when the rows are gathered. The planes are not normalised,
  // since MayShow only looks at a sign.
  explicit Frustum(const glm::mat4& viewProjection) {
    glm::vec4 row[4];
    for (int i = 0; i < 4; ++i) {
      row[i] = {viewProjection[0][i], viewProjection[1][i], viewProjection[2][i], viewProjection[3][i]};
    }
    planes[0] = row[3] + row[0];
    planes[1] = row[3] - row[0];
    planes[2] = row[3] + row[1];
    planes[3] = row[3] - row[1];
    planes[4] = row[3] + row[2];
    planes[5] = row[3] - row[2];
  }

  // Whether the local box `bounds`, placed by `model`, may show.
  bool MayShow(const Bounds& bounds, const glm::mat4& model, float margin = 0.0f) const {
    glm::vec3 centre = glm::vec3(model * glm::vec4(bounds.Center(), 1.0f));
    // The box around the turned box: each world axis adds up the absolute share of the three local
    // half sizes. A box with half size 1 turned 45 degrees about z reaches 0.707 + 0.707 = 1.414
    // along x and y. The scale in the matrix is carried along by the same sum.
    glm::mat3 axes(model);
    glm::vec3 half = bounds.Extents();
    glm::vec3 extents = glm::abs(axes[0]) * half.x + glm::abs(axes[1]) * half.y + glm::abs(axes[2]) * half.z +
                        glm::vec3(margin);
    for (const glm::vec4& plane : planes) {
      glm::vec3 normal(plane);
      // Tests the corner lying furthest along the plane's normal; if even that one is outside, the
      // whole box is. The test errs towards drawing: a large box near a corner of the view can
      // pass all six planes without being seen, but a box that shows is not dropped.
      if (glm::dot(normal, centre) + plane.w + glm::dot(glm::abs(normal), extents) < 0.0f) return false;
    }
    return true;
  }
};

// --- making and attaching the backend ----------------------------------------------------------------------

std::unique_ptr<GlBackend> GlBackend::Create(const GlBackendOptions& options, std::string& error) {
  DriverAllocations driver;  // the shader compiler keeps caches of its own
  std::vector<std::unique_ptr<ShaderProgram>> programs;
  // Builds the programs in the order of ShaderKind's values, so a kind's number is its place in
  // the vector. The first one that fails ends the whole creation with a message in `error`, and
  // the programs built so far are freed. A GL context has to be current by now.
  for (int i = 0; i < kShaderKindCount; ++i) {
    ShaderSource source = SourceOf(static_cast<ShaderKind>(i));
    std::string why;
    std::unique_ptr<ShaderProgram> program =
        ShaderProgram::Build(source.name, source.vertex, source.fragment, why);
    if (!program) {
      error = "the " + std::string(source.name) + " shader does not build on this device: " + why;
      return nullptr;
    }
    programs.push_back(std::move(program));
  }
  return std::unique_ptr<GlBackend>(new GlBackend(options, std::move(programs)));
}

// glGetString gives null when no context is current; the name is then empty.
std::string GlBackend::DeviceName() {
  const GLubyte* name = glGetString(GL_RENDERER);
  return name ? reinterpret_cast<const char*>(name) : "";
}

// Looks for the names of known CPU rasterizers anywhere in the string, because drivers put further
// words around them.
bool GlBackend::IsSoftwareDevice(std::string_view deviceName) {
  for (std::string_view software : {"llvmpipe", "softpipe", "SwiftShader", "swrast"}) {
    if (deviceName.find(software) != std::string_view::npos) return true;
  }
  return false;
}

// Needs the GL context current and runs after the shaders are built, so a backend that exists has
// all its programs. The assert is the only guard against a second backend, and it is gone in
// release builds: the second would simply take over liveBackend.
GlBackend::GlBackend(const GlBackendOptions& options, std::vector<std::unique_ptr<ShaderProgram>> programs)
    : options_(options), programs_(std::move(programs)), screen_(options.samples), world_(options.samples) {
  assert(!liveBackend && "one GL backend at a time: destroy the old one first");
  liveBackend = this;
  GpuResourceId::AddReleaseListener(&GlBackend::OnResourceReleased);

  // Stays null where the context has no such function. DrawKept then keeps no picture for a
  // multisampled screen, and cameras drawing there are redrawn in full.
  copyImage_ = FindCopyImage();
  // One mesh shared by all sprites and particles. It goes through StaticMesh like any other mesh,
  // so it is uploaded on first use.
  quad_ = std::make_unique<Mesh>();
  quad_->SetName("quad");
  quad_->recipe = std::make_unique<QuadRecipe>();
  quad_->Build();

  glGenBuffers(1, &instanceBuffer_);
  NameObject(kLabelBuffer, instanceBuffer_, "instances");

  // Two triangles over the whole target, for copies.
  const float corners[] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
  glGenVertexArrays(1, &copyVertexArray_);
  glGenBuffers(1, &copyVertexBuffer_);
  glBindVertexArray(copyVertexArray_);
  glBindBuffer(GL_ARRAY_BUFFER, copyVertexBuffer_);
  glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
  glEnableVertexAttribArray(attribute::kPosition);
  // Two floats for each corner, already in clip space from -1 to 1, so no camera matrix is needed.
  // The vertex array remembers the buffer bound at this call, and copies later bind only the
  // array.
  glVertexAttribPointer(attribute::kPosition, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  glBindVertexArray(0);

  SNIP_GL_CHECK("making the GL backend");
}

// The GL context must still be current. The listener and liveBackend go first, because members
// such as quad_ are destroyed after this body, and a release they cause must not reach back into a
// backend that is half gone.
GlBackend::~GlBackend() {
  if (&RenderBackend::Current() == this) RenderBackend::Install(nullptr);
  GpuResourceId::RemoveReleaseListener(&GlBackend::OnResourceReleased);
  liveBackend = nullptr;
  glDeleteBuffers(1, &instanceBuffer_);
  for (auto& [id, entry] : ownInstances_) glDeleteBuffers(1, &entry.buffer);
  glDeleteBuffers(1, &copyVertexBuffer_);
  glDeleteVertexArrays(1, &copyVertexArray_);
}

// The mesh copy is only noted here and freed by DropFreedCopies at the next BeginFrame, so that
// GpuMesh pointers held by the draw items of a camera being drawn stay good. The listener does not
// learn what kind of resource went, so the id is offered to the textures and the meshes alike.
void GlBackend::OnResourceReleased(uint64_t gpuId) {
  if (!liveBackend) return;
  liveBackend->textures_.Forget(gpuId);
  liveBackend->releasedMeshIds_.push_back(gpuId);
}

// The backend is installed for the whole program, not for this world alone; likewise Detach
// removes it whichever world it is given.
void GlBackend::Attach(World& world) {
  RenderBackend::Install(this);
  // Every frame of an attached world draws, even a scene without a camera.
  RenderSystem::Of(world);
}

void GlBackend::Detach(World&) {
  if (&RenderBackend::Current() == this) RenderBackend::Install(nullptr);
}

// An empty `framebuffer` means nothing is presented, which differs from 0, the default
// framebuffer. BeginFrame derives straight_ from these two values and later steps of the frame
// dereference the optional on the strength of it, so call this between frames.
void GlBackend::PresentTo(std::optional<GLuint> framebuffer, glm::ivec2 size) {
  presentFramebuffer_ = framebuffer;
  presentSize_ = size;
}

void GlBackend::WaitForGpu() {
  glFinish();
}

// Counts the uploads of copies already freed as well, so the total does not fall when a mesh or
// renderer goes away.
uint64_t GlBackend::MeshUploads() const {
  uint64_t uploads = freedMeshUploads_;
  for (const auto& [id, entry] : meshes_) uploads += entry.gpu->Uploads();
  for (const auto& [id, entry] : perRenderer_) uploads += entry.gpu->Uploads();
  return uploads;
}

// --- the frame ---------------------------------------------------------------------------------------------

void GlBackend::BeginFrame(World& world) {
  DropFreedCopies();
  // drawAt_ takes precedence over the world's own screen size, and negative sizes count as zero.
  glm::ivec2 screenSize = glm::max(drawAt_ ? *drawAt_ : world.ScreenSize(), glm::ivec2(0));
  glm::ivec2 worldSize = glm::max(glm::ivec2(glm::round(glm::vec2(screenSize) * worldScale_)), glm::ivec2(1));
  // The world gets a buffer of its own only if that really makes it a different size. A 1080 x
  // 1920 screen at scale 0.5 gives a 540 x 960 world; a 100 x 100 screen at 0.999 rounds back to
  // 100 x 100 and is not split.
  bool split = worldScale_ < 1.0f && worldSize != screenSize && screenSize.x > 0 && screenSize.y > 0;
  // With a split, the screen needs just the stretched world and what is drawn over it. If the
  // presented framebuffer has exactly the screen's size, both go straight into it, which saves the
  // screen buffer and the final copy. Without a split, the cameras draw into screen_ and EndFrame
  // presents it.
  straight_ = split && presentFramebuffer_ && presentSize_ == screenSize;
  // A screen the world's picture is stretched over needs no samples of its own: the world has them.
  screen_.KeepWantedSamples(split ? 0 : options_.samples);
  screen_.Resize(straight_ ? glm::ivec2(0) : screenSize);
  world_.Resize(split ? worldSize : glm::ivec2(0));
  // Reset before BindWorld, which sets it again when the frame is split. That way even a frame
  // without cameras has its cleared world stretched over the screen.
  worldDrawn_ = false;
  // A frame with no main camera still shows something defined.
  if (BindWorld()) {
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClearDepthf(1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
}

void GlBackend::EndFrame(World&) {
  // A camera that is gone, or has not drawn for two seconds' frames, lets its kept picture go.
  std::erase_if(kept_, [this](const auto& entry) {
    return !Object::Find(ObjectId::FromPacked(entry.first)) || entry.second.lastFrame + 120 < frames_;
  });
  ++frames_;
  // The figures start afresh after the frame rather than before it: copies that game code makes in the
  // next frame's ticks and tasks (before its render phase) count towards that frame.
  CoverScreenWithWorld();
  lastStats_ = stats_;
  stats_ = {};
  // In a straight frame the presented framebuffer already holds the finished picture, so there is
  // nothing to copy.
  if (presentFramebuffer_ && !straight_) screen_.Present(*presentFramebuffer_, presentSize_);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  SNIP_GL_CHECK("the end of the frame");
}

// Collects what the camera sees, sorts it into batches and then tries DrawKept; only when that
// declines is the destination cleared and everything drawn. The order matters: PrepareBatches
// fills instances_ and its GPU buffer, which both DrawKept and DrawBatches read, and the next
// camera overwrites them.
void GlBackend::RenderCamera(World& world, const Camera& camera) {
  glm::ivec2 size = camera.PixelSize();
  glm::ivec2 viewport = size;
  GLuint destination = 0;
  if (camera.targetTexture) {
    destination = textures_.Framebuffer(*camera.targetTexture);
    if (!destination) return;
  } else {
    if (!BindWorld()) return;
    ScreenBuffer& picture = Split() ? world_ : screen_;
    destination = picture.DrawFramebuffer();
    // The viewport follows the buffer, which may be the smaller world buffer, while the aspect
    // below still comes from the camera's own pixel size. Rounding the world's size therefore does
    // not change the picture's proportions.
    viewport = picture.Size();
  }
  ++stats_.cameras;

  // The screen's picture eases between cameras; a render target's is its camera's own.
  ViewPose pose = camera.targetTexture ? ViewPose::Of(camera) : cameraBlend_.Resolve(camera, world.Time());
  float aspect = size.y > 0 ? static_cast<float>(size.x) / static_cast<float>(size.y) : 1.0f;
  glm::mat4 view = pose.ViewMatrix();
  glm::mat4 projection = pose.ProjectionMatrix(camera, aspect);
  glm::mat4 viewProjection = projection * view;
  const bool orthographic = pose.projection == Projection::Orthographic;

  std::vector<DrawItem> items;
  CollectRenderers(world, camera, view, viewProjection, items);
  CollectParticles(world, camera, view, pose.rotation, items);
  std::vector<Batch> batches;
  const size_t opaqueCount = PrepareBatches(items, batches);
  if (options_.keepPictures &&
      DrawKept(camera, destination, viewport, items, batches, opaqueCount, view, projection, orthographic)) {
    SNIP_GL_CHECK("drawing a camera through its kept picture");
    return;
  }
  // DrawKept may have declined after making or finding an entry. Its remembered state no longer
  // describes what is about to be drawn, so it must not be matched against in a later frame.
  kept_.erase(camera.Id().Packed());
  glBindFramebuffer(GL_FRAMEBUFFER, destination);
  glViewport(0, 0, viewport.x, viewport.y);
  ClearToBackground(camera);
  DrawBatches(items, batches, opaqueCount, view, projection, orthographic, 0, batches.size(), 0);
  // Records whose picture the target now holds. DrawKept reuses a target's pixels only if this
  // still names the same camera; DrawCopy removes the entry when it writes over the target.
  if (camera.targetTexture) targetDrawnBy_[camera.targetTexture->GpuId()] = camera.Id().Packed();
  SNIP_GL_CHECK("drawing a camera");
}

// Infinities and NaN count as full size; other values are brought into the range from
// kMinWorldScale to 1. BeginFrame turns the scale into buffer sizes, so a change shows from the
// next frame on.
void GlBackend::SetWorldScale(float scale) {
  worldScale_ = std::isfinite(scale) ? std::clamp(scale, kMinWorldScale, 1.0f) : 1.0f;
}

bool GlBackend::BindWorld() {
  if (!Split()) return screen_.BindForDrawing();
  worldDrawn_ = true;
  return world_.BindForDrawing();
}

bool GlBackend::BindScreenTarget() {
  if (!straight_) return screen_.BindForDrawing();
  glBindFramebuffer(GL_FRAMEBUFFER, *presentFramebuffer_);
  glViewport(0, 0, presentSize_.x, presentSize_.y);
  return true;
}

// For what is drawn over the world at the screen's full size. The world is stretched first,
// because doing so later would paint over whatever was drawn here.
bool GlBackend::BindScreen() {
  CoverScreenWithWorld();
  return BindScreenTarget();
}

GLuint GlBackend::ScreenForReading() {
  CoverScreenWithWorld();
  return straight_ ? *presentFramebuffer_ : screen_.Resolved();
}

void GlBackend::CoverScreenWithWorld() {
  // The flag makes this run once for each time the world was drawn, however often the screen is
  // bound or read in between. Without it, a second call would cover what has been drawn on the
  // screen since.
  if (!worldDrawn_) return;
  worldDrawn_ = false;
  // One textured quad, filtered by the texture unit: on a GPU that draws on the CPU a framebuffer blit of
  // a phone's screen costs several times as much.
  GLuint picture = world_.ResolvedTexture();
  if (!BindScreenTarget()) return;
  const ShaderProgram& program = Program(ShaderKind::Copy);
  program.Use();
  program.Set(uniform::kMode, 3);
  program.Set(uniform::kAtCorners, 0);
  program.Set(uniform::kScreenSize, glm::vec2(ScreenSize()));
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, picture);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_CULL_FACE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glBindVertexArray(copyVertexArray_);
  glDrawArrays(GL_TRIANGLES, 0, 6);
  glBindVertexArray(0);
  ++stats_.drawCalls;
  stats_.triangles += 2;
  SNIP_GL_CHECK("stretching the world's picture over the screen");
}

// --- what a camera sees ------------------------------------------------------------------------------------

// Each kind of renderer fills in what it draws (mesh, shader, bounds) and is culled against the camera's frustum;
// false when it draws nothing, or nothing the camera sees. `item` comes with the renderer's material and its node's
// pose.
bool GlBackend::Visible(const Frustum& frustum, const Bounds& bounds, const glm::mat4& model, float margin) {
  if (frustum.MayShow(bounds, model, margin)) return true;
  ++stats_.culled;
  return false;
}

// The bounds are tested before StaticMesh is called, so a mesh that has not yet come into view
// costs no upload.
bool GlBackend::MeshItem(const MeshRenderer& renderer, const Frustum& frustum, DrawItem& item,
                         Bounds& bounds) {
  if (!renderer.mesh) return false;
  renderer.mesh->Settle();
  if (renderer.mesh->indices.empty()) return false;
  bounds = renderer.mesh->bounds;
  if (!Visible(frustum, bounds, item.instance.model)) return false;
  item.mesh = &StaticMesh(*renderer.mesh);
  return true;
}

bool GlBackend::InstancedItem(const InstancedMeshRenderer& renderer, const Frustum& frustum, DrawItem& item,
                              Bounds& bounds) {
  if (!renderer.mesh || renderer.Count() == 0) return false;
  renderer.mesh->Settle();
  if (renderer.mesh->indices.empty()) return false;
  // The copies stand in the world: the node's pose does not move them.
  item.instance.model = glm::mat4(1.0f);
  bounds = renderer.WorldBounds();
  if (!Visible(frustum, bounds, item.instance.model)) return false;
  item.mesh = &StaticMesh(*renderer.mesh);
  // Appends the copies added since the last upload, and only once the renderer is in view. The
  // count and generation read next to it are what DrawKept later uses to tell a grown set from a
  // changed one.
  item.ownBuffer = OwnInstances(renderer);
  item.ownCount = renderer.Count();
  item.ownGeneration = renderer.Generation();
  return item.ownBuffer != 0;
}

bool GlBackend::SkinnedItem(const SkinnedMeshRenderer& renderer, const Frustum& frustum, DrawItem& item,
                            Bounds& bounds) {
  if (!renderer.mesh) return false;
  renderer.mesh->Settle();
  if (renderer.mesh->indices.empty()) return false;
  // Unlike static meshes, this one is brought up to date before culling: the bounds come from the
  // blended positions, which SkinnedMesh works out as it uploads. It also makes the perRenderer_
  // entry read on the next line.
  GpuMesh& gpu = SkinnedMesh(renderer);
  bounds = perRenderer_[renderer.Id().Packed()].bounds;
  if (!Visible(frustum, bounds, item.instance.model)) return false;
  item.mesh = &gpu;
  return true;
}

bool GlBackend::PolylineItem(const PolylineRenderer& renderer, const Frustum& frustum, DrawItem& item,
                             Bounds& bounds) {
  GpuMesh& gpu = PolylineMesh(renderer);
  if (gpu.IndexCount() == 0) return false;
  bounds = perRenderer_[renderer.Id().Packed()].bounds;
  // The bounds enclose the points alone, so the line's width is added as a margin; otherwise a
  // thick line just outside the view would vanish while its edge still shows.
  if (!Visible(frustum, bounds, item.instance.model, renderer.width)) return false;
  item.mesh = &gpu;
  item.shader = ShaderKind::Polyline;
  item.lineWidth = std::max(renderer.width, 0.0f);
  item.instance.tint = ToVec4(renderer.color);
  item.transparent = item.transparent || renderer.color.a < 0.999f;
  return true;
}

bool GlBackend::SpriteItem(const SpriteRenderer& renderer, const Frustum& frustum, DrawItem& item,
                           Bounds& bounds) {
  const Sprite* sprite = renderer.sprite.get();
  if (!sprite || !sprite->texture) return false;
  // A hundred texture pixels to the world unit.
  glm::vec4 pixels = sprite->PixelRect();
  // A sprite 200 x 50 pixels large scales the quad by 2 and 0.5. The scale is applied on the
  // model's right, so it works in the sprite's own axes before the node's pose.
  glm::vec2 size = glm::vec2(pixels.z, pixels.w) / 100.0f;
  item.instance.model = glm::scale(item.instance.model, glm::vec3(size, 1.0f));
  bounds = quad_->bounds;
  if (!Visible(frustum, bounds, item.instance.model)) return false;
  glm::vec4 uv = sprite->UvRect();
  item.mesh = &StaticMesh(*quad_);
  item.shader = ShaderKind::Unlit;
  item.mainTexture = sprite->texture.get();
  item.overrideTransform = true;
  // Scale first, then offset, the order ApplyMaterial also uses for a material's texture
  // transform. The rectangle's size is the scale and its corner the offset.
  item.mainTransform = {uv.z, uv.w, uv.x, uv.y};
  item.instance.tint = ToVec4(renderer.color);
  item.transparent = true;
  return true;
}

void GlBackend::CollectRenderers(const World& world, const Camera& camera, const glm::mat4& view,
                                 const glm::mat4& viewProjection, std::vector<DrawItem>& items) {
  const Frustum frustum(viewProjection);
  const ComponentType& meshType = ComponentTypeOf<MeshRenderer>();
  const ComponentType& skinnedType = ComponentTypeOf<SkinnedMeshRenderer>();
  const ComponentType& polylineType = ComponentTypeOf<PolylineRenderer>();
  const ComponentType& spriteType = ComponentTypeOf<SpriteRenderer>();
  const ComponentType& instancedType = ComponentTypeOf<InstancedMeshRenderer>();
  const std::vector<Renderer*>& renderers = Renderer::All(world);
  items.reserve(renderers.size());

  for (const Renderer* renderer : renderers) {
    if (renderer->IsDestroyed() || !renderer->IsActiveAndEnabled()) continue;
    const Node& node = *renderer->GetNode();
    if (!OnLayer(camera, node)) continue;
    const Material* material = renderer->CurrentMaterial();
    const ComponentType& type = renderer->Type();
    DrawItem item;
    item.material = material;
    item.shader = ShaderFor(material);
    item.transparent = IsTransparent(material);
    item.instance.model = node.LocalToWorld();
    Bounds bounds;
    bool drawn = false;
    // Types are matched by identity, which is what makes the casts below valid. A renderer of some
    // other type matches none of the branches and is not drawn.
    if (&type == &meshType) {
      drawn = MeshItem(static_cast<const MeshRenderer&>(*renderer), frustum, item, bounds);
    } else if (&type == &instancedType) {
      drawn = InstancedItem(static_cast<const InstancedMeshRenderer&>(*renderer), frustum, item, bounds);
    } else if (&type == &skinnedType) {
      drawn = SkinnedItem(static_cast<const SkinnedMeshRenderer&>(*renderer), frustum, item, bounds);
    } else if (&type == &polylineType) {
      drawn = PolylineItem(static_cast<const PolylineRenderer&>(*renderer), frustum, item, bounds);
    } else if (&type == &spriteType) {
      drawn = SpriteItem(static_cast<const SpriteRenderer&>(*renderer), frustum, item, bounds);
    }
    if (!drawn) continue;
    // One depth for the whole renderer, taken at the centre of its bounds. An instanced renderer
    // is thus sorted as one thing against the others, and its copies keep the order of their
    // buffer. Opaque items need no depth, as the depth test settles them.
    if (item.transparent) item.depth = ViewDepth(view, item.instance.model, bounds);
    items.push_back(item);
  }
}

void GlBackend::CollectParticles(const World& world, const Camera& camera, const glm::mat4& view,
                                 const glm::quat& viewRotation, std::vector<DrawItem>& items) {
  // Particles are not culled against the frustum. Each becomes an item of its own, and since they
  // share quad, shader and missing material, neighbours in the sorted list join into one instanced
  // draw.
  for (const ParticleEffect* effect : ComponentList<ParticleEffect>::Of(world)) {
    if (effect->IsDestroyed() || !effect->IsActiveAndEnabled() || effect->Particles().empty()) continue;
    if (!OnLayer(camera, *effect->GetNode())) continue;
    const GpuMesh& quad = StaticMesh(*quad_);
    for (const Particle& particle : effect->Particles()) {
      DrawItem item;
      item.shader = ShaderKind::Unlit;
      item.mesh = &quad;
      // A square that faces the viewer, turned about the view axis.
      glm::quat facing =
          viewRotation * glm::angleAxis(glm::radians(particle.rotation), glm::vec3(0.0f, 0.0f, 1.0f));
      item.instance.model = glm::translate(glm::mat4(1.0f), particle.position) * glm::mat4_cast(facing) *
                            glm::scale(glm::mat4(1.0f), glm::vec3(particle.size));
      item.instance.tint = ToVec4(particle.color);
      item.transparent = particle.color.a < 0.999f;
      if (item.transparent) item.depth = (view * glm::vec4(particle.position, 1.0f)).z;
      items.push_back(item);
    }
  }
}

// --- drawing -----------------------------------------------------------------------------------------------

size_t GlBackend::PrepareBatches(std::vector<DrawItem>& items, std::vector<Batch>& batches) {
  batches.clear();
  instances_.clear();
  if (items.empty()) return 0;
  // Opaque things grouped by what they draw with, instanced renderers first (so that a kept picture can hold
  // them), then transparent ones far to near.
  auto firstTransparent = std::stable_partition(items.begin(), items.end(),
                                                [](const DrawItem& item) { return !item.transparent; });
  std::stable_sort(items.begin(), firstTransparent, [](const DrawItem& a, const DrawItem& b) {
    // False sorts before true, so items with a buffer of their own lead. The key holds pointers,
    // whose order means nothing in itself; it only has to bring equal items together.
    return std::make_pair(a.ownBuffer == 0, a.Key()) < std::make_pair(b.ownBuffer == 0, b.Key());
  });
  std::stable_sort(firstTransparent, items.end(),
                   [](const DrawItem& a, const DrawItem& b) { return a.depth > b.depth; });
  const size_t opaqueItems = static_cast<size_t>(firstTransparent - items.begin());

  instances_.reserve(items.size());
  size_t opaqueBatches = 0;
  for (size_t i = 0; i < items.size(); ++i) {
    if (items[i].ownBuffer) {
      batches.push_back({i, 0, items[i].ownCount, items[i].ownBuffer});
    } else {
      // For transparent items only neighbours may join, which keeps the back-to-front order.
      // Comparing the opaque halves matters because transparency is not part of the key: two
      // polylines with one material can differ only in their colour's alpha. Three items with keys
      // A, A, B give the batches (item 0, first 0, count 2) and (item 2, first 2, count 1).
      bool joins = options_.instancing && !batches.empty() &&
                   (i < opaqueItems) == (batches.back().item < opaqueItems) &&
                   items[batches.back().item].SameBatch(items[i]);
      if (!joins) batches.push_back({i, instances_.size(), 0});
      instances_.push_back(items[i].instance);
      ++batches.back().count;
    }
    // The number of batches after the last opaque item, so it stays 0 when everything is
    // transparent.
    if (i < opaqueItems) opaqueBatches = batches.size();
  }
  size_t bytes = instances_.size() * sizeof(InstanceData);
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  if (bytes > instanceCapacity_) {
    // Grows to at least twice the old room, so a slowly growing scene does not allocate anew each
    // frame. The buffer does not shrink.
    instanceCapacity_ = std::max(bytes, instanceCapacity_ * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr, GL_STREAM_DRAW);
  }
  if (bytes > 0) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances_.data());
  return opaqueBatches;
}

// Draws batches `from` up to but not including `to` into whatever framebuffer is bound. `skip`
// leaves out that many leading copies of the first batch alone: with skip 500 and a batch of 520,
// only the last 20 are drawn. That is how a kept picture gains new copies without redrawing the
// old ones.
void GlBackend::DrawBatches(const std::vector<DrawItem>& items, const std::vector<Batch>& batches,
                            size_t opaqueCount, const glm::mat4& view, const glm::mat4& projection,
                            bool orthographic, size_t from, size_t to, size_t skip) {
  if (from >= to) return;
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_CULL_FACE);
  glFrontFace(GL_CW);  // the engine's triangles run clockwise seen from the front
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glDisable(GL_SCISSOR_TEST);

  const ShaderProgram* current = nullptr;
  bool blending = false;
  glm::mat4 viewProjection = projection * view;
  for (size_t b = from; b < to; ++b) {
    const Batch& batch = batches[b];
    const size_t leftOut = b == from ? std::min(skip, batch.count) : 0;
    if (batch.count == leftOut) continue;
    const DrawItem& item = items[batch.item];
    // Opaque batches come first, so blending is switched on once and stays on. Transparent things
    // still test depth but no longer write it; otherwise a near one would cut out others drawn
    // after it.
    if (b >= opaqueCount && !blending) {
      blending = true;
      glEnable(GL_BLEND);
      // Alpha has factors of its own so that an opaque picture stays opaque. Alpha 0.5 over 1
      // gives 0.5 + 1 × 0.5 = 1; with the colour's factors it would be 0.25 + 0.5 = 0.75, and the
      // target would turn see-through there.
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      glDepthMask(GL_FALSE);
    }
    const ShaderProgram& program = Program(item.shader);
    if (current != &program) {
      current = &program;
      program.Use();
      program.Set(uniform::kViewProjection, viewProjection);
      program.Set(uniform::kView, view);
      program.Set("u_projection", projection);
      program.Set("u_orthographic", orthographic ? 1.0f : 0.0f);
    }
    if (item.shader == ShaderKind::Polyline) program.Set("u_lineWidth", item.lineWidth);
    ApplyMaterial(program, item);
    // GLES 3.0 has no draw call that starts at a given instance, so the starting copy is passed
    // here, when the instance buffer is bound to the mesh.
    item.mesh->Bind(batch.buffer ? batch.buffer : instanceBuffer_, batch.first + leftOut);
    const size_t count = batch.count - leftOut;
    glDrawElementsInstanced(GL_TRIANGLES, item.mesh->IndexCount(), GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(count));
    ++stats_.drawCalls;
    stats_.instances += static_cast<int>(count);
    stats_.triangles += static_cast<int64_t>(item.mesh->IndexCount() / 3) * static_cast<int64_t>(count);
  }
  glBindVertexArray(0);
  // Put back because later clears obey the depth mask.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

// --- kept pictures -----------------------------------------------------------------------------------------

namespace {

// Appends the raw bytes of a value, so T must be a plain value without pointers to content that
// matters. States are compared byte by byte: 0.0 and -0.0 count as different, which costs a redraw
// but does not show a stale picture.
template <class T>
void Put(std::vector<uint8_t>& out, const T& value) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(&value);
  out.insert(out.end(), bytes, bytes + sizeof(T));
}

}  // namespace

// Writes down everything that decides how a batch looks, so that equal bytes mean an equal
// picture. False means the look cannot be known from here, and `out` is then half filled and must
// not be compared. Whatever ApplyMaterial or DrawBatches newly takes from an item has to be added
// here too, or kept pictures go stale.
bool GlBackend::AppendBatchState(const std::vector<DrawItem>& items, const Batch& batch, bool withCount,
                                 std::vector<uint8_t>& out) {
  const DrawItem& item = items[batch.item];
  Put(out, item.shader);
  Put(out, reinterpret_cast<uintptr_t>(item.mesh));
  // The pointer says which GPU copy is drawn; the upload count moves when its content is replaced
  // behind the same pointer.
  Put(out, item.mesh->Uploads());
  Put(out, item.lineWidth);
  Put(out, item.transparent);
  Put(out, item.overrideTransform);
  Put(out, item.mainTransform);
  Put(out, batch.buffer);
  if (batch.buffer) {
    // For a renderer's own buffer the generation stands in for the copies themselves, which avoids
    // comparing thousands of them. The count is optional so that a set that has only grown still
    // gives the same bytes.
    Put(out, item.ownGeneration);
    if (withCount) Put(out, batch.count);
  } else {
    Put(out, batch.count);
    const auto* copies = reinterpret_cast<const uint8_t*>(instances_.data() + batch.first);
    out.insert(out.end(), copies, copies + batch.count * sizeof(InstanceData));
  }
  // What the material gives the program, as ApplyMaterial reads it.
  const Material* material = item.material;
  auto texture = [&](const Texture* t) {
    // A render target's pixels change on the GPU without its version moving.
    if (t && dynamic_cast<const RenderTarget*>(t)) return false;
    Put(out, t ? t->GpuId() : uint64_t{0});
    Put(out, t ? t->Version() : uint64_t{0});
    Put(out, t ? t->filterMode : FilterMode::Bilinear);
    Put(out, t ? t->wrapMode : WrapMode::Repeat);
    return true;
  };
  for (const ShaderProgram::Uniform& u : Program(item.shader).Uniforms()) {
    if (u.name.empty() || u.name[0] != '_') continue;
    if (u.type == GL_FLOAT) {
      Put(out, material ? material->GetFloat(u.name) : 0.0f);
    } else if (u.type == GL_FLOAT_VEC4) {
      Put(out, material ? material->GetColor(u.name) : Color::White());
      if (material && u.name == property::kMainTexTransform) {
        Put(out, glm::vec4(material->mainTextureScale, material->mainTextureOffset));
      }
    } else if (u.type == GL_SAMPLER_2D) {
      const Texture* t = item.mainTexture && u.name == property::kMainTex ? item.mainTexture
                         : material                                       ? material->GetTexture(u.name).get()
                                                                          : nullptr;
      if (!texture(t)) return false;
    }
  }
  return true;
}

// Tries to reuse an earlier picture, in three ways: leave a target alone when nothing changed,
// draw only newly added copies, or copy a kept picture of the leading instanced renderers and draw
// the rest over it. True means the destination is finished; false means nothing was drawn into it
// and RenderCamera must draw it all.
bool GlBackend::DrawKept(const Camera& camera, GLuint destination, glm::ivec2 viewport,
                         const std::vector<DrawItem>& items, const std::vector<Batch>& batches,
                         size_t opaqueCount, const glm::mat4& view, const glm::mat4& projection,
                         bool orthographic) {
  const RenderTarget* target = camera.targetTexture.get();
  // The screen's picture, whose samples the kept part has; GLES 3 blits into no multisampled framebuffer, so
  // such a screen's kept part is copied as an image, where the device can.
  ScreenBuffer* picture = target ? nullptr : Split() ? &world_ : &screen_;
  const int samples = picture ? picture->Samples() : 0;
  if (samples > 0 && !copyImage_) return false;
  const uint64_t id = camera.Id().Packed();
  // The picture's leading instanced renderers, which the kept part holds.
  size_t prefix = 0;
  while (prefix < opaqueCount && batches[prefix].buffer) ++prefix;

  std::vector<uint8_t> cameraState;
  // Any difference in these values makes old pixels useless, as they were drawn from another view,
  // at another size, over another background or into another framebuffer.
  Put(cameraState, destination);
  Put(cameraState, viewport);
  Put(cameraState, target ? target->Version() : uint64_t{0});
  Put(cameraState, view);
  Put(cameraState, projection);
  Put(cameraState, orthographic);
  Put(cameraState, camera.backgroundColor);
  std::vector<uint8_t> whole;
  // The whole picture can be kept only in a render target. The screen's buffer is cleared by each
  // BeginFrame, so there a camera can save at most its prefix.
  bool wholeKnown = target != nullptr;
  for (size_t b = 0; wholeKnown && b < batches.size(); ++b) {
    wholeKnown = AppendBatchState(items, batches[b], true, whole);
  }
  std::vector<uint8_t> prefixState;
  bool prefixKnown = prefix > 0;
  for (size_t b = 0; prefixKnown && b < prefix; ++b) {
    // The last prefix batch leaves out its count, because that one may grow and still be
    // continued. The earlier ones include theirs: new copies in the middle would be drawn out of
    // order, so they force the kept part to be drawn again.
    prefixKnown = AppendBatchState(items, batches[b], b + 1 < prefix, prefixState);
  }
  if (!wholeKnown && !prefixKnown) return false;

  KeptPicture& kept = kept_[id];
  // Marks the entry as in use even when nothing is redrawn, or EndFrame would drop the picture of
  // a camera whose view stands still.
  kept.lastFrame = frames_;
  auto drawn = target ? targetDrawnBy_.find(target->GpuId()) : targetDrawnBy_.end();
  // Someone else may have drawn into the target since: another camera puts its own id here, and a
  // copy onto the target removes the entry.
  const bool untouched = target && drawn != targetDrawnBy_.end() && drawn->second == id;
  const bool sameView = kept.camera == cameraState;
  // Call it only after all comparisons and after the drawing: it moves the new states into the
  // entry, which leaves cameraState, prefixState and whole empty, and it claims the target for
  // this camera.
  auto remember = [&] {
    kept.camera = std::move(cameraState);
    kept.prefix = std::move(prefixState);
    kept.prefixBatches = prefixKnown ? prefix : 0;
    kept.lastCount = prefixKnown ? batches[prefix - 1].count : 0;
    if (wholeKnown) {
      kept.whole = std::move(whole);
    } else {
      kept.whole.clear();
    }
    if (target) targetDrawnBy_[target->GpuId()] = id;
  };

  // A target that holds what its camera would draw again.
  if (wholeKnown && untouched && sameView && kept.whole == whole) {
    ++stats_.keptCameras;
    return true;
  }
  // True when the kept copies are still right and at most some were added at the end of the last
  // prefix batch. Going from 500 to 520 draws 20 more; with equal counts DrawBatches skips the
  // batch and draws nothing.
  const bool grows = prefixKnown && sameView && kept.prefixBatches == prefix && kept.prefix == prefixState &&
                     kept.lastCount <= batches[prefix - 1].count;
  // The target itself keeps the picture when the instanced renderers are all it draws (or nothing is kept).
  if (target && (!prefixKnown || prefix == batches.size())) {
    glBindFramebuffer(GL_FRAMEBUFFER, destination);
    glViewport(0, 0, viewport.x, viewport.y);
    if (grows && untouched) {
      DrawBatches(items, batches, opaqueCount, view, projection, orthographic, prefix - 1, prefix,
                  kept.lastCount);
      ++stats_.keptCameras;
    } else {
      kept.buffer.reset();
      ClearToBackground(camera);
      DrawBatches(items, batches, opaqueCount, view, projection, orthographic, 0, batches.size(), 0);
    }
    remember();
    return true;
  }
  // The kept part in a framebuffer of its own, copied into the destination, and the rest drawn over it. The
  // kept part is known here: a target without one was drawn above, and a screen never knows its whole picture.
  // When the caller is told false it lets the kept picture go.
  const bool fresh = !kept.buffer;
  if (!kept.buffer) kept.buffer = std::make_unique<KeptFramebuffer>();
  // Zero asks for no depth buffer, as in a target made without one. The formats have to agree
  // because depth is copied along with colour, and the remaining batches are tested against it.
  const GLenum depthFormat = target ? (target->DepthBits() > 0 ? DepthFormat(target->DepthBits()) : 0)
                                    : GLenum{GL_DEPTH_COMPONENT24};
  bool remade = false;
  // Fit reports through `remade` that the framebuffer's images were made anew. Their old content
  // is then gone, so the prefix has to be drawn from the start even if its state still matches.
  if (!kept.buffer->Fit(viewport, depthFormat, samples, remade)) return false;
  glBindFramebuffer(GL_FRAMEBUFFER, kept.buffer->Framebuffer());
  glViewport(0, 0, viewport.x, viewport.y);
  if (grows && !fresh && !remade) {
    DrawBatches(items, batches, opaqueCount, view, projection, orthographic, prefix - 1, prefix,
                kept.lastCount);
    ++stats_.keptCameras;
  } else {
    // The background goes into the kept framebuffer, so the copy brings it along and the
    // destination needs no clear of its own.
    ClearToBackground(camera);
    DrawBatches(items, batches, opaqueCount, view, projection, orthographic, 0, prefix, 0);
  }
  if (samples > 0) {
    kept.buffer->CopySamplesTo(copyImage_, destination, picture->DrawColor(), picture->DrawDepth());
  } else {
    kept.buffer->CopyTo(destination);
  }
  glViewport(0, 0, viewport.x, viewport.y);
  // Continues at the first batch that is not in the kept part. The copied depth makes these
  // batches hide behind the instanced ones as if all had been drawn together.
  DrawBatches(items, batches, opaqueCount, view, projection, orthographic, prefix, batches.size(), 0);
  remember();
  return true;
}

// --- materials ---------------------------------------------------------------------------------------------

void GlBackend::ApplyMaterial(const ShaderProgram& program, const DrawItem& item) {
  const Material* material = item.material;
  for (const ShaderProgram::Uniform& u : program.Uniforms()) {
    if (u.name.empty() || u.name[0] != '_') continue;
    switch (u.type) {
      case GL_FLOAT:
        glUniform1f(u.location, material ? material->GetFloat(u.name) : 0.0f);
        break;
      case GL_FLOAT_VEC4: {
        glm::vec4 value(1.0f);
        // This one is not stored among the material's colours. A sprite's own rectangle goes
        // before the material's scale and offset; with neither, the texture is used whole, scale 1
        // and offset 0.
        if (u.name == property::kMainTexTransform) {
          value = item.overrideTransform ? item.mainTransform
                  : material             ? glm::vec4(material->mainTextureScale, material->mainTextureOffset)
                                         : glm::vec4(1.0f, 1.0f, 0.0f, 0.0f);
        } else if (material) {
          value = ToVec4(material->GetColor(u.name));
        }
        glUniform4f(u.location, value.x, value.y, value.z, value.w);
        break;
      }
      case GL_SAMPLER_2D: {
        const Texture* texture = nullptr;
        if (item.mainTexture && u.name == property::kMainTex) {
          texture = item.mainTexture;
        } else if (material) {
          texture = material->GetTexture(u.name).get();
        }
        // Sampled() may bind the texture to set it up: on this unit, not on another sampler's.
        glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + u.textureUnit));
        glBindTexture(GL_TEXTURE_2D, texture ? textures_.Sampled(*texture) : textures_.White());
        break;
      }
      default:
        break;
    }
  }
  // Leaves unit 0 active, so that later code binding a texture does not disturb another sampler's
  // unit.
  glActiveTexture(GL_TEXTURE0);
}

// --- GPU copies of meshes ----------------------------------------------------------------------------------

GpuMesh& GlBackend::StaticMesh(const Mesh& mesh) {
  MeshEntry& entry = meshes_[mesh.GpuId()];
  if (!entry.gpu) entry.gpu = std::make_unique<GpuMesh>(mesh.Name().empty() ? "mesh" : mesh.Name());
  if (entry.gpu->Uploads() == 0 || entry.version != mesh.Version()) {
    entry.gpu->Upload({mesh.positions, mesh.normals, mesh.uvs, mesh.colors, mesh.secondaryUvs, mesh.indices});
    entry.version = mesh.Version();
  }
  return *entry.gpu;
}

GpuMesh& GlBackend::SkinnedMesh(const SkinnedMeshRenderer& renderer) {
  MeshEntry& entry = perRenderer_[renderer.Id().Packed()];
  if (!entry.gpu) entry.gpu = std::make_unique<GpuMesh>(renderer.GetNode()->Name());
  // DeformVersion moves on only when a weight or the mesh changed: then, and only then, upload again.
  uint64_t version = renderer.DeformVersion();
  if (entry.gpu->Uploads() == 0 || entry.version != version) {
    const Mesh& mesh = *renderer.mesh;
    const std::vector<glm::vec3>& positions = renderer.BlendedPositions();
    entry.gpu->Upload(
        {positions, renderer.BlendedNormals(), mesh.uvs, mesh.colors, mesh.secondaryUvs, mesh.indices});
    entry.version = version;
    // Starts from the first point rather than from an empty box, which would pull the origin into
    // the bounds of a mesh lying away from it. The mesh's own bounds will not do, as blending can
    // move points outside them.
    entry.bounds = positions.empty() ? Bounds{} : Bounds{positions.front(), positions.front()};
    for (glm::vec3 p : positions) {
      entry.bounds.min = glm::min(entry.bounds.min, p);
      entry.bounds.max = glm::max(entry.bounds.max, p);
    }
  }
  return *entry.gpu;
}

GpuMesh& GlBackend::PolylineMesh(const PolylineRenderer& renderer) {
  MeshEntry& entry = perRenderer_[renderer.Id().Packed()];
  if (!entry.gpu) entry.gpu = std::make_unique<GpuMesh>(renderer.GetNode()->Name());
  if (entry.gpu->Uploads() == 0 || entry.version != renderer.PointsVersion()) {
    PolylineStrip strip = BuildPolylineStrip(renderer.Points());
    // The strip's directions travel in the slot that other meshes use for normals; the empty lists
    // are the colours and second uvs a line does not have.
    entry.gpu->Upload({strip.positions, strip.directions, strip.uvs, {}, {}, strip.indices});
    entry.version = renderer.PointsVersion();
    entry.bounds = strip.bounds;
  }
  return *entry.gpu;
}

// Keeps one buffer for each renderer and sends just the copies added since the last call. This
// relies on copies being appended while the generation stands still; a new generation or a shorter
// list starts again from copy 0.
GLuint GlBackend::OwnInstances(const InstancedMeshRenderer& renderer) {
  InstanceEntry& entry = ownInstances_[renderer.Id().Packed()];
  if (!entry.buffer) {
    glGenBuffers(1, &entry.buffer);
    NameObject(kLabelBuffer, entry.buffer, renderer.GetNode()->Name());
  }
  std::span<const InstancedMeshRenderer::Instance> copies = renderer.Instances();
  if (entry.generation != renderer.Generation() || copies.size() < entry.uploaded) {
    entry.generation = renderer.Generation();
    entry.uploaded = 0;
  }
  if (copies.size() == entry.uploaded) return entry.buffer;
  glBindBuffer(GL_ARRAY_BUFFER, entry.buffer);
  if (copies.size() > entry.capacity) {
    // Room doubles, so a renderer that keeps growing is copied over again only now and then.
    entry.capacity = std::max({copies.size() * 2, entry.capacity * 2, size_t{256}});
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(entry.capacity * sizeof(InstanceData)), nullptr,
                 GL_DYNAMIC_DRAW);
    entry.uploaded = 0;
  }
  std::vector<InstanceData> fresh;
  fresh.reserve(copies.size() - entry.uploaded);
  for (size_t i = entry.uploaded; i < copies.size(); ++i) {
    fresh.push_back({copies[i].pose, ToVec4(copies[i].color)});
  }
  glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(entry.uploaded * sizeof(InstanceData)),
                  static_cast<GLsizeiptr>(fresh.size() * sizeof(InstanceData)), fresh.data());
  instanceUploads_ += fresh.size();
  entry.uploaded = copies.size();
  SNIP_GL_CHECK("uploading an instanced renderer's copies");
  return entry.buffer;
}

// Runs at the start of a frame, before any draw items point at the copies being freed. Ids of
// released textures are in the list as well, so one not found among the meshes is simply passed
// over.
void GlBackend::DropFreedCopies() {
  textures_.Collect();
  for (uint64_t id : releasedMeshIds_) {
    auto it = meshes_.find(id);
    if (it == meshes_.end()) continue;
    freedMeshUploads_ += it->second.gpu->Uploads();
    meshes_.erase(it);
  }
  releasedMeshIds_.clear();
  for (auto it = ownInstances_.begin(); it != ownInstances_.end();) {
    // The packed id includes the slot's generation, so a new object in the same slot is not
    // mistaken for the old renderer.
    if (Object::Find(ObjectId::FromPacked(it->first))) {
      ++it;
    } else {
      glDeleteBuffers(1, &it->second.buffer);
      it = ownInstances_.erase(it);
    }
  }
  // Renderers tell no one when they go; their slot's generation does.
  for (auto it = perRenderer_.begin(); it != perRenderer_.end();) {
    if (Object::Find(ObjectId::FromPacked(it->first))) {
      ++it;
    } else {
      freedMeshUploads_ += it->second.gpu->Uploads();
      it = perRenderer_.erase(it);
    }
  }
}

// --- read-backs and copies ---------------------------------------------------------------------------------

bool GlBackend::MakeScreen(glm::ivec2 size, std::string& error) {
  const glm::ivec2 most = ScreenBuffer::MaxSize();
  const std::string asked = std::to_string(size.x) + "x" + std::to_string(size.y);
  const std::string limit = std::to_string(most.x) + "x" + std::to_string(most.y);
  if (size.x > most.x || size.y > most.y) {
    error = "a screen of " + asked + " is larger than this GPU device makes (at most " + limit + ")";
    return false;
  }
  if (!screen_.Resize(size)) {
    error = "this GPU device cannot make a screen of " + asked + " (out of its memory; its largest side is " +
            std::to_string(std::min(most.x, most.y)) + ")";
    return false;
  }
  return true;
}

Texture GlBackend::ReadScreen() {
  GLuint screen = ScreenForReading();
  // A screen that could not be made has nothing to read, so the result is an empty 0 x 0 texture.
  // A straight frame does not use screen_, so its state is not asked there.
  glm::ivec2 size = straight_ || screen_.Complete() ? ScreenSize() : glm::ivec2(0);
  Texture texture(size.x, size.y, TextureFormat::RGBA32, /*mipChain=*/false);
  if (size.x == 0 || size.y == 0) return texture;
  glBindFramebuffer(GL_FRAMEBUFFER, screen);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, texture.MutableBytes().data());
  SNIP_GL_CHECK("reading the screen back");
  // A picture of the screen is opaque, whatever alpha the drawing left behind.
  std::span<uint8_t> bytes = texture.MutableBytes();
  for (size_t i = 3; i < bytes.size(); i += 4) bytes[i] = 255;
  return texture;
}

// Copies the part of `rect` that lies inside both images and leaves the rest of the destination as
// it was. With rect (-10, 0, 100, 50) and a destination 64 wide at destX 0, left is 0 and right is
// min(90, source width, 54) = 54 for a wide source; these 54 columns land at 0 - (-10) + 0 = 10 up
// to 63.
void GlBackend::ReadPixels(const RenderTarget* source, glm::ivec4 rect, Texture& destination, int destX,
                           int destY) {
  GLuint framebuffer = source ? textures_.Framebuffer(*source) : ScreenForReading();
  glm::ivec2 sourceSize = source ? glm::ivec2(source->Width(), source->Height()) : ScreenSize();
  // The part of the rectangle inside both images.
  int left = std::max({rect.x, 0, rect.x - destX});
  int bottom = std::max({rect.y, 0, rect.y - destY});
  int right = std::min({rect.x + rect.z, sourceSize.x, rect.x + destination.Width() - destX});
  int top = std::min({rect.y + rect.w, sourceSize.y, rect.y + destination.Height() - destY});
  bool whole = left == rect.x && bottom == rect.y && right == rect.x + rect.z && top == rect.y + rect.w;
  if (!whole) {
    Log::Warning("ReadPixels: the rectangle (" + std::to_string(rect.x) + ", " + std::to_string(rect.y) +
                 ", " + std::to_string(rect.z) + ", " + std::to_string(rect.w) + ") of the " +
                 std::to_string(sourceSize.x) + " × " + std::to_string(sourceSize.y) + " " +
                 (source ? "render target \"" + source->Name() + "\"" : std::string("screen")) +
                 ", copied to (" + std::to_string(destX) + ", " + std::to_string(destY) + ") of the " +
                 std::to_string(destination.Width()) + " × " + std::to_string(destination.Height()) +
                 " texture \"" + destination.Name() +
                 "\", reaches outside one of them; only the part inside both was copied");
  }
  if (right <= left || top <= bottom || !framebuffer) return;
  int width = right - left;
  int height = top - bottom;
  // Read into a buffer of its own first, because the rows of the part read are usually shorter
  // than the destination's and have to be placed one at a time.
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(left, bottom, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  SNIP_GL_CHECK("reading pixels back");
  std::span<uint8_t> to = destination.MutableBytes();
  for (int row = 0; row < height; ++row) {
    size_t toAt =
        (static_cast<size_t>(bottom - rect.y + destY + row) * static_cast<size_t>(destination.Width()) +
         static_cast<size_t>(left - rect.x + destX)) *
        4;
    // Both sides count four bytes to a texel, so the destination must be in a format of that size.
    // Rows are copied in GL's order, bottom row first.
    std::memcpy(&to[toAt], &pixels[static_cast<size_t>(row) * static_cast<size_t>(width) * 4],
                static_cast<size_t>(width) * 4);
  }
}

void GlBackend::Blit(const Texture& source, RenderTarget& target) {
  DrawCopy(source, target, /*atCorners=*/false);
}

bool GlBackend::BlitAtCorners(const Texture& source, RenderTarget& target) {
  DrawCopy(source, target, /*atCorners=*/true);
  return true;
}

void GlBackend::DrawCopy(const Texture& source, RenderTarget& target, bool atCorners) {
  GLuint framebuffer = textures_.Framebuffer(target);
  if (!framebuffer) return;
  // The target no longer shows its camera's picture, so DrawKept must not take it for untouched.
  targetDrawnBy_.erase(target.GpuId());
  glm::ivec2 size(target.Width(), target.Height());
  // A texture cannot be read while it is drawn into: a target copied onto itself reads from a snapshot.
  std::optional<Texture> snapshot;
  const Texture* from = &source;
  if (&source == &target) {
    snapshot.emplace(target.Width(), target.Height(), TextureFormat::RGBA32, false);
    ReadPixels(&target, {0, 0, size.x, size.y}, *snapshot, 0, 0);
    // Of the source's settings the wrap mode is carried over, since it takes part in choosing the
    // copy mode below. The snapshot is declared outside this block because the draw still reads
    // from it.
    snapshot->wrapMode = target.wrapMode;
    from = &*snapshot;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glViewport(0, 0, size.x, size.y);
  // There is nothing to sample from an empty source, so the target becomes fully transparent
  // black.
  if (from->Width() == 0 || from->Height() == 0) {
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    return;
  }
  const ShaderProgram& program = Program(ShaderKind::Copy);
  program.Use();
  // Corner samples are bilinear and wrap round, whatever the target's filter and the source's wrap mode.
  int mode = atCorners                                ? 1
             : target.filterMode == FilterMode::Point ? 0
             : from->wrapMode == WrapMode::Repeat     ? 1
                                                      : 2;
  program.Set(uniform::kMode, mode);
  program.Set(uniform::kAtCorners, atCorners ? 1 : 0);
  program.Set(uniform::kScreenSize, glm::vec2(size));
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, textures_.Sampled(*from));
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(copyVertexArray_);
  glDrawArrays(GL_TRIANGLES, 0, 6);
  ++stats_.drawCalls;
  ++stats_.copies;
  stats_.triangles += 2;
  glBindVertexArray(0);
  SNIP_GL_CHECK("copying a texture onto a render target");
}

}  // namespace engine::gl
