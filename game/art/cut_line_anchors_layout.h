// The Bézier anchors the knife follows along one of the dress's cut lines, laid out on the dress when the
// scene loads (engine/core/node_layout.h):
//
//   {"name": "Midi", "layout": {"$type": "CutLineAnchors", "garment": "Dress", "line": "Midi",
//                               "wearer": "Girl/Body/Garment/Dress", "count": 5}}
//
// makes children A0 ... A4 at equal steps across the front (from -1 to 1), each standing `standOff` off the
// surface along its normal, so the blade rides just above the cloth; each anchor's children In and Out are
// its handles, a third of a step along the line's direction before and after it (one-sided, so a scallop's
// cusp keeps its point), but never longer than a third of the way to the neighbouring anchor (at the dress's
// sides the line's direction turns steeply away, and the knife would swing off the dress). The cutting station
// reads them as a cut line's cutPts.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/node.h"
#include "engine/core/node_layout.h"
#include "engine/render/mesh.h"

namespace game {

class CutLineAnchorsLayout final : public engine::NodeLayout {
 public:
  static constexpr std::string_view kRecordType = "CutLineAnchors";
  std::string_view RecordType() const override { return kRecordType; }
  void Reflect(engine::Visitor& v) override;
  void Lay(engine::Node& node) const override;

  // A Mesh asset made by the Garment recipe, and the cut line of it (by name).
  std::shared_ptr<engine::Mesh> garment;
  std::string line;
  // The node that draws the garment: its pose places the anchors.
  engine::Ref<engine::Node> wearer;
  int32_t count = 5;
  std::string prefix = "A";
  float standOff = 0.014f;
};

}  // namespace game
