// A JSON Schema validator for the subset of draft-07 that docs/scene.schema.json uses (see
// engine/core/scene_schema.h for the keywords). A schema keyword outside that subset is itself reported as an
// error, so a schema that grows a keyword this validator ignores fails the tests instead of passing
// unchecked.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine::testing {

// Every place where `document` breaks `schema`, as "<JSON path>: <what was expected>"; empty when it is
// valid.
std::vector<std::string> ValidateAgainstSchema(const nlohmann::ordered_json& schema,
                                               const nlohmann::ordered_json& document);

}  // namespace engine::testing
