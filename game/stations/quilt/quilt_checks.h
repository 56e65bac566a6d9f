// What the alignment station needs of the scene as a whole, checked at load (engine/core/load_check.h):
// every loose patch it lists pairs by id with exactly one place of its quilt (the top-level node both stand
// under), and both can be hit by the station's rays: active wherever their quilt is, on its quiltLayer, with
// one enabled collider of a size that is not zero.
#pragma once

namespace game {

void RegisterQuiltChecks();

}  // namespace game
