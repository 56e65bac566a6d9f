/*
 * Counts the coin total up from its value before the level's payment to the value after it,
 * ticking as the number changes, then plays a chime, a scale effect on the icon and a burst of
 * sparks. OnStart picks the path: with no payment the node hides itself, otherwise Count runs as a
 * task and starts Burst at its end. Both add up the world's frame time, so slow frames make bigger
 * steps rather than a longer show.
 */
#include "game/ui/coin_count_up.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/load_check.h"
#include "engine/core/world.h"
#include "engine/ui/image.h"
#include "game/audio/sound_cues.h"
#include "game/flow/level_earnings.h"
#include "game/fx/node_tweens.h"

namespace game {

void CoinCountUp::Reflect(engine::Visitor& v) {
  v("totalTxt", totalTxt);
  v("gainTxt", gainTxt);
  v("coinIcon", coinIcon);
  v("sparks", sparks);
  v("burstDistance", burstDistance);
  v("holdTime", holdTime);
  v("countTime", countTime);
  v("burstTime", burstTime);
  if (v.Dumping()) {
    v("shown", shown);
    v("landed", landed);
  }
}

void CoinCountUp::CheckLoaded(engine::LoadCheck& check) const {
  check.Require(totalTxt.Get() != nullptr, "totalTxt", "the Label the total counts up on");
  // One check covers all three times, so a negative burstTime is also reported under holdTime.
  check.Require(holdTime >= 0.0f && countTime >= 0.0f && burstTime >= 0.0f, "holdTime",
                "times of 0 seconds or more (holdTime, countTime, burstTime)");
}

void CoinCountUp::OnStart() {
  const LevelEarnings* earnings = LevelEarnings::Of(GetWorld());
  if (!earnings || !earnings->Paid()) {
    GetNode()->SetActive(false);
    return;
  }
  const LevelEarnings::Payment& payment = earnings->LastPayment();
  if (gainTxt) gainTxt->text = std::string(1, '+').append(std::to_string(payment.paid));
  Show(payment.before);
  StartTask(Count(payment.before, payment.after));
}

void CoinCountUp::Show(int32_t total) {
  shown = total;
  if (totalTxt) totalTxt->text = std::to_string(total);
}

engine::Task CoinCountUp::Count(int32_t before, int32_t after) {
  co_await engine::Seconds(holdTime);
  const auto span = static_cast<double>(after - before);
  float t = 0.0f;
  while (t < countTime) {
    co_await engine::NextFrame();
    t += GetWorld().DeltaTime();
    const float share = countTime > 0.0f ? std::min(t / countTime, 1.0f) : 1.0f;
    // Eased out: quick at first, settling onto the total.
    const double eased = 1.0 - (1.0 - share) * (1.0 - share);
    // At half the time share is 0.5 and eased 0.75, so a count from 100 to 200 reads 175. Frames
    // that round to the number already shown stay silent: a gain of 3 ticks at most 3 times.
    const auto value = static_cast<int32_t>(before + std::lround(span * eased));
    if (value != shown) SoundCues::Play(GetWorld(), Cue::CoinFillTick, 0.8f, 1.0f + 0.5f * share);
    Show(value);
  }
  // With a countTime of 0 the loop never runs, and this line alone brings the label to the total.
  Show(after);
  landed = true;
  SoundCues::Play(GetWorld(), Cue::PurchaseChime);
  if (coinIcon) StartTask(ExtensionMethod::BlewUpScale(coinIcon, coinIcon->LocalScale(), 0.35f, 4.0f));
  if (!sparks.empty()) StartTask(Burst());
}

engine::Task CoinCountUp::Burst() {
  // Each coin flies out along its own direction, evenly round, and fades as it goes.
  const size_t count = sparks.size();
  std::vector<glm::vec2> home(count);
  for (size_t i = 0; i < count; ++i) {
    if (!sparks[i]) continue;
    home[i] = sparks[i]->anchoredPosition;
    sparks[i]->GetNode()->SetActive(true);
  }
  float t = 0.0f;
  while (t < burstTime) {
    const float share = burstTime > 0.0f ? std::min(t / burstTime, 1.0f) : 1.0f;
    const float out = 1.0f - (1.0f - share) * (1.0f - share);
    for (size_t i = 0; i < count; ++i) {
      engine::UiRect* spark = sparks[i].Get();
      if (!spark) continue;
      // Sine drives x and cosine y, so spark 0 flies along y; with 4 sparks, spark 1 is a quarter
      // turn on, along x. A null entry keeps its place in the ring and leaves a gap.
      const float angle = 6.2831853f * static_cast<float>(i) / static_cast<float>(count);
      // Worked out from the home position each frame, not added to the last one, so frame rate
      // does not change the distance flown.
      spark->anchoredPosition = home[i] + glm::vec2(std::sin(angle), std::cos(angle)) * burstDistance * out;
      if (auto* image = spark->GetComponent<engine::Image>()) image->color.a = 1.0f - share;
    }
    co_await engine::NextFrame();
    t += GetWorld().DeltaTime();
  }
  for (size_t i = 0; i < count; ++i) {
    if (!sparks[i]) continue;
    sparks[i]->anchoredPosition = home[i];
    sparks[i]->GetNode()->SetActive(false);
  }
}

}  // namespace game
