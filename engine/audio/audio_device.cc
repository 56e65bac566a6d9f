/*
 * Converts elapsed seconds into whole mixer frames and carries the fraction over to the next call.
 */
#include "engine/audio/audio_device.h"

#include <cmath>

#include "engine/audio/mixer.h"

namespace engine {

void NullAudioDevice::Pump(Mixer& mixer, float seconds) {
  if (!std::isfinite(seconds) || seconds <= 0.0f) return;
  owed_ += static_cast<double>(seconds) * Mixer::kSampleRate;
  // At 48000 Hz, 0.0167 s owes about 801.6 frames: 801 go out, 0.6 stays.
  double whole = std::floor(owed_);
  owed_ -= whole;
  mixer.Advance(static_cast<size_t>(whole));
}

}  // namespace engine
