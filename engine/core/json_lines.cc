/*
 * Scans the text once, keeping a stack of the objects and arrays still open, and stores the line
 * of each value under its path. LineOf then looks a path up, dropping segments from its end until
 * one is found. The scan checks no syntax and relies on well-formed input.
 */
#include "engine/core/json_lines.h"

#include <cctype>
#include <vector>

namespace engine {
namespace {

struct OpenValue {
  bool object = false;
  std::string path;
  size_t index = 0;       // arrays: the element being read
  bool wantsKey = false;  // objects: the next string is a key
  std::string key;        // objects: the member being read
};

}  // namespace

JsonLines::JsonLines(std::string_view text) {
  std::vector<OpenValue> open;
  int line = 1;
  // The path of the value about to start: in {"a":[5,7]} the 7 gets "/a/1", and the root gets the
  // empty path.
  auto here = [&]() -> std::string {
    if (open.empty()) return {};
    const OpenValue& top = open.back();
    return top.path + "/" + (top.object ? top.key : std::to_string(top.index));
  };
  // emplace keeps the first line noted, so a member's value does not replace the line of its key.
  auto note = [&](std::string path) { lines_.emplace(std::move(path), line); };
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\n') {
      ++line;
    } else if (c == ',') {
      if (!open.empty()) {
        if (open.back().object) {
          open.back().wantsKey = true;
        } else {
          ++open.back().index;
        }
      }
    } else if (c == ':') {
      // Past the colon a string is a value, not a key.
      if (!open.empty()) open.back().wantsKey = false;
    } else if (c == '"') {
      std::string value;
      for (++i; i < text.size() && text[i] != '"'; ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) {
          ++i;
          if (text[i] != 'u') {
            value += text[i] == 'n' ? '\n' : text[i] == 't' ? '\t' : text[i];
            continue;
          }
          value += "\\u";  // kept as written: keys with escapes are not worth decoding for a line number
          continue;
        }
        value += text[i];
      }
      if (!open.empty() && open.back().object && open.back().wantsKey) {
        open.back().key = value;
        note(open.back().path + "/" + value);
      } else {
        note(here());
      }
    } else if (c == '{' || c == '[') {
      std::string path = here();
      note(path);
      open.push_back({c == '{', std::move(path), 0, c == '{', {}});
    } else if (c == '}' || c == ']') {
      if (!open.empty()) open.pop_back();
    } else if (!std::isspace(static_cast<unsigned char>(c))) {
      // A number, true, false or null: noted at its first character, the rest skipped.
      note(here());
      // Stops before whitespace, so the main loop still counts a newline that follows the number.
      while (i + 1 < text.size() && text[i + 1] != ',' && text[i + 1] != '}' && text[i + 1] != ']' &&
             !std::isspace(static_cast<unsigned char>(text[i + 1]))) {
        ++i;
      }
    }
  }
}

int JsonLines::LineOf(std::string_view path) const {
  std::string at(path == "/" ? std::string_view{} : path);
  while (true) {
    if (auto it = lines_.find(at); it != lines_.end()) return it->second;
    if (at.empty()) return 0;
    // "/nodes/0/name" shortens to "/nodes/0", then "/nodes", then the empty root path; 0 comes
    // back only if that is absent too.
    size_t slash = at.rfind('/');
    at.resize(slash == std::string::npos ? 0 : slash);
  }
}

}  // namespace engine
