// The components of one engine type that a world's services visit every frame (cameras, canvases,
// animators...), without walking the scene tree. A component joins in its creation hook and leaves when it is
// freed:
//
//   void Animator::OnCreate() { ComponentList<Animator>::Join(*this); }
//   Animator::~Animator() { ComponentList<Animator>::Leave(*this); }
//
// Members stay listed while inactive or destroyed-but-not-yet-freed; visitors check IsActiveAndEnabled.
#pragma once

#include <algorithm>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/node.h"
#include "engine/core/world.h"

namespace engine {

template <class T>
class ComponentList final : public WorldService {
 public:
  // In creation order.
  std::vector<T*> members;

  static void Join(T& component) {
    component.GetWorld().template Service<ComponentList>().members.push_back(&component);
  }
  static void Leave(T& component) {
    const Node* node = component.GetNode();
    World* world = node ? node->GetWorld() : nullptr;
    if (ComponentList* list = world ? world->template FindService<ComponentList>() : nullptr) {
      std::erase(list->members, &component);
    }
  }
  static const std::vector<T*>& Of(const World& world) {
    static const std::vector<T*> none;
    const ComponentList* list = world.template FindService<ComponentList>();
    return list ? list->members : none;
  }
};

}  // namespace engine
