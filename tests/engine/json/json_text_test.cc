// Reading JSON text: the quick reading of well-formed text gives the very document the library's parser gives
// (every value and its type: signed, unsigned, double), and whatever it is not sure of is read by the library's
// parser, so refusals keep their place and message. Compared over a table of texts, the shipped scene files and
// seeded damage to one of them.
#include "engine/json/json_text.h"

#include <filesystem>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/scratch_dir.h"

namespace engine {
namespace {

// The first place two documents differ (a value or its type), or "" when they are the same.
std::string Difference(const Json& a, const Json& b) {
  std::vector<std::pair<const Json*, const Json*>> pending{{&a, &b}};
  while (!pending.empty()) {
    auto [x, y] = pending.back();
    pending.pop_back();
    if (x->type() != y->type()) return "types differ: " + x->dump() + " against " + y->dump();
    if (x->is_object()) {
      if (x->size() != y->size()) return "objects differ in size: " + x->dump() + " against " + y->dump();
      for (auto i = x->begin(), j = y->begin(); i != x->end(); ++i, ++j) {
        if (i.key() != j.key()) return "keys differ: " + i.key() + " against " + j.key();
        pending.emplace_back(&i.value(), &j.value());
      }
    } else if (x->is_array()) {
      if (x->size() != y->size()) return "arrays differ in size: " + x->dump() + " against " + y->dump();
      for (size_t i = 0; i < x->size(); ++i) pending.emplace_back(&(*x)[i], &(*y)[i]);
    } else if (x->is_number_float() ? (x->get<double>() != y->get<double>() ||
                                       std::signbit(x->get<double>()) != std::signbit(y->get<double>()))
                                    : *x != *y) {
      return "values differ: " + x->dump() + " against " + y->dump();
    }
  }
  return "";
}

// The two readings agree on `text`: both give the same document, or both refuse it at the same place with the
// same message. Returns whether it was read.
bool ReadTheSame(const std::string& text) {
  JsonTextError quickError;
  JsonTextError carefulError;
  const std::optional<Json> quick = ParseJsonText(text, quickError);
  const std::optional<Json> careful = ParseJsonTextCarefully(text, carefulError);
  EXPECT_EQ(quick.has_value(), careful.has_value()) << text;
  if (quick && careful) {
    EXPECT_EQ(Difference(*quick, *careful), "") << text;
  } else if (!quick && !careful) {
    EXPECT_EQ(quickError.byte, carefulError.byte) << text;
    EXPECT_EQ(quickError.place, carefulError.place) << text;
    EXPECT_EQ(quickError.message, carefulError.message) << text;
  }
  return quick.has_value();
}

TEST(JsonText, TheQuickReadingGivesTheLibrarysDocumentOrLeavesTheTextToIt) {
  const std::string deep = std::string(kMaxJsonDepth, '[') + std::string(kMaxJsonDepth, ']');
  const std::string tooDeep = "[" + deep + "]";
  const struct {
    std::string text;
    bool read;
  } cases[] = {
      // Numbers as the library keeps them.
      {"0", true},
      {"-0", true},
      {"-0.0", true},
      {"[1, -1, 1.5, -2.25e-3, 1E+5, 1e5, 0.1, 123456789.123456789]", true},
      {"18446744073709551615", true},    // the largest unsigned
      {"18446744073709551616", true},    // one past: a double
      {"-9223372036854775808", true},    // the least signed
      {"-9223372036854775809", true},    // one past: a double
      {"1e-400", true},                  // rounds to zero
      {"4.9e-324", true},                // the least double above zero
      {"1.7976931348623157e308", true},  // the largest double
      {"1e400", false},                  // too large for a double
      {"-1e400", false},
      {"01", false},
      {"1.", false},
      {".5", false},
      {"+1", false},
      {"-", false},
      {"1e", false},
      {"1e+", false},
      {"0x10", false},
      // Strings.
      {R"("")", true},
      {R"("plain text")", true},
      {R"("\" \\ \/ \b \f \n \r \t")", true},
      {R"("\u00e9 \ud83d\ude00")", true},
      {"\"caf\xc3\xa9\"", true},
      {"\"\xff\"", false},  // not UTF-8
      {"\"a\nb\"", false},  // a control character
      {"\"\x7f\"", true},
      {R"("\x")", false},
      {R"("open)", false},
      // Containers, literals, spacing.
      {"{}", true},
      {"[]", true},
      {" \t\r\n{ \"a\" : [ true , false , null ] , \"b\" : { } } \n", true},
      {R"({"b": 1, "a": 2, "c": {"z": [], "y": {}}})", true},
      {R"({"a": 1, "a": 2})", false},  // a key twice
      {R"({"a": 1,})", false},
      {"[1, 2,]", false},
      {"[1 2]", false},
      {R"({"a" 1})", false},
      {R"({a: 1})", false},
      {"tru", false},
      {"nul", false},
      {"truex", false},
      {"[] []", false},
      {"", false},
      {"   ", false},
      {"\xef\xbb\xbf{}", true},  // a byte-order mark, which the library skips
      {deep, true},
      {tooDeep, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 60));
    EXPECT_EQ(ReadTheSame(c.text), c.read);
  }
}

TEST(JsonText, TheShippedScenesAndTheirDamagedCopiesReadTheSame) {
  const std::filesystem::path scenes = std::filesystem::path(SNIP_CONTENT_DIR) / "scenes";
  for (const char* name : {"game.json", "shop.json", "demo.json", "scenes.json"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(ReadTheSame(testing::ReadText(scenes / name)));
  }
  // One character taken out, put in or changed, at seeded places of a small scene.
  const std::string demo = testing::ReadText(scenes / "demo.json");
  const std::string characters = "{}[],:\"\\ 0123456789.eE+-atfnu\x01\x80";
  std::mt19937 random(33);
  for (int i = 0; i < 400; ++i) {
    std::string text = demo;
    const size_t at = random() % text.size();
    const char character = characters[random() % characters.size()];
    switch (i % 3) {
      case 0:
        text.erase(at, 1);
        break;
      case 1:
        text.insert(at, 1, character);
        break;
      default:
        text[at] = character;
        break;
    }
    SCOPED_TRACE("damage " + std::to_string(i) + " at byte " + std::to_string(at));
    ReadTheSame(text);
  }
}

}  // namespace
}  // namespace engine
