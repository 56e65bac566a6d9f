/*
 * Stores a material's values in three lists, one per value type, and finds them by comparing names
 * from the front. Reads and writes go through two shared templates, which keep a name from
 * entering a list twice; loading fills the lists directly, so it checks names itself. The lists
 * are separate, so a float and a colour may share a name.
 */
#include "engine/render/material.h"

#include <algorithm>

namespace engine {
namespace {

// The pointer leads into the vector, so it holds only until the list next grows; the getters copy
// the value out at once.
template <class Property>
const Property* FindProperty(const std::vector<Property>& properties, std::string_view name) {
  auto it =
      std::find_if(properties.begin(), properties.end(), [&](const Property& p) { return p.name == name; });
  return it == properties.end() ? nullptr : &*it;
}

// Overwrites in place or appends, so properties keep the order in which they were first written.
template <class Property, class Value>
void WriteProperty(std::vector<Property>& properties, std::string_view name, Value value) {
  for (Property& property : properties) {
    if (property.name == name) {
      property.value = std::move(value);
      return;
    }
  }
  properties.push_back({std::string(name), std::move(value)});
}

// A property list whose names are given once each; a name twice would leave it unclear which value holds.
template <class Property>
void PropertyListField(Visitor& v, std::string_view field, std::vector<Property>& properties) {
  if (!v.BeginField(field)) return;
  VisitValue(v, properties);
  if (v.Reading()) {
    for (size_t i = 0; i < properties.size(); ++i) {
      if (properties[i].name.empty()) v.Fail("properties with a name");
      // Comparing with earlier entries alone meets each pair once: entry 2 is checked against 0
      // and 1.
      for (size_t j = 0; j < i; ++j) {
        if (properties[j].name == properties[i].name) {
          v.Fail("each property name once (\"" + properties[i].name + "\" is given twice)");
        }
      }
    }
  }
  v.EndField();
}

}  // namespace

void Material::Reflect(Visitor& v) {
  v("shader", shader);
  PropertyListField(v, "floats", floats_);
  PropertyListField(v, "colors", colors_);
  PropertyListField(v, "textures", textures_);
  v("mainTextureOffset", mainTextureOffset);
  v("mainTextureScale", mainTextureScale);
}

float Material::GetFloat(std::string_view name) const {
  const MaterialFloat* property = FindProperty(floats_, name);
  return property ? property->value : 0.0f;
}

void Material::SetFloat(std::string_view name, float value) {
  WriteProperty(floats_, name, value);
}
bool Material::HasFloat(std::string_view name) const {
  return FindProperty(floats_, name) != nullptr;
}

Color Material::GetColor(std::string_view name) const {
  const MaterialColor* property = FindProperty(colors_, name);
  return property ? property->value : Color::White();
}

void Material::SetColor(std::string_view name, Color value) {
  WriteProperty(colors_, name, value);
}
bool Material::HasColor(std::string_view name) const {
  return FindProperty(colors_, name) != nullptr;
}

std::shared_ptr<Texture> Material::GetTexture(std::string_view name) const {
  const MaterialTexture* property = FindProperty(textures_, name);
  // Null can also be a stored value: after SetTexture(name, nullptr) this returns null while
  // HasTexture is true.
  return property ? property->value : nullptr;
}

void Material::SetTexture(std::string_view name, std::shared_ptr<Texture> texture) {
  WriteProperty(textures_, name, std::move(texture));
}

bool Material::HasTexture(std::string_view name) const {
  return FindProperty(textures_, name) != nullptr;
}

}  // namespace engine
