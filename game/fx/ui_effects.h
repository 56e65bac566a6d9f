// UI and material tweens: a panel's opacity, a UI rectangle's anchored position, an image's colour or fill,
// and flashes, glows and tints on a node's mesh renderer. They follow the progress shape of the node tweens
// (a first tick at once, then one at the end of every frame, about 1 / speed seconds); FillImageMeter alone
// counts seconds instead. The material effects write the mesh renderer's own material instance, never a
// material shared with other renderers.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/color.h"
#include "engine/core/node.h"
#include "engine/core/object.h"
#include "engine/math/value_curve.h"
#include "engine/tasks/task.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/panel_group.h"
#include "engine/ui/ui_rect.h"
#include "game/fx/tween_ends.h"

namespace game::ExtensionMethod {

using engine::Color;
using engine::Image;
using engine::Label;
using engine::Node;
using engine::PanelGroup;
using engine::Ref;
using engine::Task;
using engine::UiRect;
using engine::ValueCurve;

// Activates the group, sets its opacity to curve(progress) every tick, and leaves it active only if
// `visible` says shown.
Task OpenCanvasGroup(Ref<PanelGroup> canvasGroup, float speed, Ends visible, ValueCurve curve);
// Moves the anchored position to (final.x, final.y) along the curve (confined to [0, 1]); ends exactly there.
Task MoveAnchorPos(Ref<UiRect> obj, glm::vec3 final, float speed, Ends isActive, ValueCurve moveCurve);
// Fades the image's alpha from init to final without activating it; then sets its active flag as isActive says.
Task FadeOutScreen(Ref<Image> img, float init, float final, float speed, Ends isActive);
// Fills the image from init to final in allowedTime seconds, one step per frame, with a percentage label
// (rounded half to even) that is hidden when the meter ends full. With allowedTime 0 it never advances nor
// ends.
Task FillImageMeter(Ref<Image> img, float init, float final, float allowedTime, Ref<Label> txt);
// "_Flash" up to maxFlash at half time and back.
Task BlinKFlash(Ref<Node> obj, float speed, float maxFlash);
// "_Flash" ramped up to maxFlash, then reset to 0.
Task BlinkFlashModu(Ref<Node> obj, float speed, float maxFlash);
// "_Emission" lifted by up to inc from its value at the start, and back.
Task BlinkEmission(Ref<Node> obj, float inc, float speed);
// "_Color" from startCol towards white and back.
Task BlinkTint(Ref<Node> obj, Color startCol, float speed);
// "_Color" from startCol towards `toward` and back, ending on startCol.
Task BlinkToward(Ref<Node> obj, Color startCol, Color toward, float speed);

}  // namespace game::ExtensionMethod
