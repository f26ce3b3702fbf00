#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/back_key.h"
#include "app/stage_select_node.h"
#include "engine/component.h"
#include "engine/node.h"
#include "engine/sequence.h"
#include "engine/template.h"
#include "engine/text.h"
#include "stages/game_mode.h"

namespace pairpath {

// The stage select: the current mode's stages in pages of buttons, built step by step. Esc or the
// back key goes back to the mode select.
class StageSelectManager : public engine::Component {
 public:
  int32_t tab = 0;
  static constexpr int32_t xLength = 4;
  static constexpr int32_t yLength = 5;
  int32_t sumLength = xLength * yLength;
  float interval = 1;
  std::vector<StageSelectNode*> nodeList;
  engine::Template<StageSelectNode> nodeTemplate;
  engine::Node* content = nullptr;
  engine::Text* tabText = nullptr;
  engine::Text* titleText = nullptr;
  engine::SequenceHandle pageSequence;
  // How many stages the screen shows; the current mode's table length when unset.
  std::optional<int32_t> stageCount;

  void Select(int32_t stageNum);
  void TabChenge(int32_t plus);
  void StageTypeSelect();
  // Rebuilds the current page, abandoning a build under way.
  void Create();

  int32_t Length() const;
  int32_t LastPage() const;
  // The screen title of a mode; empty for a value outside the modes.
  static std::string Title(GameMode mode, bool jap);

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Sequence PageSequence();
  BackKey backKey_;
};

}  // namespace pairpath
