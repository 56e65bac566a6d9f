// What a component needs of its scene-file data before the scene may play. Designer data is otherwise
// trusted, but data the game cannot play (an empty required reference, an empty required list, an index out
// of range) must be refused at load like any other bad file, never found by a crash mid-level.
//
// The loader calls Component::CheckLoaded once every field of the scene is read, for each component of the
// scene's nodes (templates are checked as their copies are made by code, which fills in what they lack):
//
//   void UIManager::CheckLoaded(engine::LoadCheck& check) const {
//     check.Require(successGroup, "successGroup", "the success panel's PanelGroup");
//     check.Recommend(confetti, "confetti", "a ParticleEffect (without one the success shows none)");
//   }
//
// Require refuses the whole scene: "<file>: <JSON path of the field>: <Type> on "<node path>": expected
// ...". Recommend accepts it with a warning of the same form in the log: for a piece only a path that may
// never run needs, which the game then skips soundly when it comes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class LoadCheck {
 public:
  // `fieldsPath`: the JSON path of the component's "fields"; `who`: "<Type> on \"<node path>\"".
  LoadCheck(std::string fieldsPath, std::string who, std::vector<std::string>& warnings)
      : fieldsPath_(std::move(fieldsPath)), who_(std::move(who)), warnings_(warnings) {}

  // Refuses the scene (throws the loader's FieldError) unless `ok`.
  void Require(bool ok, std::string_view field, std::string_view expected) const;
  // Logs a warning once the scene has loaded unless `ok`.
  void Recommend(bool ok, std::string_view field, std::string_view expected) const;

 private:
  std::string Place(std::string_view field) const;

  std::string fieldsPath_;
  std::string who_;
  std::vector<std::string>& warnings_;
};

}  // namespace engine
