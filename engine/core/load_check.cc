/*
 * Turns a failed check into either a thrown FieldError, which stops at the first failure, or a
 * line added to the caller's warnings, which must outlive the LoadCheck.
 */
#include "engine/core/load_check.h"

#include "engine/core/field_io.h"

namespace engine {

std::string LoadCheck::Place(std::string_view field) const {
  return fieldsPath_ + "/" + std::string(field);
}

void LoadCheck::Require(bool ok, std::string_view field, std::string_view expected) const {
  if (!ok) throw FieldError(Place(field), who_ + ": expected " + std::string(expected));
}

void LoadCheck::Recommend(bool ok, std::string_view field, std::string_view expected) const {
  if (!ok) warnings_.push_back(Place(field) + ": " + who_ + ": expected " + std::string(expected));
}

}  // namespace engine
