#include "engine/ui/ui_types.h"

#include "engine/core/type_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/horizontal_layout.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/panel_group.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/touch_stick.h"
#include "engine/ui/ui_checks.h"
#include "engine/ui/ui_rect.h"

namespace engine {

void RegisterUiTypes() {
  // The button's bindings and the layout's padding are plain records: they need no registration of their own.
  TypeRegistry& types = TypeRegistry::Global();
  types.AddComponent<Canvas>();
  types.AddComponent<UiRect>();
  types.AddComponent<Image>();
  types.AddComponent<Label>();
  types.AddComponent<Button>();
  types.AddComponent<PanelGroup>();
  types.AddComponent<ScrollView>();
  types.AddComponent<HorizontalLayout>();
  types.AddComponent<TouchStick>();
  types.AddSceneCheck("ui: places to tap lie apart", CheckTapTargetsApart);
}

}  // namespace engine
