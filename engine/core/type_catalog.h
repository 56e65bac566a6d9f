// The catalogue of every registered type a scene file may name: components, assets and records, each with its
// fields as its Reflect member describes them (name, kind of value, default), read by walking that one
// description with a visitor that only notes what it is shown. The component reference (docs/components.md)
// and the scene files' JSON Schema (docs/scene.schema.json) are both written from it, so neither can drift
// from the code.
//
// A field is designer data when scene files carry it; run-time state is reflected only for dumps (inside
// `if (v.Dumping())`), which scene files never hold.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/field_io.h"

namespace engine {

struct CatalogField;

// What kind of value a field holds, as its JSON form.
struct FieldKind {
  enum class Base {
    Bool,
    Int,
    Float,
    String,
    Vec2,
    Vec3,
    Vec4,
    Rotation,
    Color,
    Curve,
    LayerMask,
    Enum,
    NodeReference,
    ComponentReference,
    AssetReference,
    List,          // of `element`
    FixedList,     // of exactly `fixedSize` of `element`
    Record,        // a plain record: an object of `fields`
    TaggedRecord,  // a record of one of `recordTypes`, tagged with "$type", or null
  };
  Base base = Base::Bool;
  std::vector<std::string> enumNames;    // Enum
  std::string typeName;                  // the referenced component or asset type, the tagged record's base
  std::vector<std::string> recordTypes;  // TaggedRecord: the registered types derived from typeName
  size_t fixedSize = 0;                  // FixedList
  std::shared_ptr<FieldKind> element;    // List, FixedList
  std::vector<CatalogField> fields;      // Record

  // "a number", "a list of 3-vectors", "a Camera reference"...
  std::string Describe() const { return Noun(false); }
  // The same, for one (`plural` false) or for the elements of a list.
  std::string Noun(bool plural) const;
};

struct CatalogField {
  std::string name;
  FieldKind kind;
  // As a scene file writes the value of a new object; null when unknown (and for run-time state).
  Json defaultValue;
  bool runTime = false;  // shown only in dumps; scene files never carry it
};

struct CatalogType {
  enum class Category { Component, Asset, Record };
  std::string name;
  Category category = Category::Component;
  std::vector<CatalogField> fields;
};

// Every registered type, components first, then assets, then records, each group sorted by name.
std::vector<CatalogType> DescribeRegisteredTypes();

// The registered record types a tagged record of this kind may be, sorted by name.
std::vector<std::string> RecordTypesOf(const RecordKind& kind);

}  // namespace engine
