#pragma once

namespace pairpath {

// Large blocks (pictures, surfaces, sound) go back to the system when freed, so the process does
// not keep the size of every picture it ever drew.
void ReturnLargeBlocksToTheSystem();

}  // namespace pairpath
