/*
 * Hands an image's own and inherited fields to a visitor by name.
 */
#include "engine/ui/image.h"

namespace engine {

void Image::Reflect(Visitor& v) {
  v("sprite", sprite);
  v("color", color);
  v("fillAmount", fillAmount);
  v("fillMethod", fillMethod);
  v("raycastTarget", raycastTarget);
}

}  // namespace engine
