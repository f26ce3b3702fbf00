#include "app/sound_manager.h"

#include "app/save_data.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/settings.h"

namespace pairpath {

SoundManager* SoundManager::instance = nullptr;

void SoundManager::Awake() {
  if (instance && instance != this) {
    node()->Destroy();
    return;
  }
  instance = this;
  node()->DontDestroyOnLoad();
  // The player's choice outlives the run; the scene's values are the defaults.
  engine::Settings& store = SaveData::Store();
  bgmState = store.GetInt(bgmKey, bgmState ? 1 : 0) != 0;
  seState = store.GetInt(seKey, seState ? 1 : 0) != 0;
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

namespace {
void Store(const std::string& key, bool on) {
  engine::Settings& store = SaveData::Store();
  store.SetInt(key, on ? 1 : 0);
  if (!store.Flush())
    engine::Log::Warnf("the value of {} could not be written to disk", key);
}
}  // namespace

void SoundManager::SettingChengeBGM(bool s) {
  if (s == bgmState)
    return;
  bgmState = s;
  Store(bgmKey, s);
  if (!audioSource)
    return;
  if (s)
    audioSource->Play();
  else
    audioSource->Stop();
}

void SoundManager::SettingChengeSE(bool s) {
  if (s != seState)
    Store(seKey, s);
  seState = s;
}

}  // namespace pairpath
