#pragma once

#include <cstdint>
#include <vector>

#include "app/save_data.h"
#include "engine/component.h"
#include "engine/group.h"
#include "engine/node.h"
#include "engine/sequence.h"
#include "engine/text.h"

namespace pairpath {

class StageSelectManager;

// One stage button of the stage select: its number, the marks of its state, and a fade in and out.
class StageSelectNode : public engine::Component {
 public:
  engine::Text* text = nullptr;
  std::vector<engine::Node*> clearObje;         // AnswerClear and PerfectClear
  std::vector<engine::Node*> lockObje;          // Lock
  std::vector<engine::Node*> selectObje;        // Select
  std::vector<engine::Node*> perfectClearObje;  // PerfectClear only
  StageSelectManager* stageSelectManager = nullptr;
  int32_t stageNum = 0;
  engine::Group* canvasGroup = nullptr;
  engine::SequenceHandle fadeSequence;
  float fadeTime = 0.4f;

  void SetUp(StageSelectManager* manager, int32_t selectNum, StageState state);
  void Open();
  void Close();
  void Select();

 private:
  engine::Sequence Fade(float before, float after, float duration);
};

}  // namespace pairpath
