#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "board/posi.h"
#include "engine/animator.h"
#include "engine/component.h"
#include "engine/image.h"
#include "engine/math.h"
#include "engine/node.h"
#include "engine/picture.h"
#include "engine/text.h"

namespace pairpath {

class MyGameManager;

// The view of one board cell: a tile's face on its body, its raise, lower, erase and restore
// animations, the hint tint, the equal-kind effect and the stored-answer number. A release on the
// tile goes to the controller.
class BlockObje : public engine::Component {
 public:
  // The animation states a tile template must carry; each calls AnimeFinish() once at its end.
  static constexpr std::array<const char*, 4> kStates{"HaiUp", "HaiDown", "Erase", "Reverse"};
  // The state of the equal-kind effect's animator.
  static constexpr const char* kEqualState = "Effect";
  // Optional: played on a raised tile whose pair was refused; it ends raised.
  static constexpr const char* kRefuseState = "Refuse";

  engine::Image* image = nullptr;  // face picture of the kind
  engine::Image* hai = nullptr;    // body; its colour carries the block grey and the hint tint
  engine::Animator* animator = nullptr;
  engine::Node* answerRoot = nullptr;
  engine::Text* answerText = nullptr;
  engine::Node* answerFiller = nullptr;
  engine::Animator* equalObjeAnimetor = nullptr;
  // Optional: a rim that makes a hint-tinted tile stand out; shown with the tint.
  engine::Node* hintGlow = nullptr;
  MyGameManager* gameManager = nullptr;
  engine::Color blockColor{82 / 255.0f, 82 / 255.0f, 82 / 255.0f, 1};
  // Where the face sits, and where while an answer number shows (the number takes room of its
  // own); equal when the template keeps the face in place.
  engine::Vec2 faceAt, faceSize, numberedFaceAt, numberedFaceSize;

  Posi posi() const { return posi_; }
  int32_t type() const { return type_; }
  bool IsAnime() const { return isAnime_; }

  void SetInfo(MyGameManager* manager, Posi posi, int32_t type);
  // Shows the value: kind 0 hides the tile.
  void SetInfo(int32_t type);
  engine::PictureRef GetSprite() const;

  // Raises (true) or lowers (false) the tile.
  void SelectEffect(bool v, std::function<void()> finish);
  // A later call before the end replaces finish, so an interrupted animation's callback never
  // runs. With no such state, or while the tile is hidden, the end is reported at once: a tile
  // must never stay animating for good.
  void Anime(const std::string& name, std::function<void()> finish);
  void AnimeFinish();

  void HintEffect(bool v);
  // num < 0 hides the number; first marks the step as due.
  void SetAnswer(int32_t num, bool first);
  void OnPointerUp();
  void SetEqualObje();
  void ResetEqualObje();

 private:
  Posi posi_;
  int32_t type_ = 0;
  std::function<void()> finishAction;
  bool isAnime_ = false;
};

}  // namespace pairpath
