#include "platform/audio/openal_device.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <cmath>
#include <unordered_map>

#include "platform/audio/audio_clip.h"
#include "platform/core/log.h"

namespace {

// Drift between frame time and the device's own clock that is left alone.
constexpr double kResyncSeconds = 0.1;

struct Buffer {
  std::weak_ptr<AudioClip> clip;
  ALuint name = 0;
};

struct Source {
  ALuint name = 0;
  std::uint64_t clipSerial = 0;
  bool seen = false;
};

// Ours: x right, y up, z ahead. OpenAL's listener looks down -z.
void SetDirection(ALuint source, const Vector3& d) { alSource3f(source, AL_POSITION, d.x, d.y, -d.z); }

}  // namespace

struct OpenAlDevice::State {
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  std::unordered_map<std::uint64_t, Buffer> buffers;  // by clip serial
  std::unordered_map<std::uint64_t, Source> sources;  // by voice id
  bool reportedFull = false;

  void MakeCurrent() const {
    if (alcGetCurrentContext() != context) alcMakeContextCurrent(context);
  }

  // The buffer of a clip, uploaded on first use.
  ALuint BufferOf(const std::shared_ptr<AudioClip>& clip) {
    auto it = buffers.find(clip->serial());
    if (it != buffers.end()) return it->second.name;
    alGetError();
    ALuint name = 0;
    alGenBuffers(1, &name);
    if (alGetError() != AL_NO_ERROR) return 0;
    const auto samples = clip->samples();
    alBufferData(name, clip->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, samples.data(),
                 static_cast<ALsizei>(samples.size_bytes()), clip->frequency());
    if (alGetError() != AL_NO_ERROR) {
      alDeleteBuffers(1, &name);
      Debug::LogError("sound device: cannot take the samples of \"" + clip->name() + "\"");
      return 0;
    }
    buffers.emplace(clip->serial(), Buffer{clip, name});
    return name;
  }

  Source* SourceOf(std::uint64_t voice) {
    auto it = sources.find(voice);
    if (it != sources.end()) return &it->second;
    alGetError();
    ALuint name = 0;
    alGenSources(1, &name);
    if (alGetError() != AL_NO_ERROR) {
      if (!reportedFull) Debug::LogWarning("sound device: out of sources; some sounds stay silent");
      reportedFull = true;
      return nullptr;
    }
    // Distance and direction come from our own mix: the source sits on a unit sphere around
    // the listener and OpenAL only pans it.
    alSourcei(name, AL_SOURCE_RELATIVE, AL_TRUE);
    alSourcef(name, AL_ROLLOFF_FACTOR, 0.0f);
    return &sources.emplace(voice, Source{name, 0, false}).first->second;
  }

  void Follow(Source& source, const DeviceVoice& voice) {
    const ALuint s = source.name;
    const bool rebind = source.clipSerial != voice.clip->serial();
    if (rebind) {
      const ALuint buffer = BufferOf(voice.clip);
      if (buffer == 0) return;
      alSourceStop(s);
      alSourcei(s, AL_BUFFER, static_cast<ALint>(buffer));
      source.clipSerial = voice.clip->serial();
    }
    alSourcef(s, AL_GAIN, voice.gain);
    alSourcei(s, AL_LOOPING, voice.loop ? AL_TRUE : AL_FALSE);
    SetDirection(s, voice.direction);
    const bool running = voice.running && voice.pitch > 0;
    if (running) alSourcef(s, AL_PITCH, voice.pitch);

    ALint state = AL_INITIAL;
    alGetSourcei(s, AL_SOURCE_STATE, &state);
    if (!running) {
      if (state == AL_PLAYING) alSourcePause(s);
      return;
    }
    const double length = voice.clip->lengthSeconds();
    // A device clock a little ahead of frame time ends a sound early; it is not started again
    // for the last moment of it.
    if (state == AL_STOPPED && !rebind && !voice.loop && length - voice.time < kResyncSeconds) return;
    if (state != AL_PLAYING) {
      alSourcef(s, AL_SEC_OFFSET, static_cast<ALfloat>(voice.time));
      alSourcePlay(s);
      return;
    }
    // The device runs on its own clock; pull it back when it wanders from frame time.
    ALfloat offset = 0;
    alGetSourcef(s, AL_SEC_OFFSET, &offset);
    double drift = std::fabs(offset - voice.time);
    if (voice.loop && length > 0) drift = std::min(drift, length - drift);
    if (drift > kResyncSeconds) alSourcef(s, AL_SEC_OFFSET, static_cast<ALfloat>(voice.time));
  }

  void Free(const Source& source) {
    alSourceStop(source.name);
    alSourcei(source.name, AL_BUFFER, 0);
    ALuint name = source.name;
    alDeleteSources(1, &name);
  }
};

OpenAlDevice::OpenAlDevice(std::unique_ptr<State> state) : state_(std::move(state)) {}

std::unique_ptr<OpenAlDevice> OpenAlDevice::Open(std::string& reason) {
  auto state = std::make_unique<State>();
  state->device = alcOpenDevice(nullptr);
  if (!state->device) {
    reason = "no sound output could be opened";
    return nullptr;
  }
  state->context = alcCreateContext(state->device, nullptr);
  if (!state->context || alcMakeContextCurrent(state->context) != ALC_TRUE) {
    reason = "the sound output refused a playing context";
    if (state->context) alcDestroyContext(state->context);
    alcCloseDevice(state->device);
    return nullptr;
  }
  alListenerf(AL_GAIN, 1.0f);
  return std::unique_ptr<OpenAlDevice>(new OpenAlDevice(std::move(state)));
}

OpenAlDevice::~OpenAlDevice() {
  state_->MakeCurrent();
  for (auto& [id, source] : state_->sources) state_->Free(source);
  for (auto& [serial, buffer] : state_->buffers) alDeleteBuffers(1, &buffer.name);
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(state_->context);
  alcCloseDevice(state_->device);
}

void OpenAlDevice::Sync(std::span<const DeviceVoice> voices) {
  State& st = *state_;
  st.MakeCurrent();
  for (auto& [id, source] : st.sources) source.seen = false;

  // 1. Every voice that should sound gets a source that follows it.
  for (const DeviceVoice& voice : voices) {
    if (!voice.clip) continue;
    Source* source = st.SourceOf(voice.id);
    if (!source) continue;
    source->seen = true;
    st.Follow(*source, voice);
  }

  // 2. Sources of voices that ended or went away are freed.
  std::erase_if(st.sources, [&](auto& entry) {
    if (entry.second.seen) return false;
    st.Free(entry.second);
    return true;
  });

  // 3. Buffers of clips nobody holds any more are freed (no source can still use them).
  std::erase_if(st.buffers, [](auto& entry) {
    if (!entry.second.clip.expired()) return false;
    ALuint name = entry.second.name;
    alDeleteBuffers(1, &name);
    return true;
  });
}

int OpenAlDevice::playingSources() const {
  state_->MakeCurrent();
  int playing = 0;
  for (const auto& [id, source] : state_->sources) {
    ALint state = AL_INITIAL;
    alGetSourcei(source.name, AL_SOURCE_STATE, &state);
    if (state == AL_PLAYING) ++playing;
  }
  return playing;
}

std::size_t OpenAlDevice::bufferCount() const { return state_->buffers.size(); }

