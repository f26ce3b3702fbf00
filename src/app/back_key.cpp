/*
 * Connects one screen's callback to the back signal, replacing any earlier connection, and offers
 * each press to the advert first.
 */
#include "app/back_key.h"

#include <utility>

#include "app/main_manager.h"

namespace pairpath {

namespace {
bool CloseShownAdvert() {
  const MainManager* main = MainManager::instance;
  return main && main->addMobBanner && main->addMobBanner->CloseInterstitial();
}
}  // namespace

void BackKey::Listen(engine::Input& input, std::function<void()> onBack) {
  Stop();
  input_ = &input;
  id_ = input.back.Connect([onBack = std::move(onBack)] {
    if (!CloseShownAdvert())
      onBack();
  });
}

void BackKey::Stop() {
  if (input_)
    input_->back.Disconnect(id_);
  // A repeated Stop, such as the destructor's, then disconnects nothing.
  input_ = nullptr;
}

}  // namespace pairpath
