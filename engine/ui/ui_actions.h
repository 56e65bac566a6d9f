// UI actions: the named void() operations of component types that buttons in scene files may call.
//
//   UiActions::Register<UIManager>("NextStep", &UIManager::NextStep);
//
// A button's scene binding {"target": "Canvas/Manager:UIManager", "method": "NextStep"} then calls NextStep
// on that component when the button is clicked. Actions are found by the target's type name and the method
// name.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"

namespace engine {

class UiActions {
 public:
  using Action = std::function<void(Component&)>;

  template <class T>
  static void Register(std::string_view method, void (T::*function)()) {
    static_assert(std::is_base_of_v<Component, T>, "UI actions are operations of component types");
    Add(T::kTypeName, method, [function](Component& target) { (static_cast<T&>(target).*function)(); });
  }

  // The action `method` of the component type named `typeName`, or null.
  static const Action* Find(std::string_view typeName, std::string_view method);
  // The methods registered for a type, sorted; for messages.
  static std::vector<std::string> MethodsOf(std::string_view typeName);

 private:
  static void Add(std::string_view typeName, std::string_view method, Action action);
};

}  // namespace engine
