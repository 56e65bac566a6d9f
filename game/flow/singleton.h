// The game's managers and stations are reached through a static `instance`, set in their creation hook:
//
//   class GameManager : public engine::Component, public game::Singleton<GameManager> {
//     void OnCreate() override { RegisterInstance(this); ... }
//   };
//   GameManager::instance->UpdateLevel();
//
// `instance` is a checked handle, so after a scene reload tears the old object down it reads as empty until
// the new scene's creation hook sets it again.
#pragma once

#include "engine/core/object.h"

namespace game {

template <class T>
class Singleton {
 public:
  static inline engine::Ref<T> instance;

 protected:
  static void RegisterInstance(T* self) { instance = self; }
};

}  // namespace game
