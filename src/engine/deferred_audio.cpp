#include "engine/deferred_audio.h"

namespace pairpath::engine {

void DeferredAudio::Open(std::unique_ptr<AudioDevice> device) {
  if (opened_)
    return;
  opened_ = true;
  device_ = std::move(device);
  if (device_)
    for (const auto& [voice, w] : waiting_)
      if (const int id = device_->Play(w.clip, w.loop, w.volume))
        started_[voice] = id;
  waiting_.clear();
  waitingEffects_ = 0;
}

int DeferredAudio::Play(const AudioClipRef& clip, bool loop, float volume) {
  if (!clip || (opened_ && !device_))
    return 0;
  if (!opened_) {
    // Effects that waited long are stale, and a device that never opens must not gather them.
    if (!loop && ++waitingEffects_ > kMaxWaitingEffects) {
      for (auto it = waiting_.begin(); it != waiting_.end(); ++it)
        if (!it->second.loop) {
          waiting_.erase(it);
          break;
        }
      --waitingEffects_;
    }
    waiting_[++last_] = {clip, loop, volume};
    return last_;
  }
  // Past the ids handed out while waiting, the device's own ids are passed on, so a game that
  // plays a sound on every tap keeps no table of them.
  const int id = device_->Play(clip, loop, volume);
  return id ? id + last_ : 0;
}

void DeferredAudio::Stop(int voice) {
  if (auto it = waiting_.find(voice); it != waiting_.end()) {
    if (!it->second.loop)
      --waitingEffects_;
    waiting_.erase(it);
    return;
  }
  if (voice > last_) {
    if (device_)
      device_->Stop(voice - last_);
    return;
  }
  auto it = started_.find(voice);
  if (it == started_.end())
    return;
  if (device_)
    device_->Stop(it->second);
  started_.erase(it);
}

bool DeferredAudio::IsPlaying(int voice) const {
  if (waiting_.contains(voice))
    return true;
  if (voice > last_)
    return opened_ && device_ && device_->IsPlaying(voice - last_);
  auto it = started_.find(voice);
  return it != started_.end() && device_ && device_->IsPlaying(it->second);
}

}  // namespace pairpath::engine
