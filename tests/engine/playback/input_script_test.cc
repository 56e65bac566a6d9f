// Input scripts: the text form headless runs and replays are driven by. Each good line must become exactly
// the command it says, each bad line must be refused with the file and its line number, and feeding a script
// into a world must make the pointer press, hold and release in exactly the frames the script names.
#include "engine/playback/input_script.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/core/node.h"
#include "engine/core/world.h"

namespace engine {
namespace {

using Kind = InputScript::Command::Kind;

// Holds one row's wanted result, field for field against InputScript::Command. A kind that doesn't
// use a field keeps the default here, and that default is compared too, so an Up that carried a
// stray position or axis value would fail.
struct ExpectedCommand {
  Kind kind;
  int64_t frame;
  glm::vec2 position{0.0f};
  std::string axis;
  float value = 0.0f;
};

// Lets a table row name just the fields its command uses: Cmd(Kind::Up, 40) also demands position
// (0, 0), an empty axis name and value 0.
ExpectedCommand Cmd(Kind kind, int64_t frame, glm::vec2 position = glm::vec2(0.0f), std::string axis = {},
                    float value = 0.0f) {
  return {kind, frame, position, std::move(axis), value};
}

// Compares the commands in order. It returns void because the ASSERT inside needs that; a failed
// ASSERT leaves only this helper, so the calling test goes on to its next row.
void ExpectCommands(const InputScript& script, const std::vector<ExpectedCommand>& expected,
                    const char* label) {
  const auto& commands = script.Commands();
  // The count must match before the loop starts, since the loop indexes the parsed commands by the
  // expected size.
  ASSERT_EQ(commands.size(), expected.size()) << label;
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(std::string(label) + ", command " + std::to_string(i));
    // Floats are compared exactly here and below. That works because numbers in the rows, such as
    // 560.5 and -0.25, have an exact binary form; a new row with 0.1 would need the same float
    // rounding on both sides.
    EXPECT_EQ(commands[i].kind, expected[i].kind);
    EXPECT_EQ(commands[i].frame, expected[i].frame);
    EXPECT_EQ(commands[i].position, expected[i].position);
    EXPECT_EQ(commands[i].axis, expected[i].axis);
    EXPECT_EQ(commands[i].value, expected[i].value);
  }
}

// Runs each text through Parse and compares the whole command list, so a line that yields too many
// or too few commands fails as surely as a wrong one.
TEST(InputScriptParse, EachFormOfLineBecomesItsCommand) {
  struct Case {
    const char* label;
    std::string text;
    std::vector<ExpectedCommand> expected;
  };
  // A tap line yields two commands, so its row lists a Tap at F and an Up at F + 1. The frame
  // limit applies to the number written in the script: 100000000 is accepted although its release
  // lands on 100000001. The last row needs a stable sort by frame: frames 5, 2, 5, 2 come out as
  // down and move at 2, then up and down at 5, each pair in file order.
  const Case cases[] = {
      {"down", "at 10 down 540 300", {Cmd(Kind::Down, 10, {540.0f, 300.0f})}},
      {"move with fractions", "at 12 move 560.5 -3", {Cmd(Kind::Move, 12, {560.5f, -3.0f})}},
      {"up", "at 40 up", {Cmd(Kind::Up, 40)}},
      {"axis", "at 50 axis Horizontal 1", {Cmd(Kind::Axis, 50, {}, "Horizontal", 1.0f)}},
      {"negative axis", "at 0 axis Vertical -0.25", {Cmd(Kind::Axis, 0, {}, "Vertical", -0.25f)}},
      {"comments and blank lines",
       "# a tap on the knife\n\n   \n\tat 1 down 5 6   # press\n#at 2 up\nat 3 up#lift\n",
       {Cmd(Kind::Down, 1, {5.0f, 6.0f}), Cmd(Kind::Up, 3)}},
      {"extra spaces and tabs", "  at\t7   move\t 1   2  ", {Cmd(Kind::Move, 7, {1.0f, 2.0f})}},
      {"windows line ends",
       "at 1 down 1 2\r\nat 2 up\r\n",
       {Cmd(Kind::Down, 1, {1.0f, 2.0f}), Cmd(Kind::Up, 2)}},
      {"no final line end", "at 4 up", {Cmd(Kind::Up, 4)}},
      {"a tap presses, and releases in the next frame",
       "at 6 tap Canvas/Next Step  # the button",
       {Cmd(Kind::Tap, 6), Cmd(Kind::Up, 7)}},
      {"the last frame a script may name",
       "at 100000000 tap Knife",
       {Cmd(Kind::Tap, 100'000'000), Cmd(Kind::Up, 100'000'001)}},
      {"decimal exponents", "at 1 down 1e2 2.5E1", {Cmd(Kind::Down, 1, {100.0f, 25.0f})}},
      {"axis at its ends", "at 1 axis Vertical -1", {Cmd(Kind::Axis, 1, {}, "Vertical", -1.0f)}},
      {"empty", "", {}},
      {"only comments", "# nothing to do\n# at all\n", {}},
      {"frames out of order, file order within a frame",
       "at 5 up\nat 2 down 1 1\nat 5 down 2 2\nat 2 move 3 3\n",
       {Cmd(Kind::Down, 2, {1.0f, 1.0f}), Cmd(Kind::Move, 2, {3.0f, 3.0f}), Cmd(Kind::Up, 5),
        Cmd(Kind::Down, 5, {2.0f, 2.0f})}},
  };
  for (const Case& c : cases) {
    // Made anew for each row, so the check below proves that a good script leaves the error text
    // empty.
    std::string error;
    std::optional<InputScript> script = InputScript::Parse(c.text, "tap.txt", error);
    // Stops the test on a refusal, because the script is dereferenced just below.
    ASSERT_TRUE(script.has_value()) << c.label << ": " << error;
    EXPECT_EQ(error, "") << c.label;
    ExpectCommands(*script, c.expected, c.label);
  }
}

// Each row gives a bad text, the line at fault counted from 1, and a piece of the message that
// tells which rule was broken.
TEST(InputScriptParse, BadLinesAreRefusedWithTheFileAndLineNumber) {
  struct Case {
    std::string text;
    int line;
    const char* expected;
  };
  // Numbers must be used up whole: 3.5 is no frame and 1px is no coordinate. The twenty-digit
  // frame doesn't fit in 64 bits, and must be refused rather than wrapped or cut to the limit.
  // Command words and axis names are case-sensitive. A tap followed only by a comment has no path,
  // since the comment is dropped before the arguments are read.
  const Case cases[] = {
      {"at x down 1 2", 1, "\"at FRAME COMMAND ...\" with FRAME a frame number from 0"},
      {"at -1 up", 1, "with FRAME a frame number from 0"},
      {"at 3.5 up", 1, "with FRAME a frame number from 0"},
      {"at 99999999999999999999 up", 1, "with FRAME a frame number from 0"},
      {"at 3", 1, "\"at FRAME COMMAND ...\""},
      {"3 up", 1, "\"at FRAME COMMAND ...\""},
      {"when 3 up", 1, "\"at FRAME COMMAND ...\""},
      {"AT 3 up", 1, "\"at FRAME COMMAND ...\""},
      {"at 3 swipe 1 2", 1, "one of the commands down, move, up, axis, tap"},
      {"at 3 tap   # nowhere", 1, "\"at F tap PATH\" with PATH a node path"},
      {"at 3 Down 1 2", 1, "one of the commands down, move, up, axis"},
      {"at 3 down 1", 1, "\"at F down X Y\" with X and Y in pixels"},
      {"at 3 down 1 2 3", 1, "\"at F down X Y\""},
      {"at 3 down 1px 2", 1, "\"at F down X Y\""},
      {"at 3 move a b", 1, "\"at F move X Y\""},
      {"at 3 down nan 2", 1, "\"at F down X Y\""},
      {"at 3 move 1 inf", 1, "\"at F move X Y\""},
      {"at 3 up now", 1, "\"at F up\""},
      {"at 3 axis Horizontal", 1,
       "\"at F axis NAME VALUE\" with NAME Horizontal or Vertical and VALUE from -1 to 1"},
      {"at 3 axis Horizontal fast", 1, "\"at F axis NAME VALUE\""},
      {"at 3 axis Horizontal nan", 1, "\"at F axis NAME VALUE\""},
      {"at 3 axis Horizontal 1 2", 1, "\"at F axis NAME VALUE\""},
      // A tap's release is frame + 1: a frame near the integer limit overflowed it.
      {"at 9223372036854775807 tap Canvas/Button", 1, "with FRAME a frame number from 0 to 100000000"},
      {"at 100000001 up", 1, "with FRAME a frame number from 0 to 100000000"},
      // Once taken and clamped without a word, though the message names the range.
      {"at 3 axis Horizontal 1.5", 1, "VALUE from -1 to 1"},
      {"at 3 axis Vertical -1.01", 1, "VALUE from -1 to 1"},
      {"at 3 axis Sideways 1", 1, "NAME Horizontal or Vertical"},
      {"at 3 axis horizontal 1", 1, "NAME Horizontal or Vertical"},
      // strtof reads hex floats; a reader of the script would not.
      {"at 3 down 0x10 2", 1, "\"at F down X Y\""},
      {"at 3 move 1 0x1p4", 1, "\"at F move X Y\""},
      {"at 3 axis Horizontal 0x0.8p0", 1, "\"at F axis NAME VALUE\""},
      // The line number counts every line: comments, blank ones and good ones.
      {"# a comment\n\nat 1 down 1 2\nat 2 jump\nat 3 up", 4, "one of the commands"},
      {"at 1 up\r\nat 2 up\r\nat x up\r\n", 3, "with FRAME a frame number"},
  };
  for (const Case& c : cases) {
    std::string error;
    std::optional<InputScript> script = InputScript::Parse(c.text, "scripts/cut.txt", error);
    EXPECT_FALSE(script.has_value()) << c.text;
    // The row with "at 2 jump" on its fourth line gives "scripts/cut.txt:4: expected ". The good
    // line before it must not save the script: one bad line refuses the whole text.
    std::string where = "scripts/cut.txt:" + std::to_string(c.line) + ": expected ";
    // The place has to open the message, while the row's fragment may stand anywhere in it. That
    // lets rows quote just the part of the wording they are about.
    EXPECT_TRUE(error.starts_with(where)) << c.text << "\n -> " << error;
    EXPECT_NE(error.find(c.expected), std::string::npos) << c.text << "\n -> " << error;
  }
}

// Pins the full message once, where the table above checks pieces. The quoted line keeps its
// trailing comment, though the parser ignores it, and leaves out the line end.
TEST(InputScriptParse, TheMessageQuotesTheOffendingLine) {
  std::string error;
  EXPECT_FALSE(InputScript::Parse("at 1 up\nat 2 swipe 4 5  # oops\n", "tap.txt", error));
  EXPECT_EQ(
      error,
      "tap.txt:2: expected one of the commands down, move, up, axis, tap, found \"at 2 swipe 4 5  # oops\"");
}

// Loads the same path twice, first with a bad third line and then with good text, and last a path
// that was never created.
TEST(InputScriptLoad, ReadsAFileAndNamesAMissingOne) {
  // The process id keeps test processes that run at the same time out of each other's directory.
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("snipstitch_input_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::filesystem::path file = dir / "tap.txt";
  {
    // The inner block matters: the stream's destructor flushes and closes the file before Load
    // opens it.
    std::ofstream out(file);
    out << "at 1 down 2 3\nat 2 up\nat 3 bogus\n";
  }
  std::string error;
  EXPECT_FALSE(InputScript::Load(file.string(), error));
  EXPECT_TRUE(error.starts_with(file.string() + ":3: expected ")) << error;

  {
    std::ofstream out(file, std::ios::trunc);
    out << "at 1 down 2 3\nat 2 up\n";
  }
  // The error string still holds the message of the refused load here, so success is judged by the
  // returned optional alone.
  std::optional<InputScript> script = InputScript::Load(file.string(), error);
  ASSERT_TRUE(script.has_value()) << error;
  EXPECT_EQ(script->Commands().size(), 2u);

  // A file that can't be read has no line to blame, so its message goes from the path straight to
  // "expected", without a number.
  std::filesystem::path missing = dir / "gone.txt";
  EXPECT_FALSE(InputScript::Load(missing.string(), error));
  EXPECT_TRUE(error.starts_with(missing.string() + ": expected a readable input script")) << error;
  std::filesystem::remove_all(dir);
}

// Keeps one frame's input by value: pressed and released are edges that belong to that frame, held
// is the state the frame ends in.
struct PointerFrame {
  bool pressed = false;
  bool held = false;
  bool released = false;
  glm::vec2 position{0.0f};
  float horizontal = 0.0f;
};

// Plays the script in a world with nothing in it and notes the pointer as the game saw it in each frame.
std::vector<PointerFrame> Play(const std::string& text, int frames) {
  std::string error;
  std::optional<InputScript> script = InputScript::Parse(text, "play.txt", error);
  // An ASSERT can't be used in a function that returns a value. The empty result takes its place:
  // the caller's check on the number of frames then stops the test.
  EXPECT_TRUE(script.has_value()) << error;
  if (!script) return {};
  World world;
  // The world is given a pointer to the script, so the script must outlive its use. It is declared
  // before the world and is therefore destroyed after it.
  world.SetInputSource(&*script);
  std::vector<PointerFrame> seen;
  for (int i = 0; i < frames; ++i) {
    // The frame runs first and is read afterwards, so entry i shows what the commands of frame i
    // did. Counting starts at 0, as in the scripts.
    world.Frame(1.0f / 60.0f);
    const Pointer& pointer = world.Input().Pointer();
    seen.push_back({pointer.Pressed(), pointer.Held(), pointer.Released(), pointer.Position(),
                    world.Input().Axis("Horizontal")});
  }
  return seen;
}

// Fifteen frames cover 0 to 14, one more than the last command names, to show that the axis value
// stays without a new command.
TEST(InputScriptFeed, PointerPressesHoldsAndReleasesInTheFramesTheScriptNames) {
  std::vector<PointerFrame> seen = Play(R"(
at 2 down 100 200
at 4 move 150 250
at 6 up
at 7 move 5 5      # moving without a finger down presses nothing
at 8 down 10 20
at 8 up            # a tap inside one frame: both edges are seen
at 10 up           # lifting a finger that is not down releases nothing
at 11 down 1 1
at 11 down 2 2     # a second press while held is no new press
at 12 axis Horizontal 0.5
at 13 axis Horizontal -1
)",
                                        15);
  // Must be fatal, as the loop below uses the number of frames seen to index the fixed table.
  ASSERT_EQ(seen.size(), 15u);
  struct Expected {
    bool pressed, held, released;
    glm::vec2 position;
    float horizontal;
  };
  // Frame 8 has both edges but isn't held, because held tells how the frame ends. In frame 11 the
  // second down still moves the pointer to (2, 2), though it adds no press of its own.
  const Expected expected[] = {
      {false, false, false, {0, 0}, 0},     // 0
      {false, false, false, {0, 0}, 0},     // 1
      {true, true, false, {100, 200}, 0},   // 2: down
      {false, true, false, {100, 200}, 0},  // 3: held
      {false, true, false, {150, 250}, 0},  // 4: moved while held
      {false, true, false, {150, 250}, 0},  // 5
      {false, false, true, {150, 250}, 0},  // 6: up, where it was
      {false, false, false, {5, 5}, 0},     // 7
      {true, false, true, {10, 20}, 0},     // 8: down and up
      {false, false, false, {10, 20}, 0},   // 9
      {false, false, false, {10, 20}, 0},   // 10
      {true, true, false, {2, 2}, 0},       // 11
      {false, true, false, {2, 2}, 0.5f},   // 12: the axis holds its value...
      {false, true, false, {2, 2}, -1.0f},  // 13
      {false, true, false, {2, 2}, -1.0f},  // 14: ...until it is set again
  };
  for (size_t frame = 0; frame < seen.size(); ++frame) {
    SCOPED_TRACE("frame " + std::to_string(frame));
    EXPECT_EQ(seen[frame].pressed, expected[frame].pressed);
    EXPECT_EQ(seen[frame].held, expected[frame].held);
    EXPECT_EQ(seen[frame].released, expected[frame].released);
    EXPECT_EQ(seen[frame].position, expected[frame].position);
    EXPECT_EQ(seen[frame].horizontal, expected[frame].horizontal);
  }
}

// Reads the pointer in its first-frame hook and its tick, as the game does, and notes the edges it saw.
class PointerReader final : public Component {
 public:
  static constexpr std::string_view kTypeName = "PointerReader";
  // Filled in call order, so the list also shows which hook ran first within a frame.
  std::vector<std::string> notes;

 protected:
  void OnStart() override { Note("start"); }
  void OnTick(float /*dt*/) override { Note("tick"); }

 private:
  // Adds nothing in a frame without an edge. A release in the tick of frame 3 becomes "tick
  // released 3".
  void Note(const std::string& hook) {
    const Pointer& pointer = GetWorld().Input().Pointer();
    std::string frame = std::to_string(GetWorld().Clock().frame);
    if (pointer.Pressed()) notes.push_back(hook + " pressed " + frame);
    if (pointer.Released()) notes.push_back(hook + " released " + frame);
  }
};

// The press of frame 0 is seen by both the start hook and the tick, so input must be applied
// before either runs. It must also be gone by frame 1, or further notes would follow.
TEST(InputScriptFeed, CommandsReachTheGameInTheInputPhaseOfTheirFrame) {
  std::string error;
  std::optional<InputScript> script = InputScript::Parse("at 0 down 1 1\nat 3 up\n", "edges.txt", error);
  ASSERT_TRUE(script.has_value()) << error;
  World world;
  // Set before the first Frame call, since the script already has a command for frame 0.
  world.SetInputSource(&*script);
  auto* reader = world.CreateNode("Reader")->AddComponent<PointerReader>();
  // Runs frames 0 to 4, one past the release, so an edge that lingered would show. The step is 0.1
  // s here and 1/60 s in Play: scripts count frames, not seconds.
  for (int i = 0; i < 5; ++i) world.Frame(0.1f);
  EXPECT_EQ(reader->notes,
            (std::vector<std::string>{"start pressed 0", "tick pressed 0", "tick released 3"}));
}

}  // namespace
}  // namespace engine
