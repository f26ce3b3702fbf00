#include "app/sound_manager.h"

#include "engine/log.h"
#include "engine/node.h"

namespace pairpath {

SoundManager* SoundManager::instance = nullptr;

void SoundManager::Awake() {
  if (instance && instance != this) {
    node()->Destroy();
    return;
  }
  instance = this;
  node()->DontDestroyOnLoad();
  if (!audioSource)
    audioSource = Get<engine::AudioSource>();
  if (!bgmState && audioSource)
    audioSource->Stop();
}

void SoundManager::OnDestroy() {
  if (instance == this)
    instance = nullptr;
}

void SoundManager::CallSE(int index) {
  if (index < 0 || !seState || index >= static_cast<int>(seClip.size()))
    return;
  if (audioSource)
    audioSource->PlayOneShot(seClip[index]);
}

void SoundManager::CallBGM(int index) {
  if (!audioSource)
    return;
  if (index < 0 || index >= static_cast<int>(bgmClip.size())) {
    engine::Log::Debugf("CallBGM: no music track {}", index);
    return;
  }
  if (audioSource->clip == bgmClip[index])
    return;
  audioSource->clip = bgmClip[index];
  if (bgmState)
    audioSource->Play();
}

void SoundManager::SettingChengeBGM(bool s) {
  if (s == bgmState)
    return;
  bgmState = s;
  if (!audioSource)
    return;
  if (s)
    audioSource->Play();
  else
    audioSource->Stop();
}

void SoundManager::SettingChengeSE(bool s) {
  seState = s;
}

}  // namespace pairpath
