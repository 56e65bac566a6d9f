/*
 * Keeps each graphic in the component list from creation to destruction, and works out its
 * rectangle, drawn colour and hit-test state afresh on each call.
 */
#include "engine/ui/ui_graphic.h"

#include "engine/core/component_list.h"
#include "engine/core/node.h"
#include "engine/ui/panel_group.h"
#include "engine/ui/ui_rect.h"

namespace engine {

void UiGraphic::OnCreate() {
  ComponentList<UiGraphic>::Join(*this);
}

UiGraphic::~UiGraphic() {
  ComponentList<UiGraphic>::Leave(*this);
}

UiRect* UiGraphic::Rect() const {
  return GetNode()->GetComponent<UiRect>();
}

float UiGraphic::EffectiveAlpha() const {
  return PanelGroup::AlphaAt(*GetNode());
}

Color UiGraphic::DrawColor() const {
  // Works on a copy, so fading a group never alters the stored colour: alpha 0.5 under a group at
  // 0.5 draws at 0.25.
  Color drawn = color;
  drawn.a *= EffectiveAlpha();
  return drawn;
}

bool UiGraphic::IsHitTestable() const {
  // RaycastAll uses Rect() without a null check, relying on the last test here.
  return raycastTarget && IsActiveAndEnabled() && Rect();
}

}  // namespace engine
