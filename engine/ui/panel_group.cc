/*
 * Keeps panel groups listed while they live, and works out opacity by walking up the node's
 * parents.
 */
#include "engine/ui/panel_group.h"

#include "engine/core/component_list.h"
#include "engine/core/node.h"

namespace engine {

void PanelGroup::OnCreate() {
  ComponentList<PanelGroup>::Join(*this);
}

PanelGroup::~PanelGroup() {
  ComponentList<PanelGroup>::Leave(*this);
}

float PanelGroup::AlphaAt(const Node& node) {
  float alpha = 1.0f;
  for (const Node* at = &node; at; at = at->Parent()) {
    for (const PanelGroup* group : at->GetComponents<PanelGroup>()) {
      // Nested groups at 0.5 and 0.5 give 0.25; a disabled one changes nothing.
      if (group->Enabled()) alpha *= group->alpha;
    }
  }
  return alpha;
}

}  // namespace engine
