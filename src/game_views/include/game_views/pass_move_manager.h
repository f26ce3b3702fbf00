#pragma once

#include <functional>
#include <vector>

#include "engine/component.h"
#include "engine/image.h"
#include "engine/math.h"
#include "engine/picture.h"
#include "engine/template.h"

namespace pairpath {

class PassMoveManager;

// A picture that eases along a list of world points, each frame covering a share of the way left.
class PassMoveNode : public engine::Component {
 public:
  engine::Image* image = nullptr;
  std::function<void()> finish;
  PassMoveManager* manager = nullptr;
  int posiTargetIndex = 0;
  std::vector<engine::Vec2> posi;
  float minDistance = 0.1f;
  float endWait = 0;
  float endWaitMax = 0.1f;
  float speed = 1.5f;
  float distanceLe = 0;

  void SetUp(PassMoveManager* manager, engine::PictureRef sprite, std::function<void()> finish,
             std::vector<engine::Vec2> posi);
  void Delete();

 protected:
  void Update(float deltaTime) override;
};

// Moves pictures along paths with reusable nodes and reports each arrival.
class PassMoveManager : public engine::Component {
 public:
  static PassMoveManager* Instance;

  engine::Template<PassMoveNode> nodeTemplate;
  std::vector<engine::Ref<PassMoveNode>> nodeList;

  void SetUp(engine::PictureRef sprite, engine::Vec2 start, std::vector<engine::Vec2> posi,
             std::function<void()> action);
  // Stops every movement; their callbacks do not run.
  void Delete();

 protected:
  void Awake() override;
  void OnDestroy() override;
};

}  // namespace pairpath
