/*
 * Turns a click into calls on components chosen in the scene and on functions added at run time.
 * Creating the button joins it to its component list and logs the bindings that resolve to
 * nothing; destroying it takes it off again. Click looks each target and action up afresh, so the
 * check at creation only informs and decides nothing about later clicks.
 */
#include "engine/ui/button.h"

#include "engine/core/component_list.h"
#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/ui/ui_actions.h"

namespace engine {

void Button::Reflect(Visitor& v) {
  v("interactable", interactable);
  v("onClick", onClick);
}

void Button::OnCreate() {
  ComponentList<Button>::Join(*this);
  ReportUnknownBindings();
}

Button::~Button() {
  ComponentList<Button>::Leave(*this);
}

void Button::ReportUnknownBindings() const {
  for (size_t i = 0; i < onClick.size(); ++i) {
    const ClickBinding& binding = onClick[i];
    Component* target = binding.target.Get();
    if (target && UiActions::Find(target->TypeName(), binding.method)) continue;
    // The index counts from 0, so the second binding is reported as onClick[1].
    std::string message =
        "button \"" + GetWorld().PathOf(GetNode()) + "\": onClick[" + std::to_string(i) + "] ";
    if (!target) {
      message += "names no component (method \"" + binding.method + "\")";
    } else {
      message += "calls " + std::string(target->TypeName()) + "." + binding.method +
                 ", which is not a registered UI action of that type";
      std::vector<std::string> known = UiActions::MethodsOf(target->TypeName());
      if (!known.empty()) {
        message += " (it has:";
        for (const std::string& name : known) message += " " + name;
        message += ")";
      }
    }
    Log::Error(message + "; the binding is skipped");
  }
}

void Button::AddClickHandler(std::function<void()> handler) {
  // Calling an empty std::function throws, so one is dropped here and never reaches Click.
  if (handler) handlers_.push_back(std::move(handler));
}

void Button::RemoveAllClickHandlers() {
  handlers_.clear();
}

void Button::Click() {
  // Copies: a handler may clear the handlers, add new ones or destroy this very button.
  std::vector<ClickBinding> bindings = onClick;
  std::vector<std::function<void()>> handlers = handlers_;
  for (const ClickBinding& binding : bindings) {
    // Resolved just before its own call, because an earlier action may have changed what the
    // reference leads to.
    Component* target = binding.target.Get();
    if (!target) continue;
    if (const UiActions::Action* action = UiActions::Find(target->TypeName(), binding.method))
      (*action)(*target);
  }
  for (const auto& handler : handlers) handler();
}

Button* Button::NearestTo(const Node& node) {
  for (const Node* at = &node; at; at = at->Parent()) {
    for (Button* button : at->GetComponents<Button>()) {
      // An inactive or disabled button does not end the search, which goes on upwards. The
      // interactable flag is not looked at, so callers must ask IsInteractable themselves.
      if (button->IsActiveAndEnabled()) return button;
    }
  }
  return nullptr;
}

}  // namespace engine
