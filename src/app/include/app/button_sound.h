#pragma once

#include "app/sound_manager.h"

namespace pairpath {

// Sound effect 0, the tap of every menu button.
inline void CallButtonSE() {
  if (SoundManager::instance)
    SoundManager::instance->CallSE(0);
}

}  // namespace pairpath
