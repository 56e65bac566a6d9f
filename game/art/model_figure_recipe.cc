#include "game/art/model_figure_recipe.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/mesh.h"
#include "game/art/mesh_builder.h"

namespace game {
namespace {

// The face: an ellipsoid about (0, kHeadCentre, 0), round and a little wider than deep.
constexpr float kHeadCentre = 0.105f;
constexpr glm::vec3 kHeadRadii{0.152f, 0.158f, 0.142f};

// The features sit low on the face, the eyes large and wide apart.
constexpr float kEyeX = 0.06f;
constexpr float kEyeY = kHeadCentre - 0.018f;
constexpr glm::vec2 kEyeRadii{0.021f, 0.029f};

// How far in front (towards -z) the face's surface is at (x, y), in the head's frame.
float FaceFront(float x, float y) {
  float dx = x / kHeadRadii.x, dy = (y - kHeadCentre) / kHeadRadii.y;
  float inside = std::max(0.0f, 1.0f - dx * dx - dy * dy);
  return -kHeadRadii.z * std::sqrt(inside);
}

glm::vec3 FaceNormal(glm::vec3 p) {
  return glm::normalize(glm::vec3(p.x / (kHeadRadii.x * kHeadRadii.x),
                                  (p.y - kHeadCentre) / (kHeadRadii.y * kHeadRadii.y),
                                  p.z / (kHeadRadii.z * kHeadRadii.z)));
}

// The features are flat shapes painted on the face: drawn in (x, y) and laid onto its surface, each layer
// `lift` in front of it so the later ones (a highlight on an eye) lie over the earlier.
class FacePainter {
 public:
  explicit FacePainter(MeshBuilder& builder) : builder_(builder) {}

  // A shape whose outline every point of is seen from `centre` (an eye, a cheek, the mouth).
  void Fill(glm::vec2 centre, const std::vector<glm::vec2>& outline, float lift, engine::Color color) {
    const uint32_t middle = At(centre, lift, color);
    std::vector<uint32_t> half, edge;
    for (glm::vec2 p : outline) {
      half.push_back(At((centre + p) * 0.5f, lift, color));
      edge.push_back(At(p, lift, color));
    }
    for (size_t i = 0; i < outline.size(); ++i) {
      size_t next = (i + 1) % outline.size();
      builder_.Triangle(middle, half[i], half[next]);
      builder_.Quad(half[i], edge[i], edge[next], half[next]);
    }
  }
  void Oval(glm::vec2 centre, glm::vec2 radii, float lift, engine::Color color, int steps = 20) {
    std::vector<glm::vec2> outline;
    for (int i = 0; i < steps; ++i) {
      float a = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(steps);
      outline.push_back(centre + radii * glm::vec2(std::cos(a), std::sin(a)));
    }
    Fill(centre, outline, lift, color);
  }
  // A stroke along `points`, `width` wide at its start and `endWidth` at its end.
  void Stroke(const std::vector<glm::vec2>& points, float width, float endWidth, float lift,
              engine::Color color) {
    std::vector<uint32_t> left, right;
    for (size_t i = 0; i < points.size(); ++i) {
      glm::vec2 along = points[std::min(i + 1, points.size() - 1)] - points[i == 0 ? 0 : i - 1];
      glm::vec2 across = glm::normalize(glm::vec2(-along.y, along.x));
      float t = static_cast<float>(i) / static_cast<float>(points.size() - 1);
      float half = 0.5f * (width + (endWidth - width) * t);
      left.push_back(At(points[i] + across * half, lift, color));
      right.push_back(At(points[i] - across * half, lift, color));
    }
    for (size_t i = 0; i + 1 < points.size(); ++i)
      builder_.Quad(left[i], left[i + 1], right[i + 1], right[i]);
  }

 private:
  uint32_t At(glm::vec2 p, float lift, engine::Color color) {
    glm::vec3 on(p.x, p.y, FaceFront(p.x, p.y));
    glm::vec3 normal = FaceNormal(on);
    return builder_.Vertex(on + normal * lift, normal, {0.5f, 0.5f}, color);
  }
  MeshBuilder& builder_;
};

// Points round an ellipse's arc from angle `from` to `to` (degrees, 0 to the right, counter-clockwise).
std::vector<glm::vec2> ArcPoints(glm::vec2 centre, glm::vec2 radii, float from, float to, int steps) {
  std::vector<glm::vec2> points;
  for (int i = 0; i <= steps; ++i) {
    float a = glm::radians(from + (to - from) * static_cast<float>(i) / static_cast<float>(steps));
    points.push_back(centre + radii * glm::vec2(std::cos(a), std::sin(a)));
  }
  return points;
}

// An ellipsoid turned by `roll` degrees about z (the face's plane) and `pitch` about x.
void TiltedEllipsoid(MeshBuilder& builder, glm::vec3 centre, glm::vec3 radii, float roll, float pitch,
                     engine::Color color) {
  uint32_t first = builder.VertexCount();
  builder.Ellipsoid(glm::vec3(0.0f), radii, 20, color);
  glm::mat4 turn = glm::translate(glm::mat4(1.0f), centre);
  turn = glm::rotate(turn, glm::radians(roll), glm::vec3(0, 0, 1));
  turn = glm::rotate(turn, glm::radians(pitch), glm::vec3(1, 0, 0));
  builder.Transform(first, turn);
}

// The fringe: a shell of hair over the forehead, from under the cap down to a hem of locks whose rounded
// ends point down between the eyes and over the brows' ends; its lower edge folds back onto the face.
void Fringe(MeshBuilder& builder, engine::Color color) {
  constexpr int kColumns = 40, kRows = 10, kLocks = 5;
  constexpr float kHalfWidth = 0.138f, kTop = kHeadCentre + 0.15f;
  auto edge = [](float x) {
    float f = (x + kHalfWidth) / (2.0f * kHalfWidth) * static_cast<float>(kLocks);
    return kHeadCentre + 0.046f + 0.03f * (1.0f - std::sin(glm::pi<float>() * (f - std::floor(f))));
  };
  uint32_t first = builder.VertexCount();
  for (int i = 0; i <= kRows + 1; ++i) {
    for (int j = 0; j <= kColumns; ++j) {
      float across = 2.0f * static_cast<float>(j) / static_cast<float>(kColumns) - 1.0f;
      float bottom = edge(kHalfWidth * across);
      float t = i <= 1 ? 0.0f : static_cast<float>(i - 1) / static_cast<float>(kRows);
      float y = bottom + (kTop - bottom) * t;
      // It narrows towards the crown, staying on the face's front.
      float dy = (y - kHeadCentre) / kHeadRadii.y;
      float x =
          across * std::min(kHalfWidth, 0.95f * kHeadRadii.x * std::sqrt(std::max(0.0f, 1.0f - dy * dy)));
      glm::vec3 on(x, y, FaceFront(x, y));
      glm::vec3 normal = FaceNormal(on);
      // Full over the forehead, sinking under the cap towards the top so the two never lie as one.
      float lift = i == 0 ? 0.001f : 0.012f + 0.008f * t - 0.02f * t * t;
      // The folded edge faces down and out.
      glm::vec3 shown = i <= 1 ? glm::normalize(normal - glm::vec3(0.0f, 1.2f, 0.0f)) : normal;
      builder.Vertex(on + normal * lift, shown, {0.5f, 0.5f}, color);
    }
  }
  builder.Grid(first, kRows + 2, kColumns);
}

// A limb turned about the line from `from` to `to`: `profile` gives its radius along that line.
void Limb(MeshBuilder& builder, glm::vec3 from, glm::vec3 to, std::vector<ProfilePoint> profile,
          engine::Color color) {
  glm::vec3 axis = glm::normalize(to - from);
  glm::vec3 side = glm::normalize(glm::cross(axis, glm::vec3(0, 0, 1)));
  float length = glm::length(to - from);
  for (ProfilePoint& p : profile) p.along *= length;
  builder.Revolve(from, axis, side, profile, 16, 1.0f, color);
}

}  // namespace

void ModelFigureRecipe::Reflect(engine::Visitor& v) {
  v("part", part);
  v("skinColor", skinColor);
  v("hairColor", hairColor);
  v("outfitColor", outfitColor);
  v("shoeColor", shoeColor);
  v("eyeColor", eyeColor);
  v("irisColor", irisColor);
  v("cheekColor", cheekColor);
  v("lipColor", lipColor);
}

void ModelFigureRecipe::Build(engine::Mesh& mesh) const {
  switch (part) {
    case FigurePart::Body:
      BuildBody(mesh, true);
      return;
    case FigurePart::Torso:
      BuildBody(mesh, false);
      return;
    case FigurePart::Leg: {
      MeshBuilder builder(mesh);
      BuildLeg(builder, glm::vec3(0.0f), 1.0f);
      return;
    }
    case FigurePart::Head:
      BuildHead(mesh);
      return;
    case FigurePart::Arm:
      BuildArm(mesh);
      return;
  }
}

void ModelFigureRecipe::BuildLeg(MeshBuilder& builder, glm::vec3 hip, float side) const {
  // A leg that tapers from a soft thigh through the knee and calf to a slim ankle, in a little round shoe
  // with a strap and a sole; the foot lies a little in from the hip, under the body.
  const std::vector<ProfilePoint> leg = {{0.0f, 0.0f},   {0.01f, 0.024f}, {0.08f, 0.03f},  {0.26f, 0.046f},
                                         {0.42f, 0.04f}, {0.5f, 0.043f},  {0.72f, 0.056f}, {0.9f, 0.062f},
                                         {0.97f, 0.05f}, {1.0f, 0.0f}};
  const engine::Color sole = engine::Mix(shoeColor, engine::Color{0.35f, 0.2f, 0.3f, 1.0f}, 0.35f);
  const glm::vec3 foot = hip + glm::vec3(side * -0.008f, -kHipHeight, 0.0f);
  Limb(builder, foot + glm::vec3(side * -0.004f, 0.045f, 0.0f), hip, leg, skinColor);
  builder.Ellipsoid(foot + glm::vec3(0.0f, 0.036f, -0.03f), {0.05f, 0.036f, 0.086f}, 18, shoeColor);
  builder.Ellipsoid(foot + glm::vec3(0.0f, 0.012f, -0.03f), {0.053f, 0.012f, 0.089f}, 18, sole);
  builder.Capsule(foot + glm::vec3(-0.048f, 0.06f, -0.03f), foot + glm::vec3(0.048f, 0.06f, -0.03f), 0.007f,
                  8, shoeColor);
}

void ModelFigureRecipe::BuildBody(engine::Mesh& mesh, bool withLegs) const {
  MeshBuilder builder(mesh);
  if (withLegs) {
    for (float side : {-1.0f, 1.0f}) BuildLeg(builder, {side * kHipX, kHipHeight, 0.0f}, side);
  }
  // A leotard body, rounder at the hips and the chest, deeper than a tube but flatter than round.
  std::vector<ProfilePoint> torso = {{0.74f, 0.0f},   {0.755f, 0.11f}, {0.80f, 0.16f},  {0.87f, 0.158f},
                                     {0.95f, 0.126f}, {1.04f, 0.13f},  {1.13f, 0.148f}, {1.21f, 0.15f},
                                     {1.27f, 0.133f}, {1.31f, 0.095f}, {1.335f, 0.05f}, {1.345f, 0.0f}};
  builder.Revolve({0, 0, 0}, {0, 1, 0}, {1, 0, 0}, torso, 32, 0.76f, outfitColor);
  builder.Capsule({0.0f, 1.28f, 0.0f}, {0.0f, kNeckTop + 0.02f, 0.0f}, 0.041f, 14, skinColor);
}

void ModelFigureRecipe::BuildHead(engine::Mesh& mesh) const {
  MeshBuilder builder(mesh);
  builder.Ellipsoid({0.0f, kHeadCentre, 0.0f}, kHeadRadii, 36, skinColor);
  // Ears, half hidden by the hair.
  for (float side : {-1.0f, 1.0f}) {
    builder.Ellipsoid({side * 0.148f, kHeadCentre - 0.01f, 0.01f}, {0.022f, 0.032f, 0.018f}, 12, skinColor);
  }
  const engine::Color shade = engine::Mix(hairColor, engine::Color{0.2f, 0.1f, 0.2f, 1.0f}, 0.25f);
  // Hair: a cap over the top and the back, a fringe of soft locks across the forehead, a lock down each side
  // of the face and two buns on top, each in a scrunchie.
  builder.Ellipsoid({0.0f, kHeadCentre + 0.028f, 0.024f}, {0.166f, 0.166f, 0.158f}, 36, hairColor);
  Fringe(builder, hairColor);
  for (float side : {-1.0f, 1.0f}) {
    TiltedEllipsoid(builder, {side * 0.142f, kHeadCentre - 0.02f, -0.035f}, {0.034f, 0.115f, 0.05f},
                    side * -6.0f, 0.0f, hairColor);
    glm::vec3 bun(side * 0.105f, kHeadCentre + 0.15f, 0.045f);
    builder.Ellipsoid(bun, glm::vec3(0.062f), 22, hairColor);
    TiltedEllipsoid(builder, bun + glm::vec3(side * -0.025f, -0.04f, 0.0f), {0.05f, 0.016f, 0.05f},
                    side * -35.0f, 0.0f, shoeColor);
  }

  FacePainter face(builder);
  const engine::Color white = engine::Color::White();
  const engine::Color brow = engine::Mix(hairColor, shade, 0.6f);
  for (float side : {-1.0f, 1.0f}) {
    const glm::vec2 eye(side * kEyeX, kEyeY);
    // A tall dark eye, its iris lighter towards the bottom, two highlights.
    face.Oval(eye, kEyeRadii, 0.0015f, eyeColor);
    face.Oval(eye + glm::vec2(0.0f, -0.009f), {0.015f, 0.016f}, 0.0025f, irisColor);
    face.Oval(eye + glm::vec2(0.0f, -0.004f), {0.009f, 0.012f}, 0.0032f, eyeColor);
    face.Oval(eye + glm::vec2(side * -0.007f, 0.011f), {0.0075f, 0.0085f}, 0.004f, white, 14);
    face.Oval(eye + glm::vec2(side * 0.008f, -0.013f), {0.0035f, 0.0035f}, 0.004f, white, 10);
    // The upper lid's line, thicker outwards, and three lashes flicking up from its outer end.
    std::vector<glm::vec2> lid = ArcPoints(eye, kEyeRadii + glm::vec2(0.004f, 0.002f),
                                           side > 0 ? 160.0f : 20.0f, side > 0 ? 15.0f : 165.0f, 10);
    face.Stroke(lid, 0.005f, 0.009f, 0.0042f, eyeColor);
    for (int l = 0; l < 2; ++l) {
      float a = glm::radians(side > 0 ? 22.0f - 22.0f * static_cast<float>(l)
                                      : 158.0f + 22.0f * static_cast<float>(l));
      glm::vec2 root = eye + (kEyeRadii + glm::vec2(0.003f, 0.001f)) * glm::vec2(std::cos(a), std::sin(a));
      glm::vec2 tip = root + glm::vec2(side * 0.014f, 0.009f - 0.006f * static_cast<float>(l));
      face.Stroke({root, (root + tip) * 0.5f + glm::vec2(0.0f, 0.002f), tip}, 0.0055f, 0.001f, 0.0042f,
                  eyeColor);
    }
    // A soft brow, arched, just under the fringe.
    face.Stroke(ArcPoints(eye + glm::vec2(side * 0.003f, 0.02f), {0.02f, 0.012f}, 150.0f, 30.0f, 6), 0.004f,
                0.004f, 0.0015f, brow);
    // Round rosy cheeks under the outer corners.
    face.Oval({side * 0.098f, kEyeY - 0.046f}, {0.026f, 0.015f}, 0.0012f, cheekColor);
  }
  // A button nose and an open little smile, its tongue showing.
  face.Oval({0.0f, kEyeY - 0.033f}, {0.006f, 0.0045f}, 0.0012f, engine::Mix(skinColor, cheekColor, 0.55f),
            12);
  const glm::vec2 mouth(0.0f, kEyeY - 0.06f);
  std::vector<glm::vec2> smile = ArcPoints(mouth, {0.021f, 0.017f}, 180.0f, 360.0f, 12);
  for (int i = 1; i < 6; ++i) {
    float t = static_cast<float>(i) / 6.0f;
    smile.push_back(mouth + glm::vec2(0.021f - 0.042f * t, 0.002f * std::sin(glm::pi<float>() * t)));
  }
  face.Fill(mouth + glm::vec2(0.0f, -0.006f), smile, 0.0015f, engine::Mix(lipColor, eyeColor, 0.35f));
  face.Oval(mouth + glm::vec2(0.0f, -0.0115f), {0.011f, 0.0045f}, 0.0024f, lipColor, 14);
}

void ModelFigureRecipe::BuildArm(engine::Mesh& mesh) const {
  MeshBuilder builder(mesh);
  // A puff sleeve over the shoulder, an arm that narrows to the wrist, a small hand with its thumb forward.
  builder.Ellipsoid({0.0f, -0.01f, 0.0f}, {0.052f, 0.05f, 0.05f}, 16, outfitColor);
  const std::vector<ProfilePoint> arm = {{0.0f, 0.0f},    {0.02f, 0.034f}, {0.2f, 0.035f}, {0.48f, 0.028f},
                                         {0.56f, 0.029f}, {0.94f, 0.021f}, {1.0f, 0.0f}};
  Limb(builder, {0.0f, -0.01f, 0.0f}, {0.0f, -0.505f, -0.01f}, arm, skinColor);
  builder.Ellipsoid({0.0f, -0.54f, -0.012f}, {0.026f, 0.042f, 0.019f}, 14, skinColor);
  TiltedEllipsoid(builder, {0.0f, -0.522f, -0.03f}, {0.009f, 0.02f, 0.009f}, 0.0f, 25.0f, skinColor);
}

}  // namespace game
