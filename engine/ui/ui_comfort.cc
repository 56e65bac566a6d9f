/*
 * Walks every node under the world's scene and template roots, measuring button sizes and text
 * contrast as it goes. One Checker serves both walks and adds its counts and problems to a single
 * report; a flag carried down the recursion says whether a node belongs to a template, where the
 * rules are looser because the final parent is not known yet.
 */
#include "engine/ui/ui_comfort.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_rect.h"

namespace engine {
namespace {

// The message in Read spells this limit out as text, so the two must change together.
constexpr float kOpaquePanel = 0.9f;
constexpr float kTemplateReferenceWidth = 1080.0f;

// Undoes the sRGB curve on each channel before weighting them, since the weights hold for linear
// light. Alpha plays no part.
float Luminance(Color c) {
  auto linear = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
  return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
}

// Rounds to one decimal for the messages only; the checks compare the unrounded values.
std::string Number(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", static_cast<double>(value));
  return text;
}

// Holds references to the world and the report, so it must not outlive either.
class Checker {
 public:
  Checker(const World& world, UiComfortReport& report) : world_(world), report_(report) {}

  void Walk(const Node& node, bool inTemplate) {
    if (const Button* button = node.GetComponent<Button>()) Measure(*button, inTemplate);
    if (const Label* label = node.GetComponent<Label>(); label && !label->text.empty())
      Read(*label, inTemplate);
    for (size_t i = 0; i < node.ChildCount(); ++i) Walk(*node.Child(i), inTemplate);
  }

 private:
  void Measure(const Button& button, bool inTemplate) {
    const Node& node = *button.GetNode();
    const UiRect* rect = node.GetComponent<UiRect>();
    if (!rect) return;
    const Canvas* canvas = rect->GetCanvas();
    if (canvas && !canvas->IsScreenSpace()) return;
    // Off any canvas, only a template's button with equal anchors can be measured: its size is
    // then sizeDelta, whatever parent it gets. Stretched anchors would add a share of a parent
    // that is not there yet.
    if (!canvas && (!inTemplate || rect->anchorMin != rect->anchorMax)) return;
    // The rectangle's own size, scaled by the nodes between it and the canvas (a selected button's lift).
    glm::vec2 size = rect->Size();
    // Size() leaves scale out, so it is multiplied in here, from the button's own node up to the
    // first node with a Canvas, which is not included. The absolute value keeps a mirrored node's
    // size positive.
    for (const Node* at = &node; at && at->GetComponent<Canvas>() == nullptr; at = at->Parent()) {
      size *= glm::abs(glm::vec2(at->LocalScale()));
    }
    ++report_.buttonsMeasured;
    const float width = canvas ? canvas->referenceResolution.x : kTemplateReferenceWidth;
    // For a reference width of 720 this gives 48 * 720 / 360 = 96 units.
    const float least = kMinTouchTargetDp * width / kPhoneWidthDp;
    if (std::min(size.x, size.y) < least) {
      report_.problems.push_back(
          {&button, "expected a button at least " + Number(kMinTouchTargetDp) + " dp (" + Number(least) +
                        " units) on its shorter side, found " + Number(size.x) + " x " + Number(size.y)});
    }
  }

  void Read(const Label& label, bool inTemplate) {
    const Image* behind = nullptr;
    // The search starts at the label's own node and passes over images that are too transparent,
    // so a faint overlay does not hide the solid panel above it in the tree.
    for (const Node* at = label.GetNode(); at && !behind; at = at->Parent()) {
      const Image* image = at->GetComponent<Image>();
      if (image && image->color.a >= kOpaquePanel) behind = image;
    }
    if (!behind) {
      // A template's text may get its panel where it is put.
      if (!inTemplate) {
        ++report_.labelsMeasured;
        report_.problems.push_back({&label,
                                    "expected a panel behind the text (an Image with alpha 0.9 or "
                                    "more on its node or above it), found none"});
      }
      return;
    }
    ++report_.labelsMeasured;
    float contrast = ContrastRatio(label.color, behind->color);
    if (contrast < kMinTextContrast) {
      report_.problems.push_back(
          {&label, "expected text at a contrast of at least " + Number(kMinTextContrast) +
                       ":1 against the panel behind it (\"" + world_.PathOf(behind->GetNode()) +
                       "\"), found " + Number(contrast) + ":1"});
    }
  }

  const World& world_;
  UiComfortReport& report_;
};

}  // namespace

float ContrastRatio(Color a, Color b) {
  float la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

UiComfortReport CheckUiComfort(World& world) {
  UiComfortReport report;
  Checker checker(world, report);
  for (size_t i = 0; i < world.SceneRoot().ChildCount(); ++i)
    checker.Walk(*world.SceneRoot().Child(i), false);
  for (size_t i = 0; i < world.TemplateRoot().ChildCount(); ++i)
    checker.Walk(*world.TemplateRoot().Child(i), true);
  return report;
}

}  // namespace engine
