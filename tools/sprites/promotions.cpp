// The game's own promotions: one square icon per promoted app, each a little scene on a rounded
// tile, readable at the 96-pixel size of the menu's icons and the 300-pixel picture of the exit dialog.

#include "sprites/pictures.h"

namespace Sprites {

namespace {

constexpr int kSize = 256;
constexpr float kHalf = kSize / 2.0f;

Shape Tile() { return RoundedBox(kHalf, kHalf, kHalf - 2, kHalf - 2, 44); }

// A white frame just inside the tile's edge.
void Frame(Canvas& c) { c.Paint(Minus(Tile(), RoundedBox(kHalf, kHalf, kHalf - 10, kHalf - 10, 38)), {1, 1, 1, 0.85f}); }

}  // namespace

Canvas PromoSkyRacer() {
  Canvas c(kSize, kSize);
  c.Gradient({0.15f, 0.45f, 0.95f, 1}, {0.6f, 0.85f, 1.0f, 1});
  c.Paint(Circle(196, 62, 30), {1.0f, 0.9f, 0.35f, 1});
  for (float x : {40.0f, 150.0f}) {
    c.Paint(Circle(x, 200, 26), {1, 1, 1, 0.95f});
    c.Paint(Circle(x + 30, 192, 32), {1, 1, 1, 0.95f});
    c.Paint(Circle(x + 62, 204, 22), {1, 1, 1, 0.95f});
  }
  // A jet climbing to the right: body, swept wings, tail fin.
  const Rgba red{0.9f, 0.2f, 0.15f, 1};
  c.Paint(Capsule(60, 168, 190, 100, 26), red);
  c.Paint(Polygon({{110, 140}, {150, 116}, {118, 188}, {96, 190}}), red);
  c.Paint(Polygon({{112, 126}, {140, 110}, {108, 74}, {92, 76}}), red);
  c.Paint(Polygon({{62, 166}, {78, 158}, {58, 124}, {46, 128}}), red);
  c.Paint(Circle(172, 110, 7), {0.85f, 0.95f, 1, 1});
  Frame(c);
  c.Clip(Tile());
  return c;
}

Canvas PromoTankTown() {
  Canvas c(kSize, kSize);
  c.Gradient({0.95f, 0.75f, 0.35f, 1}, {0.95f, 0.5f, 0.25f, 1});
  c.Paint(Circle(60, 250, 110), {0.35f, 0.6f, 0.25f, 1});
  c.Paint(Circle(210, 270, 120), {0.3f, 0.52f, 0.2f, 1});
  // Houses behind the hill.
  c.Paint(RoundedBox(70, 120, 18, 24, 2), {0.55f, 0.3f, 0.25f, 1});
  c.Paint(Polygon({{48, 98}, {92, 98}, {70, 76}}), {0.4f, 0.2f, 0.18f, 1});
  c.Paint(RoundedBox(196, 112, 16, 30, 2), {0.5f, 0.35f, 0.3f, 1});
  // The tank: tracks, hull, turret and barrel.
  const Rgba olive{0.3f, 0.38f, 0.18f, 1};
  c.Paint(RoundedBox(128, 196, 78, 18, 18), {0.15f, 0.15f, 0.15f, 1});
  for (float x : {70.0f, 100.0f, 128.0f, 156.0f, 186.0f}) c.Paint(Circle(x, 196, 10), {0.45f, 0.45f, 0.45f, 1});
  c.Paint(RoundedBox(128, 166, 70, 16, 6), olive);
  c.Paint(RoundedBox(116, 142, 34, 16, 12), olive);
  c.Paint(Capsule(140, 138, 214, 112, 10), olive);
  Frame(c);
  c.Clip(Tile());
  return c;
}

Canvas PromoMotoJump() {
  Canvas c(kSize, kSize);
  c.Gradient({0.45f, 0.15f, 0.55f, 1}, {0.95f, 0.45f, 0.3f, 1});
  c.Paint(Circle(128, 150, 70), {1.0f, 0.75f, 0.3f, 0.9f});
  // The ramp it leaves and the ground.
  c.Paint(Polygon({{0, 256}, {0, 226}, {90, 226}, {110, 256}}), {0.2f, 0.12f, 0.25f, 1});
  c.Paint(Polygon({{20, 226}, {90, 226}, {90, 190}}), {0.3f, 0.2f, 0.32f, 1});
  // The bike in the air: two wheels, a frame, the rider's body and helmet.
  const Rgba dark{0.1f, 0.08f, 0.12f, 1};
  c.Paint(Minus(Circle(120, 150, 24), Circle(120, 150, 14)), dark);
  c.Paint(Minus(Circle(196, 124, 24), Circle(196, 124, 14)), dark);
  c.Paint(Capsule(120, 150, 158, 118, 10), {0.95f, 0.3f, 0.2f, 1});
  c.Paint(Capsule(158, 118, 196, 124, 10), {0.95f, 0.3f, 0.2f, 1});
  c.Paint(Capsule(150, 110, 164, 78, 14), dark);
  c.Paint(Circle(168, 68, 12), {1, 1, 1, 1});
  Frame(c);
  c.Clip(Tile());
  return c;
}

}  // namespace Sprites
