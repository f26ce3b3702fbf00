/*
 * Lays out the game's pictures on one 1080 × 1920 page and saves it as a PNG. WriteArtSheet
 * creates the application, registers BuildSheet as a scene, loads it, advances it one step and
 * writes the result. BuildSheet fills the page from top to bottom with faces, board effects,
 * panels and backgrounds. Positions are fixed numbers measured from the centre of the sheet with y
 * upwards, so moving one group means checking its neighbours.
 */
#include "art_sheet.h"

#include <stdlib.h>

#include <iostream>
#include <string>

#include "art/pictures.h"
#include "art/play_pictures.h"
#include "engine/node.h"
#include "engine/text.h"
#include "engine/world.h"
#include "platform/sdl_app.h"
#include "scenes/ui.h"

namespace pairpath {

namespace {

using engine::Color;
using engine::Node;
using engine::Vec2;
using scenes::AddImage;
using scenes::AddLabel;
using scenes::Place;

// A tile as the board draws it, scale 1 being a body of 120 × 148.
Node* AddTile(Node* parent, const std::string& name, int kind, Vec2 at, float scale,
              Color body = art::kKindBody) {
  Node* tile = Place(parent, name, at, {120 * scale, 148 * scale});
  AddImage(tile, "Body", art::TileBody(), {0, 0}, {120 * scale, 148 * scale}, body);
  // A positive kind picks a tile face; other values give the fixed block.
  AddImage(tile, "Face", kind > 0 ? art::TileFace(kind) : art::BlockFace(), {0, 6 * scale},
           {92 * scale, 92 * scale});
  return tile;
}

engine::Text* Caption(Node* parent, const std::string& text, Vec2 at, float width, float size) {
  engine::Text* t =
      AddLabel(parent, "Caption", text, at, {width, size * 1.5f}, size, Color::White());
  // Without wrapping, a text wider than its box stays on one line.
  t->wrap = false;
  return t;
}

void AddFaces(Node* sheet) {
  // The set at the size of a board on a large window: ten cells of 104 units.
  for (int i = 0; i <= art::kTileKinds; ++i) {
    // The loop makes one step more than there are kinds, and the last one becomes -1, the fixed
    // block.
    const int kind = i < art::kTileKinds ? i + 1 : -1;
    // Ten to a row: i = 12 falls in column 2 of row 1, at x = -468 + 208 = -260 and y = 790 - 132
    // = 658.
    const Vec2 at{-468.0f + 104 * (i % 10), 790.0f - 132 * (i / 10)};
    AddTile(sheet, "Face" + std::to_string(i), kind, at, 104 / 120.0f,
            kind > 0 ? art::kKindBody : art::kBlockBody);
  }
  // And as a 360-pixel-wide phone shows them: a third of that, 35 pixels a cell.
  Caption(sheet, "at 360 × 640", {-430, 300}, 200, 22);
  for (int i = 0; i <= art::kTileKinds; ++i) {
    const int kind = i < art::kTileKinds ? i + 1 : -1;
    // The same scheme with 19 to a row: i = 20 lies in column 1 of row 1, at (-285, 266).
    const Vec2 at{-320.0f + 35 * (i % 19), 310.0f - 44 * (i / 19)};
    AddTile(sheet, "Small" + std::to_string(i), kind, at, 35 / 120.0f,
            kind > 0 ? art::kKindBody : art::kBlockBody);
  }
}

void AddBoardEffects(Node* sheet) {
  const float y = 110, pitch = 128;
  float x = -470;
  // Hands out the centre of the next slot, -470, then -342, then -214. A sample made of several
  // pictures has to store the value, since each call moves on.
  auto next = [&] {
    const float at = x;
    x += pitch;
    return at;
  };
  AddTile(sheet, "Plain", 5, {next(), y}, 1);

  float at = next();
  Node* hint = AddTile(sheet, "Hint", 12, {at, y}, 1, art::kHintTint);
  // The body is child 0 and the face child 1; index 1 slips the glow between them, so it tints the
  // body without covering the face.
  AddImage(hint, "Glow", art::HintGlow(), {0, 0}, {120, 148}, art::kHintGlow)
      ->node()
      ->SetSiblingIndex(1);

  at = next();
  // Added before its tile and therefore behind it. At 164 × 192 it shows as a rim of 22 units
  // around the 120 × 148 body.
  AddImage(sheet, "Equal", art::EqualKindEffect(), {at, y}, {164, 192}, art::kEqualKind);
  AddTile(sheet, "EqualTile", 20, {at, y}, 1);

  // Two answer samples: the first has the filler and a red 1, the second has no filler and a black
  // 12, which also shows how two digits fit the plate.
  for (int k = 0; k < 2; ++k) {
    at = next();
    Node* t = AddTile(sheet, "Answer" + std::to_string(k), 27 + k, {at, y}, 1);
    if (k == 0) {
      AddImage(t, "Filler", art::AnswerFiller(), {0, 0}, {120, 148})->node()->SetSiblingIndex(1);
    }
    AddImage(t, "Plate", art::AnswerPlate(), {-38, 50}, {60, 60});
    engine::Text* n = AddLabel(t, "Number", k == 0 ? "1" : "12", {-38, 51}, {60, 50}, 34,
                               k == 0 ? Color(1, 0, 0, 1) : Color::Black());
    n->bold = true;
  }

  at = next();
  AddImage(sheet, "Shadow", art::RaisedShadow(), {at, y}, {120, 148});
  // Lifted by 22 and slightly enlarged, while the shadow stays at the slot's own height.
  AddTile(sheet, "Raised", 33, {at, y + 22}, 1.06f);

  at = next();
  AddTile(sheet, "Block", -1, {at, y}, 1, art::kBlockBody);

  // A path over three cells of pitch 100: an end, a bend, an end.
  at = 410;
  const Color red(1, 0, 0, 1);
  const float p = 100, w = art::kLineArmWidth * p, c = art::kLineCentreSize * p;
  auto arm = [&](Vec2 cell, float rotation) {
    Node* n = Place(sheet, "Arm", cell, {w, p / 2});
    n->localRotation = rotation;
    // The picture is drawn about its centre; its lower end must sit on the cell centre.
    const float rad = rotation * 3.14159265f / 180;
    // An arm is p / 2 long, so its centre belongs p / 4 = 25 from the cell centre. Rotation 0
    // gives (0, 25), up; 90 gives (-25, 0), left; -90 right and 180 down.
    n->localPosition = cell + Vec2{-std::sin(rad), std::cos(rad)} * (p / 4);
    n->Add<engine::Image>(art::LineArm(), red);
  };
  const Vec2 a{at, y + 50}, b{at, y - 50}, e{at + 100, y - 50};
  // a lies above b and e to its right, so each arm points at a neighbour and two arms meet halfway
  // between cells.
  arm(a, 180);
  arm(b, 0);
  arm(b, -90);
  arm(e, 90);
  // The centres come last so that they cover the inner ends of the arms.
  for (Vec2 cell : {a, b, e})
    AddImage(sheet, "Centre", art::LineCentre(), cell, {c, c}, red);
}

void AddPanels(Node* sheet) {
  const float y = -150;
  // The rays are added before the ticket so that they lie behind it.
  AddImage(sheet, "Rays", art::RewardRays(), {-400, y}, {280, 280}, art::kHintGlow);
  AddImage(sheet, "Ticket", art::TicketPicture(), {-430, y}, {160, 96});
  Caption(sheet, "+10", {-300, y}, 120, 52)->bold = true;

  AddImage(sheet, "Banner", art::ClearBanner(), {-20, y + 40}, {440, 165});
  engine::Text* word = Caption(sheet, "CLEAR!", {-20, y + 47}, 280, 58);
  word->bold = true;
  word->outlineColor = Color::Rgb8(110, 16, 30);
  word->outlineWidth = 4;
  AddImage(sheet, "Busy", art::BusyIndicator(), {-20, y - 100}, {80, 80}, Color::White());

  // The children of this node are placed relative to the panel's centre, not the sheet's.
  Node* panel = Place(sheet, "Panel", {370, y}, {290, 250});
  AddImage(panel, "Frame", art::PanelFrame(), {0, 0}, {290, 250});
  AddImage(panel, "Sign", art::NoEraseSign(), {0, 10}, {200, 120});
  AddLabel(panel, "Text", "No pair left", {0, -76}, {240, 40}, 28, Color::Rgb8(40, 44, 60));
  // With half its size being 32, the control reaches 12 units past the frame's corner at (145,
  // 125).
  AddImage(panel, "Close", art::CloseControl(), {125, 105}, {64, 64});
}

void AddBackgrounds(Node* sheet) {
  const int n = art::BackgroundCount();
  for (int i = 0; i < n; ++i) {
    const int row = i / 7, col = i % 7;
    // Seven to a row: i = 8 lies at (-300, -740). Two rows fit, since a third would be centred at
    // -1040, below the sheet's edge at -960.
    const Vec2 at{-450.0f + 150 * col, -440.0f - 300 * row};
    AddImage(sheet, "Thumb" + std::to_string(i), art::BackgroundThumbnail(i), at, {130, 231});
    // A thumbnail ends 115.5 below its centre, so the two name lines at 132 and 154 sit under it
    // and clear of the next row.
    Caption(sheet, std::to_string(i) + " " + std::string(art::BackgroundName(i, false)),
            at - Vec2{0, 132}, 148, 17);
    Caption(sheet, std::string(art::BackgroundName(i, true)), at - Vec2{0, 154}, 148, 17);
  }
}

void BuildSheet(Node* root) {
  scenes::AddCamera(root);
  Node* sheet = root->AddChild("Sheet");
  sheet->size = {1080, 1920};
  // Added first so that everything else is drawn over it.
  AddImage(sheet, "Ground", art::WhitePixel(), {0, 0}, {1080, 1920}, Color::Rgb8(66, 70, 88));
  Caption(sheet, "pairpath art: kinds 1-37 in reading order, then the fixed block", {0, 910}, 1000,
          30);
  AddFaces(sheet);
  AddBoardEffects(sheet);
  AddPanels(sheet);
  AddBackgrounds(sheet);
}

}  // namespace

// Returns 0 once the file is written, or 1 after printing the reason to stderr. The video driver
// has to be chosen before the application is created; the last argument of setenv, 0, keeps a
// driver already set in the environment.
int WriteArtSheet(const std::string& path) {
  // A page needs no screen.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  std::string error;
  auto app = platform::SdlApp::Create({1080, 1920, "pairpath art", false}, &error);
  if (!app) {
    std::cerr << error << "\n";
    return 1;
  }
  // Registered under index 0, the one LoadScene asks for below.
  app->World().Scenes().Register("ArtSheet", 0, BuildSheet);
  engine::Driver& driver = app->Driver();
  if (!driver.LoadScene(0)) {
    std::cerr << "art sheet: " << driver.LastError() << "\n";
    return 1;
  }
  driver.Advance(0.1f);
  if (!app->SavePng(path, &error)) {
    std::cerr << "pairpath: cannot write " << path << ": " << error << "\n";
    return 1;
  }
  return 0;
}

}  // namespace pairpath
