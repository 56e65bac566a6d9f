// The model, as a mesh recipe in three parts, so her animator can turn her head and arms:
//
//   {"$type": "ModelFigure", "part": "body", "skinColor": "#f6d2bd", "outfitColor": "#cfe7f5"}
//
// - body: feet on the origin, legs, shoes, a leotard body and the neck, about 1.42 tall, front facing -z;
// - head: from the top of the neck (its origin) up: a round face with big, low-set eyes (iris, highlights,
//   a lid line and lashes), brows, rosy cheeks, a button nose and an open smile, painted flat on the face so
//   they read at a phone's size; hair with a fringe, side locks and two buns;
// - torso: the body without its legs, and leg: one leg and its shoe from the hip (its origin) down, for a
//   figure that walks;
// - arm: from the shoulder (its origin) hanging down -y: a puff sleeve, an arm that narrows to the wrist, a
//   hand.
// A friendly, rounded figure with a large head and tapered limbs; every part is one mesh coloured by vertex,
// so one white material shows the recipe's palette.
#pragma once

#include <string_view>

#include <glm/glm.hpp>

#include "engine/core/color.h"
#include "engine/render/mesh_recipe.h"

namespace game {

class MeshBuilder;

enum class FigurePart { Body, Head, Arm, Torso, Leg };

class ModelFigureRecipe final : public engine::MeshRecipe {
 public:
  static constexpr std::string_view kRecordType = "ModelFigure";
  std::string_view RecordType() const override { return kRecordType; }
  void Reflect(engine::Visitor& v) override;
  void Build(engine::Mesh& mesh) const override;

  FigurePart part = FigurePart::Body;
  engine::Color skinColor{0.965f, 0.824f, 0.741f, 1.0f};
  engine::Color hairColor{0.54f, 0.35f, 0.51f, 1.0f};
  engine::Color outfitColor{0.81f, 0.906f, 0.961f, 1.0f};
  engine::Color shoeColor{0.97f, 0.66f, 0.77f, 1.0f};
  engine::Color eyeColor{0.23f, 0.18f, 0.29f, 1.0f};
  engine::Color irisColor{0.5f, 0.34f, 0.52f, 1.0f};
  engine::Color cheekColor{0.97f, 0.63f, 0.66f, 1.0f};
  engine::Color lipColor{0.85f, 0.38f, 0.48f, 1.0f};

  // Where the head and the arms meet the body, in the body's frame.
  static constexpr float kNeckTop = 1.40f;
  static constexpr float kShoulderHeight = 1.27f;
  static constexpr float kShoulderX = 0.19f;
  // Where a leg swings from: its hip, in the body's frame.
  static constexpr float kHipHeight = 0.8f;
  static constexpr float kHipX = 0.082f;

 private:
  void BuildBody(engine::Mesh& mesh, bool withLegs) const;
  void BuildLeg(MeshBuilder& builder, glm::vec3 hip, float side) const;
  void BuildHead(engine::Mesh& mesh) const;
  void BuildArm(engine::Mesh& mesh) const;
};

}  // namespace game

SNIP_ENUM_NAMES(game::FigurePart, {"body", 0}, {"head", 1}, {"arm", 2}, {"torso", 3}, {"leg", 4});
