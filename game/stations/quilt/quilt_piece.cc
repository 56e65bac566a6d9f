/*
 * Keeps a patch's pairing data, with its connected state in dumps only.
 */
#include "game/stations/quilt/quilt_piece.h"

namespace game {

void QuiltPiece::Reflect(engine::Visitor& v) {
  v("id", id);
  v("isRefPiece", isRefPiece);
  if (v.Dumping()) v("connected", connected);
}

}  // namespace game
