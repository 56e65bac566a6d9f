/*
 * Shows what a SceneWatch has to say on top of the game's frames. The constructor loads a fixed
 * JSON scene into a private world, keeps pointers to its two boxes and their labels, and registers
 * the overlay with the game world's render system. From then on the data is pulled: each
 * DrawOverlay call reads the watch's current texts, shows or hides the boxes to match, and draws
 * the private world only if one of them is visible. The destructor takes the registration back.
 */
#include "app/gpu/notice_overlay.h"

#include <cassert>
#include <sstream>

#include "engine/core/scene_loader.h"
#include "engine/render/render_system.h"
#include "engine/ui/label.h"

namespace app {
namespace {

// The notices' own scene: a screen canvas above the game's, a toast at the top and an error panel at the
// bottom, both hidden until there is something to say.
constexpr const char* kNoticeScene = R"({"nodes": [{
  "name": "Notices",
  "components": [{"type": "Canvas", "fields": {"sortingOrder": 10000}}, {"type": "UiRect"}],
  "children": [
    {"name": "Toast", "active": false,
     "components": [
       {"type": "UiRect", "fields": {"anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "pivot": [0.5, 1],
                                     "anchoredPosition": [0, -60], "sizeDelta": [820, 130]}},
       {"type": "Image", "fields": {"color": "#2d2438eb", "raycastTarget": false}}],
     "children": [{"name": "Text", "components": [
       {"type": "UiRect", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-40, -20]}},
       {"type": "Label", "fields": {"fontSize": 48, "color": "#ffffff", "alignment": "middleCenter",
                                    "raycastTarget": false}}]}]},
    {"name": "Errors", "active": false,
     "components": [
       {"type": "UiRect", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0],
                                     "anchoredPosition": [0, 30], "sizeDelta": [-60, 760]}},
       {"type": "Image", "fields": {"color": "#5c1224f2", "raycastTarget": false}}],
     "children": [{"name": "Text", "components": [
       {"type": "UiRect", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-56, -56]}},
       {"type": "Label", "fields": {"fontSize": 30, "color": "#ffffff", "alignment": "upperLeft",
                                    "raycastTarget": false}}]}]}
  ]}]})";

std::string ErrorPanelText(const std::string& errors) {
  std::istringstream lines(errors);
  std::string text = "Not reloaded: the game plays on with the scene it had. Fix the file and save again.\n";
  std::string line;
  size_t count = 0;
  while (std::getline(lines, line)) {
    // The count runs on past the limit so the closing line can tell the rest: 9 errors give six
    // lines and "… and 3 more".
    if (++count <= NoticeOverlay::kMaxErrorsShown) text += "\n" + line;
  }
  if (count > NoticeOverlay::kMaxErrorsShown) {
    text += "\n… and " + std::to_string(count - NoticeOverlay::kMaxErrorsShown) +
            " more (snipstitch --check lists them all)";
  }
  return text;
}

}  // namespace

NoticeOverlay::NoticeOverlay(const SceneWatch& watch, engine::World& world, engine::gl::GlBackend& backend,
                             const std::filesystem::path& fontFile)
    : watch_(watch), world_(world), backend_(backend), ui_(fontFile) {
  engine::SceneLoadResult scene = engine::LoadSceneText(kNoticeScene, "(the --watch notices)");
  assert(scene.ok() && "the notices' own scene must load");
  notices_.Adopt(std::move(*scene.scene), 0, "notices");
  toast_ = notices_.Find("Notices/Toast");
  errors_ = notices_.Find("Notices/Errors");
  // The paths must match the names in kNoticeScene, since the found text nodes are used at once.
  // The four pointers refer to nodes and labels that notices_ owns.
  toastText_ = notices_.Find("Notices/Toast/Text")->GetComponent<engine::Label>();
  errorText_ = notices_.Find("Notices/Errors/Text")->GetComponent<engine::Label>();
  // Registered last, when the node pointers that DrawOverlay uses are set. The render system is
  // handed this object's address, so the destructor has to remove it.
  engine::RenderSystem::Of(world_).AddOverlay(this);
}

NoticeOverlay::~NoticeOverlay() {
  if (auto* system = world_.FindService<engine::RenderSystem>()) system->RemoveOverlay(this);
}

void NoticeOverlay::DrawOverlay(engine::World& world, engine::RenderBackend&) {
  std::string toast = watch_.Toast();
  toast_->SetActive(!toast.empty());
  toastText_->text = toast;
  errors_->SetActive(!watch_.Errors().empty());
  if (!watch_.Errors().empty()) errorText_->text = ErrorPanelText(watch_.Errors());
  // Leaves only after both boxes have been switched, so a notice that has ended is hidden before
  // the next draw.
  if (toast.empty() && watch_.Errors().empty()) return;
  // Taken from the game's world on each draw, so the notices follow a resized window.
  notices_.SetScreenSize(world.ScreenSize());
  ui_.DrawOn(notices_, backend_);
}

}  // namespace app
