// Every component, asset and record type the game declares can be named in a scene file: the test reads the
// type names from the game's headers (kTypeName, kRecordType), so a new type that is not registered fails
// here rather than in the first scene that uses it.
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/type_registry.h"
#include "tests/game/game_test_world.h"

namespace game {
namespace {

struct DeclaredType {
  std::string name;
  bool record;  // kRecordType; else kTypeName or kAssetType (a component or an asset)
  std::string file;
};

std::vector<DeclaredType> DeclaredGameTypes() {
  std::filesystem::path gameDir = std::filesystem::path(SNIP_FIXTURES_DIR) / ".." / ".." / "game";
  std::regex declaration(
      R"re(static constexpr std::string_view (kTypeName|kRecordType|kAssetType) = "([^"]+)")re");
  std::vector<DeclaredType> found;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(gameDir)) {
    if (entry.path().extension() != ".h") continue;
    std::ifstream in(entry.path());
    std::stringstream text;
    text << in.rdbuf();
    std::string source = text.str();
    for (std::sregex_iterator it(source.begin(), source.end(), declaration), end; it != end; ++it) {
      found.push_back({(*it)[2], (*it)[1] == "kRecordType", entry.path().filename().string()});
    }
  }
  return found;
}

TEST(GameTypes, EveryDeclaredTypeIsRegistered) {
  testing::RegisterTypes();
  const engine::TypeRegistry& types = engine::TypeRegistry::Global();
  std::vector<DeclaredType> declared = DeclaredGameTypes();
  // The game's flow, UI, stations, effects and art all declare some.
  EXPECT_GT(declared.size(), 20u);
  for (const DeclaredType& type : declared) {
    SCOPED_TRACE(type.file + ": " + type.name);
    if (type.record) {
      EXPECT_NE(types.CreateRecord(type.name), nullptr) << "register the record type";
    } else {
      EXPECT_TRUE(types.FindComponent(type.name) || types.CreateAsset(type.name))
          << "register the component or asset type";
    }
  }
}

}  // namespace
}  // namespace game
