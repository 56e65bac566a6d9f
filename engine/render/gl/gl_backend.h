// The GL backend: draws the engine's rendering data with OpenGL ES 3.0 (the same code serves WebGL2).
//
//   auto backend = engine::gl::GlBackend::Create({}, error);
//   backend->Attach(world);   // installs it as the process's backend for the world's render phase
//   ... world.Frame(dt) ...   // each frame's render phase draws every camera, then the overlays
//   backend->Detach(world);   // before the world or the backend goes
//
// It needs a current GLES 3 context (engine/platform makes one, offscreen or in a window) for as long as it
// lives. What it draws, per camera, from the data game code sets:
//   - mesh renderers (lit or unlit by the material's shader), skinned meshes with their blend shapes applied
//     on the CPU and re-uploaded only when the blended vertices change, sprites, polylines as strips that
//     face the camera, particle effects as instanced quads;
//   - opaque things first, grouped so that every run of one mesh with one material is a single instanced
//     draw (an InstancedMeshRenderer's copies are one draw from a buffer of its own, which takes only the
//     copies added since the frame before), then transparent ones (a "Transparent" or "Fade" shader, or a colour with alpha below 1) back
//     to front;
//   - only what is active, enabled, on a layer the camera draws and inside its view: hidden things cost a
//     flag check, not a draw;
//   - into the camera's render target (then usable by materials as a texture) or into the screen, which is
//     multisampled where the device offers it. With a world scale below 1 (SetWorldScale) the cameras that
//     draw the screen draw a smaller picture instead, multisampled as the screen would be, which is stretched
//     over the whole screen before the overlays (straight into the window's framebuffer when one is set with
//     the screen's size, by a single textured quad): the UI stays at the screen's own resolution while the
//     3D world costs a fraction of its pixels;
//   - kept pictures: a render target's camera whose picture would come out as it is (the same things, poses,
//     material values and copies) draws nothing; one whose picture starts with instanced renderers that have
//     only gained copies since (the tufts) draws just the new copies into the picture it kept and whatever
//     follows them. The order of the draws is the order of a whole picture, so the pixels are the same. A
//     screen keeps its instanced part in a framebuffer of its own with the screen's samples, copied in each
//     frame; a multisampled one sample for sample by an image copy (GLES 3.2, or its copy-image extension),
//     so a device without one (WebGL2) draws a multisampled screen whole every frame.
// The UI is drawn over the screen after the cameras by an overlay of its own (engine/ui/gl/ui_renderer.h).
// Material properties reach the shaders as uniforms of the same names (gl_uniforms.h); the shader is picked
// by the material's shader name: "Unlit..." is unlit, "Garment..." lays "_SecondaryTex" over the base,
// anything else is the lit look (shader_sources.h).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/render/camera.h"
#include "engine/render/gl/camera_blend.h"
#include "engine/render/gl/gl_api.h"
#include "engine/render/gl/gl_frame_stats.h"
#include "engine/render/gl/gpu_mesh.h"
#include "engine/render/gl/gpu_textures.h"
#include "engine/render/gl/kept_framebuffer.h"
#include "engine/render/gl/overlay_layer.h"
#include "engine/render/gl/screen_buffer.h"
#include "engine/render/gl/shader_program.h"
#include "engine/render/gl/shader_sources.h"
#include "engine/render/mesh.h"
#include "engine/render/render_backend.h"

namespace engine {
class Material;
class MeshRenderer;
class SkinnedMeshRenderer;
class SpriteRenderer;
class InstancedMeshRenderer;
class PolylineRenderer;
class ParticleEffect;
}  // namespace engine

namespace engine::gl {

struct GlBackendOptions {
  // Multisampling wanted for the screen; the device's maximum caps it, 0 turns it off.
  int samples = 4;
  // Off, every copy of a mesh is its own draw call (for measuring what instancing saves).
  bool instancing = true;
  // Off, every camera draws its whole picture every frame (for comparing with kept pictures).
  bool keepPictures = true;
};

class GlBackend final : public RenderBackend, public OverlayTarget {
 public:
  // Builds the shaders on the current context; nullptr with `error` when the device cannot run them.
  static std::unique_ptr<GlBackend> Create(const GlBackendOptions& options, std::string& error);
  // The current context's device, as the driver names it ("llvmpipe (LLVM 15.0.6, 256 bits)").
  static std::string DeviceName();
  // Whether a device of that name draws on the CPU (Mesa's llvmpipe and softpipe, SwiftShader). Such a
  // device shades every sample of a multisampled screen, so multisampling doubles what a frame costs there.
  static bool IsSoftwareDevice(std::string_view deviceName);
  ~GlBackend() override;
  GlBackend(const GlBackend&) = delete;
  GlBackend& operator=(const GlBackend&) = delete;

  // Installs this backend for the process and draws the UI over `world`'s frames.
  void Attach(World& world);
  // Stops drawing `world`'s UI and gives the process its null backend back.
  void Detach(World& world);

  void BeginFrame(World& world) override;
  void RenderCamera(World& world, const Camera& camera) override;
  void EndFrame(World& world) override;
  void ReadPixels(const RenderTarget* source, glm::ivec4 rect, Texture& destination, int destX,
                  int destY) override;
  void Blit(const Texture& source, RenderTarget& target) override;
  bool BlitAtCorners(const Texture& source, RenderTarget& target) override;
  int LastFrameDrawCalls() const override { return lastStats_.drawCalls; }

  // After each frame, copy the screen into this framebuffer of this size (a window's); nullopt: keep it.
  void PresentTo(std::optional<GLuint> framebuffer, glm::ivec2 size = {0, 0});
  // Makes the screen of `size` now, before the first frame would; false with `error` naming the device's
  // limit when the device cannot make it (too large, or out of memory), so a run can refuse at once instead
  // of drawing nothing.
  bool MakeScreen(glm::ivec2 size, std::string& error);
  // The screen as drawn so far, as an opaque picture: a texture of the screen's size, bottom row first
  // (empty when the screen could not be made).
  Texture ReadScreen();
  glm::ivec2 ScreenSize() const override { return straight_ ? presentSize_ : screen_.Size(); }
  // Multisampling wanted for the screen (or the world's picture) from the next frame on (as
  // GlBackendOptions::samples).
  void SetScreenSamples(int samples) {
    options_.samples = samples;
    screen_.SetWantedSamples(samples);
    world_.SetWantedSamples(samples);
  }
  int ScreenSamples() const { return straight_ ? 0 : screen_.Samples(); }
  // Whether a multisampled screen keeps its pictures (the device copies multisampled images); otherwise it
  // draws whole every frame.
  bool KeepsMultisampledPictures() const { return copyImage_ != nullptr; }
  // The share of the screen's width and height the 3D world is drawn at, from the next frame on: 1 (the
  // default) draws it at the screen's own size, anything below (down to kMinWorldScale) into a picture of
  // its own that is stretched over the screen. Values outside [kMinWorldScale, 1] are held to it.
  void SetWorldScale(float scale);
  float WorldScale() const { return worldScale_; }
  static constexpr float kMinWorldScale = 0.1f;
  // Draws the screen at `size` instead of the world's screen size (nullopt, the default: at the world's), the
  // screen cameras' pictures fitted to it, from the next frame on. For a page that lays the UI over the world
  // on a canvas of its own (OverlayLayer): the world's canvas is drawn at a size of its own and the browser
  // stretches it, while the UI is drawn on the layer at the screen's.
  void DrawScreenAt(std::optional<glm::ivec2> size) { drawAt_ = size; }
  // The size the 3D world was last drawn at, and its multisampling.
  glm::ivec2 WorldSize() const { return Split() ? world_.Size() : screen_.Size(); }
  int WorldSamples() const { return Split() ? world_.Samples() : screen_.Samples(); }

  const GlFrameStats& LastFrameStats() const { return lastStats_; }
  // Waits until everything submitted so far is drawn (for measuring what a frame really costs).
  void WaitForGpu();
  void SetInstancing(bool instancing) { options_.instancing = instancing; }
  void SetKeepPictures(bool keep) { options_.keepPictures = keep; }
  // Vertex uploads of meshes, skinned meshes and polylines so far.
  uint64_t MeshUploads() const;
  uint64_t TextureUploads() const { return textures_.Uploads(); }
  // Copies of InstancedMeshRenderers sent to the GPU so far (each copy once, unless its renderer was cleared).
  uint64_t InstanceUploads() const { return instanceUploads_; }

  // For the UI renderer (engine/ui/gl) and other overlays.
  const ShaderProgram& Program(ShaderKind kind) const { return *programs_[static_cast<size_t>(kind)]; }
  const ShaderProgram& UiProgram() const override { return Program(ShaderKind::Ui); }
  GpuTextures& Textures() override { return textures_; }
  GlFrameStats& Stats() override { return stats_; }
  // Binds the screen to draw over, with the world's picture on it.
  bool BindScreen() override;

 private:
  struct DrawItem;
  struct Batch;
  struct Frustum;

  GlBackend(const GlBackendOptions& options, std::vector<std::unique_ptr<ShaderProgram>> programs);

  // Drawing one camera's picture.
  void CollectRenderers(const World& world, const Camera& camera, const glm::mat4& view,
                        const glm::mat4& viewProjection, std::vector<DrawItem>& items);
  // What one renderer of each kind adds to a camera's picture; false when the camera sees none of it.
  bool Visible(const Frustum& frustum, const Bounds& bounds, const glm::mat4& model, float margin = 0.0f);
  bool MeshItem(const MeshRenderer& renderer, const Frustum& frustum, DrawItem& item, Bounds& bounds);
  bool InstancedItem(const InstancedMeshRenderer& renderer, const Frustum& frustum, DrawItem& item,
                     Bounds& bounds);
  bool SkinnedItem(const SkinnedMeshRenderer& renderer, const Frustum& frustum, DrawItem& item,
                   Bounds& bounds);
  bool PolylineItem(const PolylineRenderer& renderer, const Frustum& frustum, DrawItem& item, Bounds& bounds);
  bool SpriteItem(const SpriteRenderer& renderer, const Frustum& frustum, DrawItem& item, Bounds& bounds);
  void CollectParticles(const World& world, const Camera& camera, const glm::mat4& view,
                        const glm::quat& viewRotation, std::vector<DrawItem>& items);
  // Sorts the items into the order they are drawn in, groups them into batches and sends the frame's copies
  // to the GPU; returns how many of the batches are opaque (they come first).
  size_t PrepareBatches(std::vector<DrawItem>& items, std::vector<Batch>& batches);
  // Draws batches [from, to), leaving out the first `skip` copies of batch `from`.
  void DrawBatches(const std::vector<DrawItem>& items, const std::vector<Batch>& batches, size_t opaqueCount,
                   const glm::mat4& view, const glm::mat4& projection, bool orthographic, size_t from,
                   size_t to, size_t skip);
  // Draws the camera's picture through its kept picture; false when it keeps none (the caller draws it whole).
  bool DrawKept(const Camera& camera, GLuint destination, glm::ivec2 viewport,
                const std::vector<DrawItem>& items, const std::vector<Batch>& batches, size_t opaqueCount,
                const glm::mat4& view, const glm::mat4& projection, bool orthographic);
  // Appends what a batch's pixels depend on; false when that cannot be told (it samples a render target).
  bool AppendBatchState(const std::vector<DrawItem>& items, const Batch& batch, bool withCount,
                        std::vector<uint8_t>& out);
  void ApplyMaterial(const ShaderProgram& program, const DrawItem& item);
  // A stretched copy drawn as a quad: Blit's pixel centres, or BlitAtCorners' lower-left corners.
  void DrawCopy(const Texture& source, RenderTarget& target, bool atCorners);

  // GPU copies of the rendering data.
  GpuMesh& StaticMesh(const Mesh& mesh);
  GpuMesh& SkinnedMesh(const SkinnedMeshRenderer& renderer);
  GpuMesh& PolylineMesh(const PolylineRenderer& renderer);
  // The renderer's copies on the GPU, brought up to date by uploading those added since the last call.
  GLuint OwnInstances(const InstancedMeshRenderer& renderer);
  void DropFreedCopies();

  static void OnResourceReleased(uint64_t gpuId);

  // Whether the world draws into a picture of its own this frame.
  bool Split() const { return world_.Size().x > 0; }
  // Binds where the cameras that draw the screen draw; false when there is nowhere to draw.
  bool BindWorld();
  bool BindScreenTarget();
  // Stretches the world's picture over the screen, if it has been drawn into since.
  void CoverScreenWithWorld();
  // The framebuffer holding the screen's picture, the world's on it.
  GLuint ScreenForReading();

  GlBackendOptions options_;
  std::vector<std::unique_ptr<ShaderProgram>> programs_;
  GpuTextures textures_;
  ScreenBuffer screen_;
  ScreenBuffer world_;  // empty unless the world scale is below 1
  float worldScale_ = 1.0f;
  std::optional<glm::ivec2> drawAt_;
  bool worldDrawn_ = false;  // the world's picture holds what the screen does not yet
  // The world's picture is stretched straight into the present framebuffer, which is the screen this frame
  // (a window or page of the screen's size): one pass at the screen's size instead of two.
  bool straight_ = false;
  CameraBlend cameraBlend_;

  struct MeshEntry {
    std::unique_ptr<GpuMesh> gpu;
    uint64_t version = 0;
    Bounds bounds;  // of the drawn vertices (skinned meshes, polylines)
  };
  std::unordered_map<uint64_t, MeshEntry> meshes_;       // by Mesh::GpuId
  std::unordered_map<uint64_t, MeshEntry> perRenderer_;  // skinned meshes and polylines, by ObjectId
  std::vector<uint64_t> releasedMeshIds_;
  struct InstanceEntry {
    GLuint buffer = 0;
    size_t capacity = 0;  // copies the buffer holds room for
    size_t uploaded = 0;  // copies on the GPU, the first ones of the renderer's list
    uint64_t generation = 0;
  };
  std::unordered_map<uint64_t, InstanceEntry> ownInstances_;  // instanced renderers, by ObjectId
  uint64_t instanceUploads_ = 0;                              // copies sent to the GPU so far
  uint64_t freedMeshUploads_ = 0;
  std::unique_ptr<Mesh> quad_;  // sprites and particles

  // Kept pictures, by the camera's ObjectId.
  struct KeptPicture {
    std::vector<uint8_t> camera;  // the destination, its size, the view and the background
    std::vector<uint8_t> prefix;  // the kept batches, the last one's count left out
    std::vector<uint8_t> whole;   // a target's every batch, counts included
    size_t prefixBatches = 0;
    size_t lastCount = 0;                     // copies of the last kept batch in the picture
    std::unique_ptr<KeptFramebuffer> buffer;  // the screen's kept part
    uint64_t lastFrame = 0;
  };
  std::unordered_map<uint64_t, KeptPicture> kept_;
  // The camera (ObjectId) that drew each render target (GpuId) last; a copy onto a target forgets it.
  std::unordered_map<uint64_t, uint64_t> targetDrawnBy_;
  uint64_t frames_ = 0;

  GLuint instanceBuffer_ = 0;
  size_t instanceCapacity_ = 0;
  std::vector<InstanceData> instances_;
  GLuint copyVertexArray_ = 0;
  GLuint copyVertexBuffer_ = 0;
  CopyImageFunction copyImage_ = nullptr;  // copies a multisampled kept part into the screen; nullptr: none

  std::optional<GLuint> presentFramebuffer_;
  glm::ivec2 presentSize_{0};
  GlFrameStats stats_;
  GlFrameStats lastStats_;
};

}  // namespace engine::gl
