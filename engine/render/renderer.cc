/*
 * Joins each renderer to its component list on creation, takes it out on destruction, and manages
 * its private material. OwnMaterial and CurrentMaterial both rely on HasOwnMaterial, which
 * compares the copy's source with the present sharedMaterial.
 */
#include "engine/render/renderer.h"

#include "engine/core/component_list.h"

namespace engine {
namespace {

// Shows a material's properties as one record, for dumps.
struct MaterialFields {
  Material* material;
  void Reflect(Visitor& v) { material->Reflect(v); }
};

}  // namespace

Renderer::~Renderer() {
  ComponentList<Renderer>::Leave(*this);
}

void Renderer::OnCreate() {
  ComponentList<Renderer>::Join(*this);
}

const std::vector<Renderer*>& Renderer::All(const World& world) {
  return ComponentList<Renderer>::Of(world);
}

Material& Renderer::OwnMaterial() {
  if (!HasOwnMaterial()) {
    ownMaterial_ =
        sharedMaterial ? std::make_shared<Material>(*sharedMaterial) : std::make_shared<Material>();
    ownMaterial_->SetName((sharedMaterial ? sharedMaterial->Name() : std::string("Material")) +
                          " (Instance)");
    // Holding the source keeps it alive, so a later material cannot reuse its address and be
    // mistaken for it in HasOwnMaterial.
    ownSource_ = sharedMaterial;
  }
  return *ownMaterial_;
}

const Material* Renderer::CurrentMaterial() const {
  return HasOwnMaterial() ? ownMaterial_.get() : sharedMaterial.get();
}

void Renderer::ReflectMaterial(Visitor& v) {
  v("sharedMaterial", sharedMaterial);
  if (v.Dumping() && HasOwnMaterial()) {
    MaterialFields own{ownMaterial_.get()};
    v("material", own);
  }
}

}  // namespace engine
