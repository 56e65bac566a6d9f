// PanelGroup: one opacity for a whole panel. Every element's effective alpha is the product of the alphas of
// the enabled groups on its node and its ancestors; the renderer multiplies it into the element's colour.
// Opacity is only looks: an invisible panel is still hit (hide it with SetActive to take it out of the hit
// test).
#pragma once

#include "engine/core/component.h"

namespace engine {

class PanelGroup final : public Component {
 public:
  static constexpr std::string_view kTypeName = "PanelGroup";

  ~PanelGroup() override;
  void Reflect(Visitor& v) override { v("alpha", alpha); }

  float alpha = 1.0f;

  // The product of the alphas of the enabled groups on `node` and its ancestors (1 with none).
  static float AlphaAt(const Node& node);

 private:
  void OnCreate() override;
};

}  // namespace engine
