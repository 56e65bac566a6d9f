// A JSON Schema (draft-07) of scene files, written from the type catalogue (type_catalog.h), for designers'
// editors: they complete field names and flag a value of the wrong kind as it is typed. The loader stays the
// judge of a file (it also resolves references and checks what a schema cannot); the schema says the same
// about the shapes of values, and every shipped scene validates against it.
//
// It uses only these keywords: $schema, title, description, default, $ref (to #/definitions/...), type,
// properties, additionalProperties (false or a schema), required, items (one schema), minItems, maxItems, minLength,
// minimum, maximum, enum, const, pattern, anyOf, allOf, if/then.
#pragma once

#include "engine/core/field_io.h"

namespace engine {

Json SceneSchema();

}  // namespace engine
