/*
 * Hands a label's text settings and inherited graphic fields to a visitor.
 */
#include "engine/ui/label.h"

namespace engine {

void Label::Reflect(Visitor& v) {
  v("text", text);
  v("fontSize", fontSize);
  v("color", color);
  v("alignment", alignment);
  v("raycastTarget", raycastTarget);
}

}  // namespace engine
