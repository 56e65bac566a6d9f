/*
 * Turns a text script into a list of pointer and axis commands in frame order, then replays it
 * into the world's input queue. Load reads the file and passes its text to Parse, which gives up
 * at the first bad line. Feed walks the sorted list with a cursor that moves only forward, so a
 * script plays once and expects frame numbers that do not go back. A tap keeps its node path until
 * its turn comes, because the node's place on screen is known only then.
 */
#include "engine/playback/input_script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>

#include "engine/core/world.h"
#include "engine/json/text_file.h"
#include "engine/log/log.h"
#include "engine/ui/screen_point.h"

namespace engine {
namespace {

// Without a '#', find gives npos and substr keeps the whole line. A blank or comment-only line
// yields no words, which Parse skips. Splitting on white space also drops the '\r' of a CRLF line.
std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> words;
  std::istringstream in(line.substr(0, line.find('#')));
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// The whole text must be the number: "12x" fails because parsing stops before the x. `out` may be
// written even when the result is false, so use it only after success.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
  if constexpr (std::is_floating_point_v<T>) {
    // from_chars for floats is missing in some standard libraries; strtof is enough for scripts once the text
    // is plainly decimal: strtof also takes hex floats ("0x1p4"), "nan" and "inf", which a script has no use
    // for and a reader would misread.
    if (text.find_first_not_of("0123456789+-.eE") != std::string::npos) return false;
    char* end = nullptr;
    out = std::strtof(text.c_str(), &end);
    // Empty text passes the character test above and is refused here. "1e99" is plainly decimal
    // too, but overflows to infinity, which isfinite turns away.
    return !text.empty() && end == text.c_str() + text.size() && std::isfinite(out);
  } else {
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    // A number too large for T comes back as an error instead of wrapping. Unlike strtof,
    // from_chars takes no leading '+', so frame "+5" is refused while axis value "+0.5" is
    // accepted.
    return error == std::errc() && end == text.data() + text.size();
  }
}

}  // namespace

std::optional<InputScript> InputScript::Parse(const std::string& text, const std::string& fileLabel,
                                              std::string& error) {
  InputScript script;
  std::istringstream lines(text);
  int lineNumber = 0;
  for (std::string line; std::getline(lines, line);) {
    ++lineNumber;
    std::vector<std::string> words = Words(line);
    if (words.empty()) continue;
    // Returns an empty optional so that a caller can report and leave in one statement. The
    // message quotes the raw line, comment included.
    auto fail = [&](const std::string& expected) {
      error = fileLabel + ":" + std::to_string(lineNumber) + ": expected " + expected + ", found \"" + line +
              "\"";
      return std::optional<InputScript>();
    };
    Command command{};
    // The order of the tests matters: the word count comes first so that words[1] and words[2]
    // exist, and the range is checked only once the frame has been parsed.
    if (words.size() < 3 || words[0] != "at" || !ParseNumber(words[1], command.frame) || command.frame < 0 ||
        command.frame > kMaxFrame) {
      return fail("\"at FRAME COMMAND ...\" with FRAME a frame number from 0 to " +
                  std::to_string(kMaxFrame));
    }
    const std::string& verb = words[2];
    if (verb == "down" || verb == "move") {
      if (words.size() != 5 || !ParseNumber(words[3], command.position.x) ||
          !ParseNumber(words[4], command.position.y)) {
        return fail("\"at F " + verb + " X Y\" with X and Y in pixels");
      }
      command.kind = verb == "down" ? Command::Kind::Down : Command::Kind::Move;
    } else if (verb == "up") {
      if (words.size() != 3) return fail("\"at F up\"");
      command.kind = Command::Kind::Up;
    } else if (verb == "axis") {
      if (words.size() != 5 || !Input::IsAxisName(words[3]) || !ParseNumber(words[4], command.value) ||
          command.value < -1.0f || command.value > 1.0f) {
        return fail("\"at F axis NAME VALUE\" with NAME Horizontal or Vertical and VALUE from -1 to 1");
      }
      command.kind = Command::Kind::Axis;
      command.axis = words[3];
    } else if (verb == "tap") {
      // The path is the rest of the line: node names may hold spaces.
      std::string rest = line.substr(0, line.find('#'));
      // Only "at" and a number stand before the verb, and neither can contain "tap", so the first
      // match is the verb even if the path holds the same letters. "at 60 tap Canvas/My Node  #
      // go" gives "Canvas/My Node".
      size_t start = rest.find_first_not_of(" \t", rest.find("tap") + 3);
      if (start == std::string::npos) return fail("\"at F tap PATH\" with PATH a node path");
      size_t end = rest.find_last_not_of(" \t\r");
      command.kind = Command::Kind::Tap;
      command.path = rest.substr(start, end + 1 - start);
    } else {
      return fail("one of the commands down, move, up, axis, tap");
    }
    command.line = lineNumber;
    if (command.kind == Command::Kind::Tap) {
      // One tap line becomes two commands: "at 60 tap A" presses in frame 60 and releases in frame
      // 61. Both carry the same script line for messages.
      Command release{};
      release.kind = Command::Kind::Up;
      release.frame = command.frame + 1;
      release.line = lineNumber;
      script.commands_.push_back(std::move(command));
      script.commands_.push_back(std::move(release));
      continue;
    }
    script.commands_.push_back(std::move(command));
  }
  // Lines may name frames in any order, and a tap's release can land after a later line's earlier
  // frame: a tap at 60 followed by a move at 60 is stored as 60, 61, 60. The sort must be stable,
  // or commands of one frame would lose their file order. Feed relies on this order to stop at the
  // first command that is not yet due.
  std::stable_sort(script.commands_.begin(), script.commands_.end(),
                   [](const Command& a, const Command& b) { return a.frame < b.frame; });
  script.label_ = fileLabel;
  return script;
}

std::optional<InputScript> InputScript::Load(const std::string& file, std::string& error) {
  TextFileRead read = ReadTextFile(file, "an input script", kMaxInputScriptBytes);
  if (!read.text) {
    error = file + ": expected a readable input script (" + read.problem + ")";
    return std::nullopt;
  }
  return Parse(*read.text, file, error);
}

// Looks the node up at playback, so it may be created or moved after the script is parsed.
// Skipping the press does not withdraw the release, which is a command of its own and is still
// queued when its frame comes.
void InputScript::Tap(World& world, const Command& command, int64_t frame) const {
  const Node* node = world.Find(command.path);
  std::optional<glm::vec2> point = node ? ScreenPointOf(*node) : std::nullopt;
  if (!point) {
    Log::Error(label_ + ":" + std::to_string(command.line) + ": tap at \"" + command.path + "\" in frame " +
               std::to_string(frame) + ": " + (node ? "the node is on no screen" : "no node has that path"));
    return;
  }
  world.Input().QueuePointerDown(*point);
}

void InputScript::Feed(World& world, int64_t frame) {
  engine::Input& input = world.Input();
  // With <= instead of ==, commands of frames that were passed over are caught up in one call,
  // still in order. The cursor advances before the command runs, so a tap that finds no node is
  // not tried again.
  while (next_ < commands_.size() && commands_[next_].frame <= frame) {
    const Command& command = commands_[next_++];
    switch (command.kind) {
      case Command::Kind::Down:
        input.QueuePointerDown(command.position);
        break;
      case Command::Kind::Move:
        input.QueuePointerMove(command.position);
        break;
      case Command::Kind::Up:
        input.QueuePointerUp();
        break;
      case Command::Kind::Axis:
        input.QueueAxis(command.axis, command.value);
        break;
      case Command::Kind::Tap:
        Tap(world, command, frame);
        break;
    }
  }
}

}  // namespace engine
