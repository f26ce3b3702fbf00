#pragma once

#include "engine/picture.h"

namespace pairpath::scenes {

// The ticket the shop's prices and balances are counted in: a gold stub with a star.
engine::PictureRef TicketPicture();

}  // namespace pairpath::scenes
