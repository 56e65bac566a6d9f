// Reading JSON text that comes from outside the program: scene files, the scene list, the saved values.
//
// The JSON library alone accepts what the game cannot use: a number too large for a double ("1e400") is
// thrown as a different error than a syntax error, a key written twice keeps the last value silently, and
// nesting has no bound, so a file of 100,000 "[" overflows the stack of every recursive walk that follows
// (copies, dumps, the field readers). ParseJsonText refuses all three, with the line and column of the
// offending place, and builds the document without recursion.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// Key order kept as written: scene files and dumps list fields in the order their type reflects them.
using Json = nlohmann::ordered_json;

// How deeply objects and arrays may nest in a file we read: the outermost object is level 1. A scene node
// costs two levels (the node and its "children" list), so this allows scenes about 45 nodes deep, far more
// than any scene needs and far less than a thread's stack can walk.
inline constexpr int kMaxJsonDepth = 100;

struct JsonTextError {
  size_t byte = 0;      // offset of the offending place in the text
  std::string place;    // "line L, column C"
  std::string message;  // "expected ..., found ..."
};

// The document, or nothing with `error` filled in. Well-formed text is read in one quick pass; text it is not
// sure of is read again by the library's parser, which names the fault.
std::optional<Json> ParseJsonText(std::string_view text, JsonTextError& error);
// The same through the library's parser alone (for tests comparing the two readings).
std::optional<Json> ParseJsonTextCarefully(std::string_view text, JsonTextError& error);

// The line and column of a byte offset, both counted from 1.
struct TextPosition {
  int line = 1;
  int column = 1;
};
TextPosition PositionInText(std::string_view text, size_t byte);

// "line L, column C" of a byte offset.
std::string PlaceInText(std::string_view text, size_t byte);

}  // namespace engine
