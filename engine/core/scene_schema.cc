#include "engine/core/scene_schema.h"

#include "engine/core/node_layout.h"
#include "engine/core/type_catalog.h"

namespace engine {
namespace {

Json DefinitionRef(const std::string& definition) {
  return Json{{"$ref", "#/definitions/" + definition}};
}

Json ListOf(Json items) {
  return Json{{"type", "array"}, {"items", std::move(items)}};
}

Json NumberList(size_t least, size_t most) {
  return Json{{"type", "array"}, {"items", {{"type", "number"}}}, {"minItems", least}, {"maxItems", most}};
}

// The shapes every field kind shares.
Json ValueDefinitions() {
  Json tangent = Json{{"anyOf", Json::array({Json{{"type", "number"}}, Json{{"enum", {"inf", "-inf"}}}})}};
  Json key = Json{{"type", "array"}, {"items", tangent}, {"minItems", 2}, {"maxItems", 4}};
  Json keys = Json{{"type", "array"}, {"items", key}};
  return Json{
      {"vec2", NumberList(2, 2)},
      {"vec3", NumberList(3, 3)},
      {"vec4", NumberList(4, 4)},
      {"rotation", Json{{"description", "Euler degrees [x, y, z] or a quaternion [x, y, z, w]"},
                        {"anyOf", Json::array({NumberList(3, 4)})}}},
      {"color", Json{{"description", "[r, g, b], [r, g, b, a] (0 to 1) or \"#rrggbb\" / \"#rrggbbaa\""},
                     {"anyOf", Json::array({NumberList(3, 4),
                                            Json{{"type", "string"},
                                                 {"pattern", "^#([0-9a-fA-F]{6}|[0-9a-fA-F]{8})$"}}})}}},
      {"curveKeys", keys},
      {"curve", Json{{"description",
                      "a preset name (linear, easeIn, easeOut, easeInOut, pop, constant), the name of a "
                      "Curve asset, or "
                      "{\"keys\": [[time, value, inTangent, outTangent], ...]}"},
                     {"anyOf", Json::array({Json{{"type", "string"}},
                                            Json{{"type", "object"},
                                                 {"required", Json::array({"keys"})},
                                                 {"additionalProperties", false},
                                                 {"properties", {{"keys", DefinitionRef("curveKeys")}}}},
                                            DefinitionRef("curveKeys")})}}},
      {"layer",
       Json{{"description", "a layer named in the scene's \"layers\" table, or a layer number from 0 to 31"},
            {"anyOf", Json::array({Json{{"type", "string"}},
                                   Json{{"type", "integer"}, {"minimum", 0}, {"maximum", 31}}})}}},
      {"nodeReference",
       Json{{"description", "a node path (\"Parent/Child\", \"Row/Item[2]\", \"@Template\") or null"},
            {"type", {"string", "null"}}}},
  };
}

Json KindSchema(const FieldKind& kind);

Json RecordSchema(const std::vector<CatalogField>& fields, const std::string& tag) {
  Json properties = Json::object();
  if (!tag.empty()) properties["$type"] = Json{{"const", tag}};
  for (const CatalogField& field : fields) {
    if (field.runTime) continue;
    Json schema = KindSchema(field.kind);
    schema["description"] = field.kind.Describe();
    if (!field.defaultValue.is_null()) schema["default"] = field.defaultValue;
    properties[field.name] = std::move(schema);
  }
  Json schema =
      Json{{"type", "object"}, {"additionalProperties", false}, {"properties", std::move(properties)}};
  if (!tag.empty()) schema["required"] = Json::array({"$type"});
  return schema;
}

Json KindSchema(const FieldKind& kind) {
  using Base = FieldKind::Base;
  switch (kind.base) {
    case Base::Bool:
      return Json{{"type", "boolean"}};
    case Base::Int:
      return Json{{"type", "integer"}};
    case Base::Float:
      return Json{{"type", "number"}};
    case Base::String:
      return Json{{"type", "string"}};
    case Base::Vec2:
      return DefinitionRef("vec2");
    case Base::Vec3:
      return DefinitionRef("vec3");
    case Base::Vec4:
      return DefinitionRef("vec4");
    case Base::Rotation:
      return DefinitionRef("rotation");
    case Base::Color:
      return DefinitionRef("color");
    case Base::Curve:
      return DefinitionRef("curve");
    case Base::LayerMask:
      return Json{{"type", "array"}, {"items", DefinitionRef("layer")}};
    case Base::Enum:
      return Json{{"enum", kind.enumNames}};
    case Base::NodeReference:
      return DefinitionRef("nodeReference");
    case Base::ComponentReference:
    case Base::AssetReference:
      return Json{{"type", {"string", "null"}}};
    case Base::List:
    case Base::FixedList: {
      Json schema =
          Json{{"type", "array"}, {"items", kind.element ? KindSchema(*kind.element) : Json::object()}};
      if (kind.base == Base::FixedList) {
        schema["minItems"] = kind.fixedSize;
        schema["maxItems"] = kind.fixedSize;
      }
      return schema;
    }
    case Base::Record:
      return RecordSchema(kind.fields, {});
    case Base::TaggedRecord: {
      Json choices = Json::array({Json{{"type", "null"}}});
      for (const std::string& type : kind.recordTypes) choices.push_back(DefinitionRef("record." + type));
      return Json{{"anyOf", std::move(choices)}};
    }
  }
  return Json::object();
}

// An entry {"type": ..., "fields": ...} whose fields follow the schema of the type it names.
Json TypedEntry(const std::vector<const CatalogType*>& types, const char* prefix, Json properties,
                Json required) {
  Json names = Json::array();
  Json cases = Json::array();
  for (const CatalogType* type : types) {
    names.push_back(type->name);
    cases.push_back(Json{{"if", {{"properties", {{"type", {{"const", type->name}}}}}}},
                         {"then", {{"properties", {{"fields", DefinitionRef(prefix + type->name)}}}}}});
  }
  properties["type"] = Json{{"enum", std::move(names)}};
  properties["fields"] = Json{{"type", "object"}};
  return Json{{"type", "object"},
              {"required", std::move(required)},
              {"additionalProperties", false},
              {"properties", std::move(properties)},
              {"allOf", std::move(cases)}};
}

}  // namespace

Json SceneSchema() {
  std::vector<CatalogType> catalog = DescribeRegisteredTypes();
  Json definitions = ValueDefinitions();
  std::vector<const CatalogType*> components, assets;
  for (const CatalogType& type : catalog) {
    switch (type.category) {
      case CatalogType::Category::Component:
        components.push_back(&type);
        definitions["component." + type.name] = RecordSchema(type.fields, {});
        break;
      case CatalogType::Category::Asset:
        assets.push_back(&type);
        definitions["asset." + type.name] = RecordSchema(type.fields, {});
        break;
      case CatalogType::Category::Record:
        definitions["record." + type.name] = RecordSchema(type.fields, type.name);
        break;
    }
  }
  definitions["component"] =
      TypedEntry(components, "component.", Json{{"enabled", {{"type", "boolean"}}}}, Json::array({"type"}));
  definitions["asset"] = TypedEntry(assets, "asset.", Json{{"name", {{"type", "string"}, {"minLength", 1}}}},
                                    Json::array({"type", "name"}));
  Json name = Json{{"type", "string"},
                   {"minLength", 1},
                   {"pattern", "^[^@/:][^/:]*$"},
                   {"description", "a name without '/' or ':' that does not start with '@'"}};
  Json nodeProperties = Json::object();
  nodeProperties["name"] = std::move(name);
  nodeProperties["active"] = Json{{"type", "boolean"}, {"default", true}};
  nodeProperties["layer"] = DefinitionRef("layer");
  nodeProperties["position"] = DefinitionRef("vec3");
  nodeProperties["rotation"] = DefinitionRef("rotation");
  nodeProperties["scale"] = Json{{"anyOf", Json::array({Json{{"type", "number"}}, DefinitionRef("vec3")})}};
  nodeProperties["components"] = ListOf(DefinitionRef("component"));
  nodeProperties["children"] = ListOf(DefinitionRef("node"));
  // A node layout (node_layout.h): a record of one of the layout types.
  static constexpr RecordKind kLayoutKind{NodeLayout::kRecordType,
                                          &reflect_detail::AcceptsRecord<NodeLayout>};
  Json layouts = Json::array();
  for (const std::string& type : RecordTypesOf(kLayoutKind))
    layouts.push_back(DefinitionRef("record." + type));
  nodeProperties["layout"] = Json{{"description",
                                   "where the node sits and which children it has, worked out "
                                   "when the scene loads"},
                                  {"anyOf", std::move(layouts)}};
  definitions["node"] = Json{{"type", "object"},
                             {"required", Json::array({"name"})},
                             {"additionalProperties", false},
                             {"properties", std::move(nodeProperties)}};

  Json properties = Json::object();
  properties["$schema"] = Json{{"type", "string"}};
  properties["$comment"] = Json{{"type", "string"}};
  properties["layers"] =
      Json{{"description", "names for layers 0 to 31, each number named once: {\"Ground\": 8}"},
           {"type", "object"},
           {"additionalProperties", Json{{"type", "integer"}, {"minimum", 0}, {"maximum", 31}}}};
  properties["assets"] = ListOf(DefinitionRef("asset"));
  properties["templates"] = ListOf(DefinitionRef("node"));
  properties["nodes"] = ListOf(DefinitionRef("node"));
  Json schema = Json::object();
  schema["$schema"] = "http://json-schema.org/draft-07/schema#";
  schema["title"] = "Snip & Stitch scene file";
  schema["description"] = "Written by snipstitch --schema from the registered types; do not edit by hand.";
  schema["type"] = "object";
  schema["additionalProperties"] = false;
  schema["properties"] = std::move(properties);
  schema["definitions"] = std::move(definitions);
  return schema;
}

}  // namespace engine
