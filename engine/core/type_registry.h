// The registry of component, asset and record types scene files may name. Each engine module registers its
// own (RegisterCoreTypes, RegisterRenderTypes, ...; engine/engine_types.h calls them all), the game its own;
// a type registered twice is registered once.
#pragma once

#include <concepts>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/reflect.h"

namespace engine {

class Component;
class SceneCheck;

struct ComponentType {
  std::string_view name;
  // Hooks of the same kind run by this order, lower first, then by creation order.
  int order = 0;
  std::unique_ptr<Component> (*create)() = nullptr;
  // False once a component of this type turned out not to override OnTick (its first tick reached the
  // base): the world's tick list leaves the type out from then on.
  mutable bool ticks = true;
};

namespace registry_detail {
template <class T>
concept HasOrder = requires {
  int{T::kOrder};
};
}  // namespace registry_detail

// The type description of component class T. T names itself with `static constexpr std::string_view
// kTypeName` and may set `static constexpr int kOrder` (default 0).
template <class T>
const ComponentType& ComponentTypeOf() {
  static const ComponentType type{T::kTypeName,
                                  [] {
                                    if constexpr (registry_detail::HasOrder<T>) return int{T::kOrder};
                                    return 0;
                                  }(),
                                  []() -> std::unique_ptr<Component> {
                                    if constexpr (std::is_abstract_v<T>) {
                                      return nullptr;
                                    } else {
                                      return std::make_unique<T>();
                                    }
                                  }};
  return type;
}

class TypeRegistry {
 public:
  static TypeRegistry& Global();

  template <class T>
  void AddComponent() {
    const ComponentType& type = ComponentTypeOf<T>();
    components_[std::string(type.name)] = &type;
  }
  template <class T>
  void AddAsset() {
    assets_[std::string(T::kAssetType)] = [] { return std::shared_ptr<Asset>(std::make_shared<T>()); };
  }
  template <class T>
  void AddRecord() {
    records_[std::string(T::kRecordType)] = [] { return std::unique_ptr<Record>(std::make_unique<T>()); };
  }

  // A check over the whole of a loaded scene (load_check.h), run after every component's own; registered
  // again under its name, it replaces the earlier one.
  void AddSceneCheck(std::string name, std::function<void(const SceneCheck&)> check) {
    sceneChecks_[std::move(name)] = std::move(check);
  }
  const std::map<std::string, std::function<void(const SceneCheck&)>, std::less<>>& SceneChecks() const {
    return sceneChecks_;
  }

  const ComponentType* FindComponent(std::string_view name) const;
  std::shared_ptr<Asset> CreateAsset(std::string_view type) const;
  std::unique_ptr<Record> CreateRecord(std::string_view type) const;
  bool HasRecord(std::string_view type) const { return records_.find(type) != records_.end(); }

  // Every registered name of each kind, sorted.
  std::vector<std::string> ComponentNames() const;
  std::vector<std::string> AssetNames() const;
  std::vector<std::string> RecordNames() const;

 private:
  std::map<std::string, const ComponentType*, std::less<>> components_;
  std::map<std::string, std::shared_ptr<Asset> (*)(), std::less<>> assets_;
  std::map<std::string, std::unique_ptr<Record> (*)(), std::less<>> records_;
  std::map<std::string, std::function<void(const SceneCheck&)>, std::less<>> sceneChecks_;
};

}  // namespace engine
