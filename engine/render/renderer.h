// Renderers: the components that put something on screen (meshes, skinned meshes, polylines, sprites). Each
// draws with a material; game code that changes how one renderer looks (a flash, a tint, a printed texture)
// writes to that renderer's own copy of the material, so the other renderers sharing it keep their look.
//
//   renderer->OwnMaterial().SetFloat("_Flash", 0.5f);   // copies the shared material on the first call
//
// A renderer draws while its node is active in the hierarchy and the component is enabled.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/world.h"
#include "engine/render/material.h"

namespace engine {

class Renderer : public Component {
 public:
  static constexpr std::string_view kTypeName = "Renderer";

  ~Renderer() override;
  void Reflect(Visitor& v) override { ReflectMaterial(v); }

  // The material the renderer was given, shared with others.
  std::shared_ptr<Material> sharedMaterial;

  // This renderer's own copy of its shared material, made on the first call (an empty material when it has
  // none) and returned from then on. Giving the renderer another shared material drops the copy: the next
  // call copies the new one.
  Material& OwnMaterial();
  // What the renderer draws with: its own copy when it has one, else the shared material (nullptr for none).
  const Material* CurrentMaterial() const;
  bool HasOwnMaterial() const { return ownMaterial_ && ownSource_ == sharedMaterial; }

  // Every renderer that has been created and not yet freed, in creation order (active or not).
  static const std::vector<Renderer*>& All(const World& world);

 protected:
  // Joins the world's renderer list; a renderer type with a creation hook of its own calls this one too.
  void OnCreate() override;
  // "sharedMaterial"; in state dumps also "material", the own copy's properties, when there is one.
  void ReflectMaterial(Visitor& v);

 private:
  std::shared_ptr<Material> ownMaterial_;
  // The shared material the copy was made from.
  std::shared_ptr<Material> ownSource_;
};

}  // namespace engine
