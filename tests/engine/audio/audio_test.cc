// The world's sound: the record of cues frame by frame (what tests and dumps see), held loops that stop in
// the first frame nobody holds them, the null device's time, and the dump's "sound" section.
#include "engine/audio/audio.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/component.h"
#include "engine/core/scene_dump.h"
#include "engine/core/world.h"
#include "tests/support/log_expect.h"

namespace engine {
namespace {

constexpr float kDt = 1.0f / 60.0f;

// Holds the loop "hum" from its tick while `holding` says so, and plays "blip" on the frames listed.
class Holder final : public Component {
 public:
  static constexpr std::string_view kTypeName = "Holder";
  void Reflect(Visitor&) override {}
  bool holding = false;
  std::vector<int64_t> blips;
  void OnTick(float /*dt*/) override {
    Audio& audio = AudioOf(GetWorld());
    if (holding) audio.HoldLoop("hum", 0.5f);
    for (int64_t frame : blips) {
      if (frame == GetWorld().Clock().frame) audio.Play("blip", 0.8f, 1.25f);
    }
  }
};

struct SoundWorld {
  World world;
  Holder* holder = nullptr;
  SoundWorld() {
    Audio& audio = AudioOf(world);
    audio.Add(SoundClip::FromFloat("hum", 48000, std::vector<float>(4800, 0.1f)));
    audio.Add(SoundClip::FromFloat("blip", 48000, std::vector<float>(4800, 0.1f)));  // 0.1 s
    holder = world.CreateNode("Holder")->AddComponent<Holder>();
  }
  Audio& Sound() { return AudioOf(world); }
};

TEST(Audio, HeldLoopsStartInTheirFirstFrameAndStopInTheFirstFrameNotHeld) {
  SoundWorld w;
  w.world.Frame(kDt);  // frame 0
  w.holder->holding = true;
  for (int i = 0; i < 5; ++i) w.world.Frame(kDt);  // frames 1 to 5
  EXPECT_TRUE(w.Sound().IsHeld("hum"));
  w.holder->holding = false;
  w.world.Frame(kDt);  // frame 6
  EXPECT_FALSE(w.Sound().IsHeld("hum"));
  const auto& record = w.Sound().History();
  ASSERT_EQ(record.size(), 2u);
  EXPECT_EQ(record[0].sound, "hum");
  EXPECT_EQ(record[0].kind, CueKind::LoopStart);
  EXPECT_EQ(record[0].frame, 1);
  EXPECT_FLOAT_EQ(record[0].volume, 0.5f);
  EXPECT_EQ(record[1].kind, CueKind::LoopStop);
  EXPECT_EQ(record[1].frame, 6);
  // A loop held again starts again.
  w.holder->holding = true;
  w.world.Frame(kDt);
  EXPECT_TRUE(w.Sound().IsHeld("hum"));
  EXPECT_EQ(w.Sound().History().back().kind, CueKind::LoopStart);
}

TEST(Audio, TheNullDeviceMovesTheVoicesOnByTheFramesTime) {
  SoundWorld w;
  w.holder->blips = {0};
  w.world.Frame(kDt);
  EXPECT_EQ(w.Sound().GetMixer().ActiveVoices(), 1u);
  // 0.1 s at pitch 1.25 is 0.08 s, 4.8 frames at 60 a second: the blip has ended by the end of frame 4.
  for (int i = 0; i < 3; ++i) w.world.Frame(kDt);
  EXPECT_EQ(w.Sound().GetMixer().ActiveVoices(), 1u);
  w.world.Frame(kDt);
  EXPECT_EQ(w.Sound().GetMixer().ActiveVoices(), 0u);
}

// A clip made later keeps its promised length from the start: the null device plays it through on that alone,
// never making it; its samples are made once, at the first read, cut or padded with silence to the length.
TEST(Audio, AClipMadeLaterIsMadeAtItsFirstReadAndNeverOnTheNullDevice) {
  struct Case {
    const char* what;
    size_t made;  // samples `make` gives for a clip of 4,800 frames
  };
  for (const Case c : {Case{"as promised", 4800}, Case{"too many", 5000}, Case{"too few", 100}}) {
    SCOPED_TRACE(c.what);
    int makes = 0;
    auto clip = SoundClip::Later("blip", 48000, 4800, [&makes, &c] {
      ++makes;
      return std::vector<float>(c.made, 2.0f);
    });
    SoundWorld w;
    w.Sound().Add(clip);
    w.holder->blips = {0};
    for (int i = 0; i < 6; ++i) w.world.Frame(kDt);
    EXPECT_EQ(w.Sound().GetMixer().ActiveVoices(), 0u) << "the blip played its 0.1 s through";
    EXPECT_EQ(makes, 0);
    EXPECT_FLOAT_EQ(clip->Duration(), 0.1f);
    const std::vector<float>& samples = clip->Samples();
    ASSERT_EQ(samples.size(), 4800u);
    EXPECT_EQ(samples.front(), 1.0f) << "clamped, as FromFloat clamps";
    EXPECT_EQ(samples.back(), c.made >= 4800 ? 1.0f : 0.0f);
    EXPECT_EQ(clip->Peak(), 1.0f);
    EXPECT_EQ(makes, 1);
  }
}

TEST(Audio, TheDumpListsTheCuesOfItsFrameAndTheRecord) {
  SoundWorld w;
  w.holder->blips = {2};
  for (int i = 0; i < 3; ++i) w.world.Frame(kDt);
  nlohmann::json dump = nlohmann::json::parse(DumpWorld(w.world));
  const nlohmann::json& sound = dump["sound"];
  EXPECT_EQ(sound["device"], "silent");
  EXPECT_EQ(sound["muted"], false);
  ASSERT_EQ(sound["cues"].size(), 1u);
  EXPECT_EQ(sound["cues"][0]["sound"], "blip");
  EXPECT_EQ(sound["cues"][0]["kind"], "play");
  EXPECT_DOUBLE_EQ(sound["cues"][0]["volume"].get<double>(), 0.8);
  EXPECT_DOUBLE_EQ(sound["cues"][0]["pitch"].get<double>(), 1.25);
  EXPECT_EQ(sound["played"], nlohmann::json::parse(R"([[2, "blip", "play", 0.8]])"));
  w.world.Frame(kDt);
  EXPECT_TRUE(nlohmann::json::parse(DumpWorld(w.world))["sound"]["cues"].empty());
}

TEST(Audio, ASoundTheWorldDoesNotHaveIsReportedOnceAndPlaysNothing) {
  testing::ExpectLog(LogLevel::Error, "no sound \"missing\"");
  SoundWorld w;
  EXPECT_FALSE(w.Sound().Play("missing"));
  EXPECT_FALSE(w.Sound().Play("missing"));
  EXPECT_TRUE(w.Sound().History().empty());
  EXPECT_EQ(testing::LoggedText().find("missing"), testing::LoggedText().rfind("missing"));
}

TEST(Audio, TheRecordIsBounded) {
  SoundWorld w;
  for (size_t i = 0; i < Audio::kHistory + 100; ++i) w.Sound().Play("blip");
  EXPECT_EQ(w.Sound().History().size(), Audio::kHistory);
  EXPECT_LE(w.Sound().GetMixer().ActiveVoices(), w.Sound().GetMixer().Capacity());
}

}  // namespace
}  // namespace engine
