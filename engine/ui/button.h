// Button: a tap target. A click is a press and a release over the same interactable button (UiSystem
// decides); a click runs the scene's bindings (onClick, in order), then the handlers added at run time (in
// order).
//
// Scene bindings name a component and one of its type's registered UI actions (ui_actions.h). A binding that
// names no component, or a method its type has not registered, is reported once when the button is created
// and skipped. Handlers added at run time are not copied with the button: an instantiated button starts with
// none.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"

namespace engine {

// One scene binding of a button's click.
struct ClickBinding {
  Ref<Component> target;
  std::string method;

  void Reflect(Visitor& v) {
    v("target", target);
    v("method", method);
  }
};

class Button final : public Component {
 public:
  static constexpr std::string_view kTypeName = "Button";

  ~Button() override;
  void Reflect(Visitor& v) override;

  bool interactable = true;
  std::vector<ClickBinding> onClick;

  void AddClickHandler(std::function<void()> handler);
  // Removes the handlers added at run time; the scene bindings stay.
  void RemoveAllClickHandlers();
  size_t ClickHandlerCount() const { return handlers_.size(); }

  // Whether a tap reaches it now: interactable, active in the hierarchy and enabled.
  bool IsInteractable() const { return interactable && IsActiveAndEnabled(); }
  // Runs the bindings and handlers now (UiSystem calls it on a click; tools may too).
  void Click();

  // The nearest active, enabled button on `node` or its ancestors, or null.
  static Button* NearestTo(const Node& node);

 private:
  void OnCreate() override;
  void ReportUnknownBindings() const;

  std::vector<std::function<void()>> handlers_;
};

}  // namespace engine
