// Assets: the shared, named data a scene file declares before its nodes (meshes, materials, sprites,
// curves...). Components hold them as std::shared_ptr<T>; scene files name them.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace engine {

class Visitor;

class Asset {
 public:
  virtual ~Asset() = default;
  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  // The type name scene files use for this asset ("Material", "Curve", ...).
  virtual std::string_view AssetType() const = 0;
  // The asset's fields, as scene files write them.
  virtual void Reflect(Visitor&) {}
  // Called once its fields have been read from a file (builds derived data: a mesh from its recipe, say).
  virtual void OnLoaded() {}
  // True for an asset that nothing changes once it is loaded (a mesh or a texture a recipe draws): the
  // loads of one scene file then share it while its entry in the file stays the same, rather than build it
  // again (scene_loader.h). Code that wants another one makes a new asset.
  virtual bool SharedAcrossLoads() const { return false; }

 private:
  std::string name_;
};

}  // namespace engine
