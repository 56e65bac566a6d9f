// One quilt patch. A loose patch lies on the tray until the player drags it onto its place on the quilt
// board; a reference patch marks that place and is never picked up. Both carry the same id. The patch's node
// also holds a collider (seen by the station's ray casts on its quilt layer) and a rigid body, which the
// alignment station switches between held (kinematic, no gravity) and free (dynamic, gravity).
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/component.h"

namespace game {

class QuiltPiece final : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "QuiltPiece";

  void Reflect(engine::Visitor& v) override;

  // Pairs a loose patch with the reference patch of its place.
  int32_t id = 0;
  // True for a place on the board.
  bool isRefPiece = false;
  // Set when the loose patch is dropped on its place; never cleared (not saved with the scene).
  bool connected = false;
};

}  // namespace game
