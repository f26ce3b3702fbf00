#pragma once

#include "engine/picture.h"

namespace pairpath::art {

// The icon a phone shows for the installed page: two tiles of one kind joined by a red path with
// two bends, on the title's blue. `size` pixels square. A maskable icon fills the whole square
// (the phone cuts its own shape) and keeps everything that matters inside the centred circle of
// 0.4 × size radius; the plain one is a rounded square on transparent corners.
engine::PictureRef AppIcon(int size, bool maskable);

}  // namespace pairpath::art
