/*
 * Walks a schema and a document side by side and collects a line of text for each mismatch instead
 * of stopping at the first. Check loops over the keywords of one schema object and hands them to
 * Keyword, which calls Check again for nested schemas while the path grows with the depth in the
 * document. Errors go to a vector the caller supplies, which lets "anyOf" and "if" try a schema
 * without reporting its failures.
 */
#include "tests/support/schema_validator.h"

#include <regex>

namespace engine::testing {
namespace {

using Json = nlohmann::ordered_json;

class Validator {
 public:
  explicit Validator(const Json& root) : root_(root) {}

  // True when `value` is valid; otherwise the reasons go to `errors`.
  bool Check(const Json& schema, const Json& value, const std::string& path,
             std::vector<std::string>& errors) {
    if (schema.is_boolean()) {
      if (!schema.get<bool>()) errors.push_back(path + ": expected nothing here");
      return schema.get<bool>();
    }
    // The vector may already hold errors from elsewhere, so the verdict comes from its growth:
    // with 2 errors on entry and 3 at the end, this schema failed.
    size_t before = errors.size();
    for (const auto& [keyword, argument] : schema.items()) {
      Keyword(schema, keyword, argument, value, path, errors);
    }
    return errors.size() == before;
  }

 private:
  static bool HasType(const Json& value, const std::string& type) {
    if (type == "object") return value.is_object();
    if (type == "array") return value.is_array();
    if (type == "string") return value.is_string();
    if (type == "number") return value.is_number();
    if (type == "integer") return value.is_number_integer();
    if (type == "boolean") return value.is_boolean();
    if (type == "null") return value.is_null();
    return false;
  }

  // Turns "#/definitions/color" into the schema stored as "color" under the root's "definitions".
  // Another form of reference throws, and so does an unknown name through at(), which ends the
  // validation instead of adding an error.
  const Json& Resolve(const std::string& reference) {
    const std::string prefix = "#/definitions/";
    if (reference.rfind(prefix, 0) != 0) throw std::runtime_error("unsupported $ref " + reference);
    return root_.at("definitions").at(reference.substr(prefix.size()));
  }

  void Keyword(const Json& schema, const std::string& keyword, const Json& argument, const Json& value,
               const std::string& path, std::vector<std::string>& errors) {
    auto fail = [&](const std::string& expected) { errors.push_back(path + ": expected " + expected); };
    if (keyword == "$schema" || keyword == "title" || keyword == "description" || keyword == "default" ||
        keyword == "definitions" || keyword == "then") {
      return;  // annotations; "then" is applied with its "if"
    }
    if (keyword == "$ref") {
      Check(Resolve(argument.get<std::string>()), value, path, errors);
    } else if (keyword == "type") {
      bool any = false;
      if (argument.is_string()) any = HasType(value, argument.get<std::string>());
      // A single type name was handled above, and the loop then gets an empty array. A list such
      // as ["string", "null"] accepts a value that matches either name.
      for (const Json& type : argument.is_array() ? argument : Json::array())
        any = any || HasType(value, type);
      if (!any) fail("a value of type " + argument.dump() + ", found " + value.dump().substr(0, 60));
    } else if (keyword == "properties") {
      // Keywords meant for one kind of value pass over other kinds in silence; reporting the wrong
      // kind is left to "type".
      if (!value.is_object()) return;
      for (const auto& [name, property] : argument.items()) {
        if (auto it = value.find(name); it != value.end()) Check(property, *it, path + "/" + name, errors);
      }
    } else if (keyword == "additionalProperties") {
      if (!value.is_object()) return;
      // This keyword governs just the keys that "properties" beside it does not name. The
      // contains() test must stay, because operator[] on a const object requires the key to exist.
      const Json& known = schema.contains("properties") ? schema["properties"] : Json::object();
      for (const auto& [name, property] : value.items()) {
        if (known.contains(name)) continue;
        if (argument.is_boolean() && !argument.get<bool>()) {
          errors.push_back(path + "/" + name + ": expected no such key");
        } else if (argument.is_object()) {
          Check(argument, property, path + "/" + name, errors);
        }
      }
    } else if (keyword == "required") {
      if (!value.is_object()) return;
      for (const Json& name : argument) {
        if (!value.contains(name.get<std::string>())) fail("the key " + name.dump());
      }
    } else if (keyword == "items") {
      if (!value.is_array()) return;
      for (size_t i = 0; i < value.size(); ++i)
        Check(argument, value[i], path + "/" + std::to_string(i), errors);
    } else if (keyword == "minItems" || keyword == "maxItems") {
      if (!value.is_array()) return;
      size_t bound = argument.get<size_t>();
      if (keyword == "minItems" ? value.size() < bound : value.size() > bound) {
        fail(std::string(keyword == "minItems" ? "at least " : "at most ") + std::to_string(bound) +
             " items");
      }
    } else if (keyword == "minLength") {
      if (value.is_string() && value.get_ref<const std::string&>().size() < argument.get<size_t>()) {
        fail("a string of at least " + argument.dump() + " characters");
      }
    } else if (keyword == "minimum" || keyword == "maximum") {
      if (!value.is_number()) return;
      double bound = argument.get<double>();
      double number = value.get<double>();
      if (keyword == "minimum" ? number < bound : number > bound) fail(keyword + " " + argument.dump());
    } else if (keyword == "enum") {
      bool found = false;
      for (const Json& allowed : argument) found = found || allowed == value;
      if (!found) fail("one of " + argument.dump() + ", found " + value.dump());
    } else if (keyword == "const") {
      if (argument != value) fail(argument.dump() + ", found " + value.dump());
    } else if (keyword == "pattern") {
      if (value.is_string() &&
          !std::regex_search(value.get<std::string>(), std::regex(argument.get<std::string>()))) {
        fail("a string matching " + argument.dump() + ", found " + value.dump());
      }
    } else if (keyword == "anyOf") {
      // Failed choices write to a separate list, so they leave no trace when another choice fits.
      // When none does, the first reason collected goes into the single error.
      std::vector<std::string> reasons;
      bool any = false;
      for (const Json& choice : argument) any = Check(choice, value, path, reasons) || any;
      if (!any) fail("one of the choices of anyOf (" + (reasons.empty() ? "" : reasons.front()) + ")");
    } else if (keyword == "allOf") {
      for (const Json& part : argument) Check(part, value, path, errors);
    } else if (keyword == "if") {
      // A value that does not meet the condition is not invalid for that, so these reasons are
      // dropped and "then" is skipped.
      std::vector<std::string> ignored;
      if (Check(argument, value, path, ignored) && schema.contains("then")) {
        Check(schema["then"], value, path, errors);
      }
    } else {
      errors.push_back(path + ": the schema uses \"" + keyword + "\", which this validator does not know");
    }
  }

  // Held by reference, so the root schema must outlive the validator.
  const Json& root_;
};

}  // namespace

std::vector<std::string> ValidateAgainstSchema(const nlohmann::ordered_json& schema,
                                               const nlohmann::ordered_json& document) {
  std::vector<std::string> errors;
  // The path starts empty: an error at the top reads ": expected ...", one in the first item of
  // "nodes" reads "/nodes/0: expected ...".
  Validator(schema).Check(schema, document, "", errors);
  return errors;
}

}  // namespace engine::testing
