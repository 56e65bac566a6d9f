/*
 * Looks up registered types by name and builds a new object on each create call from the stored
 * function, answering null for a name that was never registered.
 */
#include "engine/core/type_registry.h"

namespace engine {

TypeRegistry& TypeRegistry::Global() {
  // Constructed on the first call, so registering a type does not depend on the initialisation
  // order of static objects in other source files.
  static TypeRegistry registry;
  return registry;
}

const ComponentType* TypeRegistry::FindComponent(std::string_view name) const {
  auto it = components_.find(name);
  return it == components_.end() ? nullptr : it->second;
}

std::shared_ptr<Asset> TypeRegistry::CreateAsset(std::string_view type) const {
  auto it = assets_.find(type);
  return it == assets_.end() ? nullptr : it->second();
}

std::unique_ptr<Record> TypeRegistry::CreateRecord(std::string_view type) const {
  auto it = records_.find(type);
  return it == records_.end() ? nullptr : it->second();
}

std::vector<std::string> TypeRegistry::ComponentNames() const {
  std::vector<std::string> names;
  // The map is ordered by key, so the names come out sorted; DescribeRegisteredTypes relies on
  // that for the order within its groups.
  for (const auto& entry : components_) names.push_back(entry.first);
  return names;
}

std::vector<std::string> TypeRegistry::AssetNames() const {
  std::vector<std::string> names;
  for (const auto& entry : assets_) names.push_back(entry.first);
  return names;
}

std::vector<std::string> TypeRegistry::RecordNames() const {
  std::vector<std::string> names;
  for (const auto& entry : records_) names.push_back(entry.first);
  return names;
}

std::unique_ptr<Record> CreateRecord(std::string_view type) {
  return TypeRegistry::Global().CreateRecord(type);
}

}  // namespace engine
