// The game scene, mutated as a careless designer might leave it: a field dropped, a list emptied, a reference
// pointed elsewhere or at nothing, a step repeated, an index set out of range. Every mutant must either be
// refused at load with a message naming the file and the place, or play 1,200 frames with the autoplay bot
// at the controls without a crash (CI runs this under the sanitizers too, so without a sanitizer report).
//
// SNIP_MUTATIONS (default 24) mutants from SNIP_MUTATION_SEED (default 1); scripts/soak mutate runs
// thousands. Each mutant is described on stderr before it plays and kept in the scratch directory, so a crash
// names it.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/autoplay_bot.h"
#include "app/play_check.h"
#include "app/register_all_types.h"
#include "engine/core/field_io.h"
#include "engine/core/random.h"
#include "engine/core/scene_loader.h"
#include "engine/core/world.h"
#include "engine/json/json_text.h"
#include "engine/log/log.h"
#include "game/flow/game_manager.h"
#include "tests/app/autoplay/game_scene_world.h"
#include "tests/app/robustness/soak_settings.h"
#include "tests/support/scratch_dir.h"

namespace app {
namespace {

using engine::Json;

// A level takes the bot under 20 s of game time; three minutes is a level that cannot be finished.
constexpr int kFramesPerLevel = 3 * 60 * 60;

// Every value inside the components' fields of the scene's nodes, by JSON pointer, with what it holds.
struct Place {
  Json::json_pointer pointer;
  const Json* value;
};

void CollectValues(const Json& value, const Json::json_pointer& at, std::vector<Place>& out) {
  out.push_back({at, &value});
  if (value.is_object()) {
    for (const auto& [key, item] : value.items()) CollectValues(item, at / key, out);
  } else if (value.is_array()) {
    for (size_t i = 0; i < value.size(); ++i) CollectValues(value[i], at / i, out);
  }
}

void CollectFields(const Json& node, const Json::json_pointer& at, std::vector<Place>& out) {
  if (node.contains("components")) {
    const Json& components = node["components"];
    for (size_t i = 0; i < components.size(); ++i) {
      if (components[i].contains("fields")) {
        CollectValues(components[i]["fields"], at / "components" / i / "fields", out);
      }
    }
  }
  if (node.contains("children")) {
    for (size_t i = 0; i < node["children"].size(); ++i) {
      CollectFields(node["children"][i], at / "children" / i, out);
    }
  }
}

// Strings that name something in the scene: node and component paths, templates.
bool LooksLikeReference(const Json& value) {
  if (!value.is_string()) return false;
  const std::string& text = value.get_ref<const std::string&>();
  return text.find('/') != std::string::npos || (!text.empty() && text[0] == '@');
}

class Mutator {
 public:
  Mutator(const Json& scene, uint64_t seed) : scene_(scene), random_(seed) {
    for (size_t i = 0; i < scene["nodes"].size(); ++i) {
      CollectFields(scene["nodes"][i], Json::json_pointer("/nodes") / i, places_);
    }
    for (const Place& place : places_) {
      if (LooksLikeReference(*place.value)) references_.push_back(place.value->get<std::string>());
    }
  }

  // A mutant of the scene, and what was done to it.
  std::pair<Json, std::string> Next() {
    Json mutant = scene_;
    std::string what;
    while (what.empty()) what = MutateOnce(mutant);
    return {std::move(mutant), what};
  }

 private:
  template <class Pred>
  const Place* Pick(Pred pred) {
    std::vector<const Place*> fits;
    for (const Place& place : places_) {
      if (pred(place)) fits.push_back(&place);
    }
    if (fits.empty()) return nullptr;
    return fits[std::uniform_int_distribution<size_t>(0, fits.size() - 1)(random_)];
  }

  std::string MutateOnce(Json& mutant) {
    switch (std::uniform_int_distribution<int>(0, 5)(random_)) {
      case 0: {  // drop a field
        const Place* place = Pick([this](const Place& p) {
          return p.pointer.back() != "fields" && scene_.at(p.pointer.parent_pointer()).is_object();
        });
        if (!place) return "";
        mutant[place->pointer.parent_pointer()].erase(place->pointer.back());
        return "dropped " + place->pointer.to_string();
      }
      case 1: {  // empty a list
        const Place* place = Pick([](const Place& p) { return p.value->is_array() && !p.value->empty(); });
        if (!place) return "";
        mutant[place->pointer] = Json::array();
        return "emptied " + place->pointer.to_string();
      }
      case 2: {  // point a reference elsewhere, or at nothing
        const Place* place = Pick([](const Place& p) { return LooksLikeReference(*p.value); });
        if (!place || references_.empty()) return "";
        const bool toNull = std::uniform_int_distribution<int>(0, 3)(random_) == 0;
        const std::string other =
            references_[std::uniform_int_distribution<size_t>(0, references_.size() - 1)(random_)];
        mutant[place->pointer] = toNull ? Json(nullptr) : Json(other);
        return "pointed " + place->pointer.to_string() + " at " + (toNull ? "null" : other);
      }
      case 3: {  // repeat an entry of a list (a step, a cut line, a level)
        const Place* place = Pick([](const Place& p) { return p.value->is_array() && !p.value->empty(); });
        if (!place) return "";
        Json& list = mutant[place->pointer];
        const size_t from = std::uniform_int_distribution<size_t>(0, list.size() - 1)(random_);
        const size_t to = std::uniform_int_distribution<size_t>(0, list.size())(random_);
        Json copy = list[from];
        list.insert(list.begin() + static_cast<std::ptrdiff_t>(to), std::move(copy));
        return "repeated entry " + std::to_string(from) + " of " + place->pointer.to_string() + " at " +
               std::to_string(to);
      }
      case 4: {  // an index (any whole number) out of range
        const Place* place = Pick([](const Place& p) { return p.value->is_number_integer(); });
        if (!place) return "";
        const int32_t values[] = {-1, 100'000, 3, -2'147'483'647 - 1, 2'147'483'647};
        const int32_t value =
            values[std::uniform_int_distribution<size_t>(0, std::size(values) - 1)(random_)];
        mutant[place->pointer] = value;
        return "set " + place->pointer.to_string() + " to " + std::to_string(value);
      }
      default: {  // the step kinds of a level, in another order or repeated
        const Place* place =
            Pick([](const Place& p) { return p.value->is_string() && p.pointer.back() == "thriftTypes"; });
        if (!place) return "";
        const char* kinds[] = {"Cutting", "Peeling"};
        const char* kind = kinds[std::uniform_int_distribution<int>(0, 1)(random_)];
        mutant[place->pointer] = kind;
        return "made " + place->pointer.to_string() + " " + kind;
      }
    }
  }

  const Json& scene_;
  std::mt19937_64 random_;
  std::vector<Place> places_;
  std::vector<std::string> references_;
};

TEST(SceneMutation, EveryMutantIsRefusedWithAMessageOrPlaysWithoutACrash) {
  RegisterAllTypes();
  const uint64_t seed = testing::EnvNumber("SNIP_MUTATION_SEED", 1);
  const uint64_t count = testing::EnvNumber("SNIP_MUTATIONS", 24);
  const std::filesystem::path gameFile = testing::ContentScenes() / "game.json";
  engine::JsonTextError error;
  const std::optional<Json> scene = engine::ParseJsonText(engine::testing::ReadText(gameFile), error);
  ASSERT_TRUE(scene) << error.message;
  // Mutants warn and log errors as they play; what counts here is that nothing crashes.
  engine::Log::SetSink([](const engine::LogLine&) {});

  engine::testing::ScratchDir scratch;
  Mutator mutator(*scene, seed);
  int refused = 0;
  int stuck = 0;
  for (uint64_t n = 0; n < count; ++n) {
    auto [mutant, what] = mutator.Next();
    const std::string label = "mutant " + std::to_string(n) + " of seed " + std::to_string(seed);
    const std::filesystem::path file = scratch.Write("mutant.json", mutant.dump(2));
    std::fprintf(stderr, "%s: %s (%s)\n", label.c_str(), what.c_str(), file.c_str());
    SCOPED_TRACE(label + ": " + what);

    engine::Random::Global().Seed(n);
    engine::World world;
    world.SetSceneList({{"game", file}});
    if (!world.LoadSceneNow(0)) {
      ++refused;
      EXPECT_TRUE(world.LoadError().starts_with(file.string() + ": ")) << world.LoadError();
      EXPECT_NE(world.LoadError().find("expected"), std::string::npos) << world.LoadError();
      continue;
    }
    AutoplayBot bot;
    world.SetInputSource(&bot);
    // An accepted mutant is one a player can finish: the bot plays the level to its end.
    const engine::Ref<game::GameManager> manager = game::GameManager::Handle(world);
    for (int frame = 0; frame < kFramesPerLevel && manager && world.LoadError().empty(); ++frame) {
      world.Frame(testing::kDt);
    }
    if (manager) {
      ++stuck;
      std::fprintf(stderr, "%s: accepted and stuck: level %d, step %d, last move \"%s\"\n", label.c_str(),
                   manager->CurLvlInd(), manager->CurDIYInd(), bot.LastMove().c_str());
    }
  }
  EXPECT_EQ(stuck, 0) << "mutants accepted at load that the bot could not finish (listed on stderr)";
  std::fprintf(stderr, "%d of %llu mutants refused at load, the rest played\n", refused,
               static_cast<unsigned long long>(count));
}

// The field sweep: each field of each component of the game scene and the shop left out in turn (the
// default then stands). Each such scene is refused at load, or --check --play plays every level and the shop
// to the end: none is accepted and then stuck. CI: SNIP_SWEEP (default 30) fields of each scene, drawn from
// SNIP_MUTATION_SEED; SNIP_SWEEP=0 (scripts/soak sweep) every field.
TEST(SceneFieldSweep, EveryFieldLeftOutIsRefusedOrTheSceneStillPlaysToItsEnd) {
  RegisterAllTypes();
  const uint64_t seed = testing::EnvNumber("SNIP_MUTATION_SEED", 1);
  const uint64_t sample = testing::EnvNumber("SNIP_SWEEP", 30);
  engine::Log::SetSink([](const engine::LogLine&) {});
  engine::testing::ScratchDir scratch;
  for (const char* name : {"game.json", "shop.json"}) {
    engine::JsonTextError error;
    const std::optional<Json> scene =
        engine::ParseJsonText(engine::testing::ReadText(testing::ContentScenes() / name), error);
    ASSERT_TRUE(scene) << error.message;
    std::vector<Place> places;
    for (size_t i = 0; i < (*scene)["nodes"].size(); ++i) {
      CollectFields((*scene)["nodes"][i], Json::json_pointer("/nodes") / i, places);
    }
    // The fields themselves: the direct members of each component's "fields".
    std::vector<Json::json_pointer> fields;
    for (const Place& place : places) {
      if (!place.pointer.empty() && place.pointer.parent_pointer().back() == "fields")
        fields.push_back(place.pointer);
    }
    std::mt19937_64 random(seed);
    std::shuffle(fields.begin(), fields.end(), random);
    if (sample > 0 && sample < fields.size()) fields.resize(sample);
    for (const Json::json_pointer& field : fields) {
      SCOPED_TRACE(std::string(name) + ": left out " + field.to_string());
      Json mutant = *scene;
      mutant[field.parent_pointer()].erase(field.back());
      const std::filesystem::path file = scratch.Write(name, mutant.dump());
      std::ostringstream out;
      const int status = PlayCheckSceneFiles({file.string()}, out);
      engine::Log::SetEcho(false);
      if (status == 0) continue;
      EXPECT_EQ(out.str().find("did not finish"), std::string::npos) << "accepted and stuck:\n" << out.str();
      EXPECT_EQ(out.str().find(": the shop: "), std::string::npos) << "accepted and stuck:\n" << out.str();
    }
  }
}

}  // namespace
}  // namespace app
