/*
 * Owns the current output and the list of enabled sources, and drives both once a frame.
 * FrameStart has clips synthesised ahead of time; FrameEnd pushes volumes and pitches to the
 * output, advances it by real time, then takes back the voices that ended. Voice ids belong to one
 * output, so every source lets go of its voices before the output is replaced.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <stdexcept>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Threads.h"

namespace engine {

AudioSystem::AudioSystem(World& world) : world_(world), backend_(MakeSilentOutput()) {}

AudioSystem::~AudioSystem() {  // the output finishes its file as it goes
  // Destroying a std::thread that is still joinable ends the program, so a warming pass under way
  // is waited for.
  if (warmer_.joinable()) warmer_.join();
}

void AudioSystem::Configure(World& world, const AudioOutput& output) {
  world.GetSystem<AudioSystem>().SetOutput(output);
}

void AudioSystem::SetOutput(const AudioOutput& output) {
  std::unique_ptr<AudioBackend> next;
  AudioOutput::Kind kind = output.kind;
  switch (output.kind) {
    case AudioOutput::Device:
      next = MakeDeviceOutput();
      if (!next) {
        Log("no sound device could be opened; the game runs without sound");
        kind = AudioOutput::None;
      }
      break;
    case AudioOutput::WavFile:
      if (output.wavPath.empty()) throw std::runtime_error("a WAV sound output needs a file name");
      next = MakeWavOutput(output.wavPath, kOutputRate);
      break;
    case AudioOutput::None:
      break;
  }
  if (!next) next = MakeSilentOutput();
  // The new output exists by now, so a throw above leaves the old one running with its sounds. The
  // voices must be freed before the swap, because their ids mean nothing to the next output.
  StopAllSources();
  backend_ = std::move(next);
  active_ = kind;
}

void AudioSystem::Close() {
  StopAllSources();
  backend_ = MakeSilentOutput();
  active_ = AudioOutput::None;
}

long AudioSystem::WavSamples() const {
  return backend_->SamplesWritten();
}

void AudioSystem::FrameStart() {
  WarmClips();
}

void AudioSystem::WarmClips() {
  // A silent output needs no samples. Nothing is noted as warmed here, so a real output chosen
  // later still gets its clips made at the next frame start.
  if (active_ == AudioOutput::None) return;
  auto& assets = world_.Assets();
  auto kind = assets.find(AudioClip::kAssetKind);
  if (kind == assets.end() || kind->second.empty()) return;
  const void* first = kind->second.begin()->second.get();
  // The first asset's address and the number of clips stand for the whole table, which keeps the
  // check on an unchanged scene cheap.
  if (first == warmedFirst_ && kind->second.size() == warmedCount_) return;
  warmedFirst_ = first;
  warmedCount_ = kind->second.size();
  std::vector<std::shared_ptr<AudioClip>> clips;
  for (auto& [name, asset] : kind->second)
    if (auto clip = std::dynamic_pointer_cast<AudioClip>(asset)) clips.push_back(clip);
  if constexpr (!kHasThreads) {
    for (auto& clip : clips) clip->Samples();
    return;
  }
  // Assigning to a joinable std::thread would end the program, so the previous pass finishes
  // first; the frame waits for it if it is still busy.
  if (warmer_.joinable()) warmer_.join();
  // The thread holds its own shared pointers, so the clips outlive their removal from the assets
  // while it works.
  warmer_ = std::thread([clips = std::move(clips)] {
    for (auto& clip : clips) clip->Samples();
  });
}

void AudioSystem::FrameEnd() {
  for (AudioSource* s : sources_) Sync(*s);
  if (!listeners_.empty()) backend_->SetListener(listeners_.front()->Owner().Position());
  // Comes after Sync so this frame's mix uses the new values, and before reaping so a sound that
  // ends within this stretch frees its voice in the same frame.
  backend_->Advance(world_.GetTime().unscaledDeltaTime);
  for (AudioSource* s : sources_) ReapFinished(*s);
}

// Volume and pitch are plain fields the game writes whenever it likes; they reach the
// output here, once a frame, before the frame's sound is mixed.
void AudioSystem::Sync(AudioSource& s) {
  if (s.main_.id >= 0) backend_->Set(s.main_.id, s.Gain(1), s.Pitch(), s.loop);
  for (auto& v : s.oneShots_) backend_->Set(v.id, s.Gain(v.volumeScale), s.Pitch(), false);
}

// Voices of ended sounds go back to the output: a scene holds many sources that each play
// now and then, far more than an output can sound at once.
void AudioSystem::ReapFinished(AudioSource& s) {
  // A paused voice still counts as playing and is kept.
  if (s.main_.id >= 0 && !backend_->Playing(s.main_.id)) {
    backend_->FreeVoice(s.main_.id);
    s.main_ = AudioSource::Voice{};
  }
  std::erase_if(s.oneShots_, [&](const AudioSource::Voice& v) {
    if (backend_->Playing(v.id)) return false;
    backend_->FreeVoice(v.id);
    return true;
  });
}

void AudioSystem::StopAllSources() {
  // ReleaseAll leaves the source registered, so the list does not change during the loop and the
  // sources can play on the next output.
  for (AudioSource* s : sources_) s->ReleaseAll();
}

void AudioSystem::Register(AudioSource& source) {
  sources_.push_back(&source);
}

void AudioSystem::Unregister(AudioSource& source) {
  std::erase(sources_, &source);
}

void AudioSystem::Register(AudioListener& listener) {
  listeners_.push_back(&listener);
}

void AudioSystem::Unregister(AudioListener& listener) {
  std::erase(listeners_, &listener);
}

void AudioSystem::Dropped() {
  // Logged once in the system's life, since a crowded scene could drop sounds on every frame.
  if (droppedLogged_) return;
  droppedLogged_ = true;
  Log("too many sounds at once; the sound output drops the newest");
}

}  // namespace engine
