#pragma once

#include "engine/math.h"
#include "engine/picture.h"

namespace pairpath::art {

using engine::PictureRef;

// Pictures of the game screen. Sizes are in design units (the 1080 × 1920 area) for a tile whose
// body (TileBody) is drawn 120 × 148; scale them all with the tile when the board's pitch differs.
// "Tint it" means the picture is white and takes its colour from the image colour; the others
// carry their own colours and are drawn with white. Each is made once on first use.

// The tile body's colours: white for a kind, this grey for a fixed block, and the hint tint.
inline constexpr engine::Color kKindBody = engine::Color::White();
inline constexpr engine::Color kBlockBody = engine::Color::Rgb8(82, 82, 82);
// The hint tint is faint; the hint rim (HintGlow in kHintGlow) is what sets a hinted tile apart,
// in a blue that stays apart from the warm orange of a due answer step under every common colour
// vision.
inline constexpr engine::Color kHintTint = engine::Color::Rgb8(219, 219, 192);

// A soft shadow left on the board under a raised tile: 120 × 148 like the body, drawn beneath it
// at its resting place while it is up. Not tinted, not stretchable.
PictureRef RaisedShadow();
// A warm rim around the body's top face that makes a hint-tinted tile stand out from across the
// board: 120 × 148, over the body and under the face. White: tint it kHintGlow.
PictureRef HintGlow();
inline constexpr engine::Color kHintGlow = engine::Color::Rgb8(30, 110, 255);
// The equal-kind effect: a glowing ring around the tile, 164 × 192 centred on the body (it
// reaches 22 units beyond each side). White: tint it (kEqualKind); the "Effect" state pulses its
// scale and opacity.
PictureRef EqualKindEffect();
inline constexpr engine::Color kEqualKind = engine::Color::Rgb8(80, 220, 255);
// The keyboard cursor on a board cell and the mark on a panel's focused button: a bright rounded
// ring with a dark edge that reads on the felt and on a light panel alike. Stretchable to any size
// of at least 96 × 96 (border 40 units). Not tinted.
PictureRef KeyCursor();
// The plate of an answer number: a white pill with a dark rim, drawn in a strip across the foot of
// the body's top face, under the face (which shrinks and moves up while a number shows), so it
// never covers the face. Stretchable to any size of at least 48 × 48 (border 24 units); the
// number, red or black, is a bold text on it. Not tinted.
PictureRef AnswerPlate();
// The highlight of a tile whose answer step is due: a warm glow over the body's top face,
// 120 × 148 like the body, between the body and the face. Not tinted.
PictureRef AnswerFiller();

// Line pieces are drawn at the board's cell pitch: an arm (LineArm, pointing up, white, tint it)
// is kLineArmWidth × pitch wide and half a pitch long, its lower end at the cell centre; the
// centre dot (LineCentre) is kLineCentreSize × pitch across and covers the joint of the arms.
inline constexpr float kLineArmWidth = 0.18f;
inline constexpr float kLineCentreSize = 0.26f;

// The clear banner: a ribbon 960 × 360 with folded tails and stars; the word itself is a text in
// its middle band (about 600 × 150 around the centre, 16 units above it), white with a dark red
// outline reads best. Not tinted, not stretchable.
PictureRef ClearBanner();
// A ticket, 200 × 120: the reward panel shows it beside "+10". Not tinted.
PictureRef TicketPicture();
// Sun rays to spin slowly behind the ticket or the banner, 480 × 480. White: tint it.
PictureRef RewardRays();
// The frame of every panel of the game screen (no-erase, search result, help, review, reward):
// white inside a navy band with a soft shadow. Stretchable to any size of at least 140 × 140; its
// border is 64 units on each side. Not tinted.
PictureRef PanelFrame();
// The round close control at a panel's top right corner, 110 × 110. Not tinted.
PictureRef CloseControl();
// The sign on the no-erase panel: two tiles of a kind with their path barred, 300 × 180. Not
// tinted.
PictureRef NoEraseSign();
// The search's busy indicator: twelve dots of rising strength round a ring, 160 × 160. White: tint
// it; turn it by 30 degrees every twelfth of a second while the search waits.
PictureRef BusyIndicator();

}  // namespace pairpath::art
