// Where the values of a JSON text stand: the line of each value by its JSON path ("/nodes/0/name", the form
// the scene loader's messages use), so that a message can name the line as editors and CI annotations want.
// Built only when a file has been refused, from text the JSON reader has already accepted.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {

class JsonLines {
 public:
  explicit JsonLines(std::string_view text);

  // The line (from 1) where the value at `path` starts, or for an object's member where its key stands; for a
  // path the text does not hold (a field left out), the line of the nearest enclosing value it holds.
  int LineOf(std::string_view path) const;

 private:
  std::unordered_map<std::string, int> lines_;
};

}  // namespace engine
