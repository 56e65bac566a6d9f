#include "game/art/model_figure_recipe.h"

#include <cmath>
#include <vector>

#include "engine/render/mesh.h"
#include "game/art/mesh_builder.h"

namespace game {
namespace {

// The face: an ellipsoid about (0, kHeadCentre, 0).
constexpr float kHeadCentre = 0.13f;
constexpr glm::vec3 kHeadRadii{0.14f, 0.15f, 0.135f};

// How far in front (towards -z) the face's surface is at (x, y), in the head's frame.
float FaceFront(float x, float y) {
  float dx = x / kHeadRadii.x, dy = (y - kHeadCentre) / kHeadRadii.y;
  float inside = std::max(0.0f, 1.0f - dx * dx - dy * dy);
  return -kHeadRadii.z * std::sqrt(inside);
}

}  // namespace

void ModelFigureRecipe::Reflect(engine::Visitor& v) {
  v("part", part);
  v("skinColor", skinColor);
  v("hairColor", hairColor);
  v("outfitColor", outfitColor);
  v("shoeColor", shoeColor);
  v("eyeColor", eyeColor);
  v("cheekColor", cheekColor);
  v("lipColor", lipColor);
}

void ModelFigureRecipe::Build(engine::Mesh& mesh) const {
  switch (part) {
    case FigurePart::Body:
      BuildBody(mesh);
      return;
    case FigurePart::Head:
      BuildHead(mesh);
      return;
    case FigurePart::Arm:
      BuildArm(mesh);
      return;
  }
}

void ModelFigureRecipe::BuildBody(engine::Mesh& mesh) const {
  MeshBuilder builder(mesh);
  for (float side : {-1.0f, 1.0f}) {
    builder.Capsule({side * 0.072f, 0.07f, 0.0f}, {side * 0.08f, 0.78f, 0.0f}, 0.052f, 16, skinColor);
    builder.Ellipsoid({side * 0.074f, 0.038f, -0.028f}, {0.052f, 0.038f, 0.088f}, 18, shoeColor);
  }
  // A leotard body, rounder at the hips and the chest, deeper than a tube but flatter than round.
  std::vector<ProfilePoint> torso = {{0.74f, 0.0f},   {0.755f, 0.11f}, {0.80f, 0.16f},  {0.87f, 0.158f},
                                     {0.95f, 0.128f}, {1.04f, 0.132f}, {1.13f, 0.15f},  {1.21f, 0.152f},
                                     {1.27f, 0.135f}, {1.31f, 0.095f}, {1.335f, 0.05f}, {1.345f, 0.0f}};
  builder.Revolve({0, 0, 0}, {0, 1, 0}, {1, 0, 0}, torso, 32, 0.76f, outfitColor);
  builder.Capsule({0.0f, 1.28f, 0.0f}, {0.0f, kNeckTop + 0.02f, 0.0f}, 0.045f, 14, skinColor);
}

void ModelFigureRecipe::BuildHead(engine::Mesh& mesh) const {
  MeshBuilder builder(mesh);
  builder.Ellipsoid({0.0f, kHeadCentre, 0.0f}, kHeadRadii, 32, skinColor);
  // Hair frames the face from above and behind; the bun sits on top.
  builder.Ellipsoid({0.0f, kHeadCentre + 0.03f, 0.03f}, {0.15f, 0.152f, 0.14f}, 32, hairColor);
  builder.Ellipsoid({0.0f, kHeadCentre + 0.175f, 0.045f}, {0.072f, 0.065f, 0.068f}, 20, hairColor);
  // Side bangs that curl down beside the cheeks.
  for (float side : {-1.0f, 1.0f}) {
    builder.Ellipsoid({side * 0.118f, kHeadCentre + 0.02f, -0.02f}, {0.04f, 0.09f, 0.06f}, 16, hairColor);
  }
  for (float side : {-1.0f, 1.0f}) {
    float x = side * 0.052f, y = kHeadCentre - 0.005f;
    builder.Ellipsoid({x, y, FaceFront(x, y) + 0.004f}, {0.019f, 0.027f, 0.01f}, 14, eyeColor);
    float hx = x - 0.006f, hy = y + 0.01f;
    builder.Ellipsoid({hx, hy, FaceFront(hx, hy) - 0.006f}, glm::vec3(0.0065f), 8, engine::Color::White());
    float cx = side * 0.088f, cy = kHeadCentre - 0.055f;
    builder.Ellipsoid({cx, cy, FaceFront(cx, cy) + 0.003f}, {0.024f, 0.014f, 0.006f}, 12, cheekColor);
  }
  // A small smile: a short arc of rounded pieces.
  glm::vec3 last{0.0f};
  for (int i = 0; i <= 6; ++i) {
    float t = static_cast<float>(i) / 6.0f * 2.0f - 1.0f;
    float x = t * 0.026f, y = kHeadCentre - 0.075f + 0.012f * t * t;
    glm::vec3 point(x, y, FaceFront(x, y) + 0.001f);
    if (i > 0) builder.Capsule(last, point, 0.0042f, 8, lipColor);
    last = point;
  }
}

void ModelFigureRecipe::BuildArm(engine::Mesh& mesh) const {
  MeshBuilder builder(mesh);
  builder.Ellipsoid({0.0f, -0.01f, 0.0f}, glm::vec3(0.05f), 16, outfitColor);
  builder.Capsule({0.0f, -0.01f, 0.0f}, {0.0f, -0.27f, 0.0f}, 0.038f, 14, skinColor);
  builder.Capsule({0.0f, -0.27f, 0.0f}, {0.0f, -0.5f, -0.01f}, 0.033f, 14, skinColor);
  builder.Ellipsoid({0.0f, -0.545f, -0.012f}, {0.03f, 0.045f, 0.024f}, 14, skinColor);
}

}  // namespace game
