#include "app/sound_manager.h"

#include "app/save_data.h"
#include "engine/log.h"
#include "engine/main_thread_queue.h"
#include "engine/node.h"
#include "engine/settings.h"
#include "engine/world.h"

namespace pairpath {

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
  musicInParts_ = std::move(makeMusicInParts);
  makeMusicInParts = nullptr;
  if (makeMusic) {
    musicMaker_ = std::move(makeMusic);
    makeMusic = nullptr;
    MakeMusic();
  }
}

void SoundManager::MakeMusic() {
  if (musicUnderWay_ || !musicMaker_)
    return;
  JoinWorker();
  musicUnderWay_ = true;
  // Only the engine's queue carries the clip over; the worker touches nothing of the world.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  StartSequence(MakeMusicAfterFirstScreen());
#else
  worker_ =
      std::thread([make = musicMaker_, queue = world().MainThread(), token = LifeToken(), this] {
        engine::AudioClipRef clip = make();
        queue->PostFor(token, [this, clip] { MusicMade(clip); });
      });
#endif
}

engine::Sequence SoundManager::MakeMusicAfterFirstScreen() {
  // Without threads (the browser build) the music is made on the main thread: not before the
  // first screen is drawn, and not in the frames that draw it.
  co_await engine::WaitWhile([this] { return world().Scenes().Active().buildIndex <= 0; });
  co_await engine::Wait(1.0f);
  if (!musicInParts_) {
    if (musicMaker_)
      MusicMade(musicMaker_());
    else
      musicUnderWay_ = false;
    co_return;
  }
  // A part per frame: the whole at once held the page for a fifth of a second.
  const auto next = musicInParts_();
  for (;;) {
    if (std::optional<engine::AudioClipRef> clip = next()) {
      MusicMade(*clip);
      co_return;
    }
    co_await engine::NextFrame();
  }
}

bool SoundManager::MusicLetGo() const {
  return musicMaker_ && (bgmClip.empty() || !bgmClip[0]);
}

void SoundManager::Update(float) {
  // Music that is on but plays nowhere (no sound device, or none would take it) is 3.5 MB held
  // for nothing; it is made again when asked for. Once a device plays it, the device keeps its
  // own copy under this clip, so it is kept from then on: another copy would be a second one
  // there.
  if (!musicMaker_ || !bgmState || !audioSource || bgmClip.empty() || !bgmClip[0] ||
      audioSource->clip != bgmClip[0] || audioSource->IsPlaying())
    return;
  audioSource->clip = nullptr;
  bgmClip[0] = nullptr;
}

SoundManager::~SoundManager() {
  LetWorkerGo();
}

void SoundManager::JoinWorker() {
  if (worker_.joinable())
    worker_.join();
}

void SoundManager::LetWorkerGo() {
  // The player lives as long as the program, so this is its end: music still being made (a second
  // or more on a slow machine's first start) is no reason to keep the program from closing. The
  // worker holds nothing of this object and its result, posted under this object's life token,
  // is dropped; the kept copy it may write goes to a fresh file renamed into place.
  if (worker_.joinable())
    worker_.detach();
}

void SoundManager::OnDestroy() {
  LetWorkerGo();
  if (instance == this)
    instance = nullptr;
}

void SoundManager::MusicMade(engine::AudioClipRef clip) {
  JoinWorker();
  musicUnderWay_ = false;
  if (!clip)
    return;
  // With music off nothing may play it: it is made again when switched on.
  if (!bgmState && musicMaker_)
    return;
  if (bgmClip.empty())
    bgmClip.push_back(clip);
  else
    bgmClip[0] = clip;
  // A track chosen meanwhile keeps playing.
  if (!audioSource || audioSource->clip)
    return;
  audioSource->clip = clip;
  if (bgmState)
    audioSource->Play();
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
  if (index == 0 && MusicLetGo()) {
    if (audioSource->clip != nullptr) {
      // Another track gives way to the music once it is made again.
      audioSource->Stop();
      audioSource->clip = nullptr;
    }
    if (bgmState)
      MakeMusic();
    return;
  }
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
  if (!s) {
    audioSource->Stop();
    return;
  }
  if (!audioSource->clip && MusicLetGo())
    MakeMusic();  // it starts when made
  else
    audioSource->Play();
}

void SoundManager::SettingChengeSE(bool s) {
  if (s != seState)
    Store(seKey, s);
  seState = s;
}

}  // namespace pairpath
