#include "engine/audio/openal/openal_device.h"

#include <algorithm>
#include <cmath>

#include <AL/al.h>
#include <AL/alc.h>

#include "engine/audio/mixer.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

namespace engine {
namespace {

ALCdevice* AsDevice(void* device) {
  return static_cast<ALCdevice*>(device);
}
ALCcontext* AsContext(void* context) {
  return static_cast<ALCcontext*>(context);
}

}  // namespace

std::unique_ptr<OpenAlDevice> OpenAlDevice::Open(std::string& why) {
  ALCdevice* device = alcOpenDevice(nullptr);
  if (!device) {
    why = "no audio output device";
    return nullptr;
  }
  ALCcontext* context = alcCreateContext(device, nullptr);
  if (!context || !alcMakeContextCurrent(context)) {
    if (context) alcDestroyContext(context);
    alcCloseDevice(device);
    why = "the audio device would not open a context";
    return nullptr;
  }
  std::unique_ptr<OpenAlDevice> made(new OpenAlDevice());
  made->device_ = device;
  made->context_ = context;
  alGetError();
  alGenSources(1, &made->source_);
  alGenBuffers(kBuffers, made->buffers_.data());
  if (alGetError() != AL_NO_ERROR) {
    why = "the audio device would not make a source and its buffers";
    return nullptr;  // the destructor lets go of the device
  }
  alSourcef(made->source_, AL_GAIN, 1.0f);
  if (const ALCchar* name = alcGetString(device, ALC_DEVICE_SPECIFIER); name && *name) {
    made->name_ = std::string("openal: ") + name;
  }
#ifdef __EMSCRIPTEN__
  // Browsers start an audio context suspended until the page has a user gesture. The page (web/pre.js)
  // calls this on the first touch, click or key, inside the gesture's own event. (No "===" in EM_ASM: the
  // C++ side's formatting splits it; plain equality does here.)
  // The browser test reaches the context through snipAudioContext (headless browsers play sound without a
  // gesture, so the test holds it back itself to see the first touch start it).
  EM_ASM({
    Module.snipAudioContext = function() {
      return typeof AL != 'undefined' && AL.currentCtx ? AL.currentCtx.audioCtx : null;
    };
    Module.snipResumeAudio = function() {
      var ctx = Module.snipAudioContext();
      if (ctx && ctx.state != 'running' && ctx.resume) ctx.resume();
    };
  });
#endif
  return made;
}

OpenAlDevice::~OpenAlDevice() {
  if (source_) {
    alSourceStop(source_);
    alSourcei(source_, AL_BUFFER, 0);
    alDeleteSources(1, &source_);
  }
  if (buffers_[0]) alDeleteBuffers(kBuffers, buffers_.data());
  alcMakeContextCurrent(nullptr);
  if (context_) alcDestroyContext(AsContext(context_));
  if (device_) alcCloseDevice(AsDevice(device_));
}

bool OpenAlDevice::Audible() const {
#ifdef __EMSCRIPTEN__
  return EM_ASM_INT({
           return (typeof AL != 'undefined' && AL.currentCtx && AL.currentCtx.audioCtx &&
                   AL.currentCtx.audioCtx.state == 'running')
                      ? 1
                      : 0;
         }) != 0;
#else
  return true;
#endif
}

void OpenAlDevice::Fill(Mixer& mixer, uint32_t buffer) {
  mixer.Mix(mix_.data(), mix_.size());
  std::transform(mix_.begin(), mix_.end(), pcm_.begin(),
                 [](float sample) { return static_cast<int16_t>(std::lround(sample * 32767.0f)); });
  alBufferData(buffer, AL_FORMAT_MONO16, pcm_.data(), static_cast<ALsizei>(pcm_.size() * sizeof(int16_t)),
               Mixer::kSampleRate);
  alSourceQueueBuffers(source_, 1, &buffer);
}

void OpenAlDevice::Pump(Mixer& mixer, float seconds) {
  if (!Audible()) {
    quiet_.Pump(mixer, seconds);
    return;
  }
  if (!primed_) {
    for (uint32_t buffer : buffers_) Fill(mixer, buffer);
    primed_ = true;
  } else {
    ALint processed = 0;
    alGetSourcei(source_, AL_BUFFERS_PROCESSED, &processed);
    while (processed-- > 0) {
      ALuint buffer = 0;
      alSourceUnqueueBuffers(source_, 1, &buffer);
      Fill(mixer, buffer);
    }
  }
  ALint state = 0;
  alGetSourcei(source_, AL_SOURCE_STATE, &state);
  if (state != AL_PLAYING) alSourcePlay(source_);
}

}  // namespace engine
