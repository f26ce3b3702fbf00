/*
 * Functions that each build one scene under the given root, registered by name.
 */
#pragma once

#include "engine/node.h"

namespace pairpath::scenes {

void BuildBoot(engine::Node* root);
void BuildDemo(engine::Node* root);
void BuildDemo2(engine::Node* root);

}  // namespace pairpath::scenes
