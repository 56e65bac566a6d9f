/*
 * Animates panels, UI rectangles, images and mesh materials as coroutines that keep their state in
 * the coroutine frame. Except for the meter, the tweens hand RunProgress a tick that turns
 * progress into a value; end actions follow the co_await, so they run after the last tick's wait.
 * Material effects go through MaterialTween, which looks the material up again each tick and stops
 * when it is gone. The UI tweens make no such check, so their targets must outlive them.
 */
#include "game/fx/ui_effects.h"

#include <cmath>
#include <numbers>
#include <string>

#include "engine/core/world.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "game/fx/progress_tween.h"

namespace game::ExtensionMethod {
namespace {

using engine::Saturate;

constexpr float kPi = std::numbers::pi_v<float>;
constexpr std::string_view kFlash = "_Flash";
constexpr std::string_view kEmission = "_Emission";

// The mesh renderer's own material, fetched afresh on every tick. Only the mesh renderer counts: a sprite or
// a line on the same node keeps its look. Null when the node has none (designer data is expected to give it
// one: the effect then does nothing).
engine::Material* OwnMaterialOf(const Ref<Node>& obj) {
  engine::MeshRenderer* renderer = obj ? obj->GetComponent<engine::MeshRenderer>() : nullptr;
  return renderer ? &renderer->OwnMaterial() : nullptr;
}

// Nearest integer, a half going to the even neighbour.
int RoundHalfEven(float value) {
  // A fill of 0.125 gives 12.5 and reads 12, while 0.375 gives 37.5 and reads 38.
  return static_cast<int>(std::nearbyint(value));
}

// The material effects' shape: `write(material, lerp)` on the mesh renderer's own material, fetched afresh on
// every tick; the tween stops when the node no longer has one.
template <class Write>
Task MaterialTween(Ref<Node> obj, float speed, Progress progress, Write write) {
  // Capturing by reference is sound because obj and write live in this coroutine's frame, which
  // stays suspended until RunProgress returns.
  co_await RunProgress(obj->GetWorld(), speed, progress, [&](float lerp, float) {
    engine::Material* material = OwnMaterialOf(obj);
    if (!material) return false;
    write(*material, lerp);
    return true;
  });
}

}  // namespace

Task OpenCanvasGroup(Ref<PanelGroup> canvasGroup, float speed, Ends visible, ValueCurve curve) {
  Node* node = canvasGroup->GetNode();
  node->SetActive(true);
  // Clamping makes the last tick evaluate the curve at exactly 1, so the closing opacity is the
  // curve's own end value.
  co_await RunProgress(node->GetWorld(), speed, Progress::Clamped, [&](float lerp, float) {
    canvasGroup->alpha = curve.Evaluate(lerp);
    return true;
  });
  canvasGroup->GetNode()->SetActive(visible == Ends::Shown);
}

Task MoveAnchorPos(Ref<UiRect> obj, glm::vec3 final, float speed, Ends isActive, ValueCurve moveCurve) {
  glm::vec2 initial = obj->anchoredPosition;
  glm::vec2 target(final.x, final.y);
  obj->GetNode()->SetActive(true);
  co_await RunProgress(obj->GetNode()->GetWorld(), speed, Progress::Unclamped, [&](float lerp, float) {
    // Progress may pass 1 on the last tick, so the curve can be asked beyond its end; Saturate
    // confines only its result.
    obj->anchoredPosition = Mix(initial, target, Saturate(moveCurve.Evaluate(lerp)));
    return true;
  });
  // The curve need not end at 1, so the target is written outright.
  obj->anchoredPosition = target;
  obj->GetNode()->SetActive(isActive == Ends::Shown);
}

Task FadeOutScreen(Ref<Image> img, float init, float final, float speed, Ends isActive) {
  // The colour is copied once and written back whole, so changes made elsewhere to the image's
  // colour during the fade are overwritten.
  Color col = img->color;
  co_await RunProgress(img->GetNode()->GetWorld(), speed, Progress::Unclamped, [&](float lerp, float) {
    col.a = Mix(init, final, Saturate(lerp));
    img->color = col;
    return true;
  });
  img->GetNode()->SetActive(isActive == Ends::Shown);
}

Task FillImageMeter(Ref<Image> img, float init, float final, float allowedTime, Ref<Label> txt) {
  engine::World* world = img->GetNode()->GetWorld();
  float lerp = 0.0f;
  img->fillAmount = init;
  if (txt) txt->GetNode()->SetActive(true);
  // The initial fill stands for one frame before time starts to count.
  co_await engine::NextFrame();
  while (true) {
    lerp += world->DeltaTime();
    // With allowedTime 2 and 0.5 s elapsed, a is 0.25, so a meter from 0 to 1 reads 25%. The zero
    // test avoids a division by zero.
    float a = allowedTime == 0.0f ? 0.0f : Saturate(lerp / allowedTime);
    float v = Mix(init, final, a);
    img->fillAmount = v;
    if (txt) txt->text = std::to_string(RoundHalfEven(v * 100.0f)) + "%";
    if (a >= 1.0f) {
      // The test uses the rounded percentage, so a final fill of 0.996 also hides the label.
      if (RoundHalfEven(final * 100.0f) == 100 && txt) txt->GetNode()->SetActive(false);
      img->fillAmount = final;
      co_return;
    }
    co_await engine::NextFrame();
  }
}

Task BlinKFlash(Ref<Node> obj, float speed, float maxFlash) {
  engine::Material* start = OwnMaterialOf(obj);
  if (!start) co_return;
  start->SetFloat(kFlash, 0.0f);
  co_await MaterialTween(obj, speed, Progress::Clamped, [maxFlash](engine::Material& material, float lerp) {
    material.SetFloat(kFlash, maxFlash * std::sin(kPi * lerp));
  });
}

Task BlinkFlashModu(Ref<Node> obj, float speed, float maxFlash) {
  engine::Material* start = OwnMaterialOf(obj);
  if (!start) co_return;
  start->SetFloat(kFlash, 0.0f);
  co_await MaterialTween(obj, speed, Progress::Clamped, [maxFlash](engine::Material& material, float lerp) {
    material.SetFloat(kFlash, lerp * maxFlash);
  });
  // The ramp's last tick leaves the flash at maxFlash, hence this reset; the material is fetched
  // again because the node may have lost it during the wait.
  if (engine::Material* material = OwnMaterialOf(obj)) material->SetFloat(kFlash, 0.0f);
}

Task BlinkEmission(Ref<Node> obj, float inc, float speed) {
  engine::Material* start = OwnMaterialOf(obj);
  if (!start) co_return;
  float cur = start->GetFloat(kEmission);
  co_await MaterialTween(obj, speed, Progress::Unclamped, [cur, inc](engine::Material& material, float lerp) {
    // Saturate absorbs a small overshoot: at progress 1.1 the sine is about -0.31, which becomes 0
    // and leaves the emission at cur rather than below it.
    material.SetFloat(kEmission, cur + Saturate(std::sin(kPi * lerp)) * inc);
  });
}

Task BlinkTint(Ref<Node> obj, Color startCol, float speed) {
  if (!OwnMaterialOf(obj)) co_return;
  // The material's present colour is never read; the first tick already replaces it with a mix
  // based on startCol.
  co_await MaterialTween(obj, speed, Progress::Clamped, [startCol](engine::Material& material, float lerp) {
    material.SetColor(engine::Material::kMainColor,
                      engine::Mix(startCol, Color::White(), Saturate(std::sin(kPi * lerp))));
  });
}

Task BlinkToward(Ref<Node> obj, Color startCol, Color toward, float speed) {
  if (!OwnMaterialOf(obj)) co_return;
  co_await MaterialTween(obj, speed, Progress::Clamped,
                         [startCol, toward](engine::Material& material, float lerp) {
                           material.SetColor(engine::Material::kMainColor,
                                             engine::Mix(startCol, toward, Saturate(std::sin(kPi * lerp))));
                         });
  if (engine::Material* material = OwnMaterialOf(obj))
    material->SetColor(engine::Material::kMainColor, startCol);
}

}  // namespace game::ExtensionMethod
