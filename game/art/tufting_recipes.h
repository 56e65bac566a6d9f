// The tufting station's meshes, as recipes:
//
//   {"$type": "TuftLoop", "radius": 0.0065, "thickness": 0.0034, "loops": 2}
//     One tuft: `loops` soft loops of yarn crossing at their feet, standing up along -z (the turn the station
//     gives each tuft stands that axis up from the cloth). White, so the tuft's colour tints it.
//   {"$type": "TuftingGun", "bodyColor": "#ffb7c5", "trimColor": "#6a4aa8"}
//     The gun, its nozzle's mouth at the origin, its body above it (+y) and the handle behind (-z): it travels
//     along +z. The needle is a node of its own under it.
//   {"$type": "TuftingFrame", "size": [0.46, 0.4], "clothColor": "#fbf4e6", "woodColor": "#e8c39e"}
//     The wooden frame with its cloth stretched in it, the cloth's top at y = 0, lying in the xz plane.
#pragma once

#include <cstdint>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/core/color.h"
#include "engine/render/mesh_recipe.h"

namespace game {

class TuftLoopRecipe final : public engine::MeshRecipe {
 public:
  static constexpr std::string_view kRecordType = "TuftLoop";
  std::string_view RecordType() const override { return kRecordType; }
  void Reflect(engine::Visitor& v) override;
  void Build(engine::Mesh& mesh) const override;

  float radius = 0.0065f;
  float thickness = 0.0034f;
  int32_t loops = 2;
  int32_t segments = 7;
};

class TuftingGunRecipe final : public engine::MeshRecipe {
 public:
  static constexpr std::string_view kRecordType = "TuftingGun";
  std::string_view RecordType() const override { return kRecordType; }
  void Reflect(engine::Visitor& v) override;
  void Build(engine::Mesh& mesh) const override;

  engine::Color bodyColor{1.0f, 0.72f, 0.77f, 1.0f};
  engine::Color trimColor{0.42f, 0.29f, 0.66f, 1.0f};
  engine::Color metalColor{0.85f, 0.88f, 0.92f, 1.0f};
};

class TuftingFrameRecipe final : public engine::MeshRecipe {
 public:
  static constexpr std::string_view kRecordType = "TuftingFrame";
  std::string_view RecordType() const override { return kRecordType; }
  void Reflect(engine::Visitor& v) override;
  void Build(engine::Mesh& mesh) const override;

  glm::vec2 size{0.46f, 0.4f};  // the cloth, x by z
  float bar = 0.03f;
  engine::Color clothColor{0.98f, 0.96f, 0.9f, 1.0f};
  engine::Color woodColor{0.91f, 0.76f, 0.62f, 1.0f};
};

}  // namespace game
