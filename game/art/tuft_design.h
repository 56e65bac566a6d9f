// The tuft designs' geometry: where each design's parts lie, how the tufting gun's lines fill them and how
// their outlines run. One description serves the scene's anchors (TuftDesignLayout), the design's icon
// (TuftDesignIconTexture) and the tests, so what the gun fills is what the icon shows.
//
// Everything is in the design's own plane, x to the right and y up as the design shows on the dress, centred
// on the origin and `size` across. A design is a list of regions (tufted one after another, each in a colour
// of its own), each a list of parts; a part is one fill line:
//   - a blob: a boundary star-shaped about its centre, filled by whole turns from just inside the boundary
//     in to its centre (or to an inner circle, for a ring round another part), each stepping in at its start;
//   - a stroke: a band along a circular arc, filled by a zig-zag from one side of the band to the other.
// The designs: a heart, a star and a cloud (one region each); a paw, a sun and a butterfly (two); a flower,
// a smiley and a rainbow (three).
// Consecutive turns and consecutive zigs lie `spacing` apart at most, so tufts about that wide cover the part
// without gaps, and the pieces of a fill line are of even length (a spacing at most), so a gun that takes as
// long over each piece lays tufts at an even pace over the part and it looks full only as it is done.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace game {

// One anchor of a curve line: where it is and its two Bézier handles, as offsets from it.
struct TuftAnchor {
  glm::vec2 at{0.0f};
  glm::vec2 in{0.0f};
  glm::vec2 out{0.0f};
};
using TuftCurve = std::vector<TuftAnchor>;

struct TuftPart {
  enum class Kind { Blob, Stroke };
  Kind kind = Kind::Blob;
  glm::vec2 centre{0.0f};
  // Blob: the boundary's corners, counter-clockwise, dense for a smooth one; `sharp` when its corners are
  // real (a star): then the fill and outline put an anchor on each and run straight between them.
  std::vector<glm::vec2> boundary;
  bool sharp = false;
  // Blob: a ring round another part stops at this radius (0: the fill runs in to the centre).
  float innerRadius = 0.0f;
  // Blob: anchors round a smooth outline, and the pieces of the fill's first turn along it: enough that the
  // Bézier pieces between them follow the boundary's lobes and dips (inner turns have fewer, as short).
  int around = 8;
  // Stroke: the arc's radius, its ends (radians, counter-clockwise from `from` to `to`) and the band's width.
  float radius = 0.0f;
  float from = 0.0f;
  float to = 0.0f;
  float width = 0.0f;
  // Stroke: ends cut straight across the band (as a rainbow's stand on the ground), not rounded.
  bool flatEnds = false;

  // The distance from the centre to the boundary along the direction at `angle` (radians).
  float BoundaryRadius(float angle) const;
  // Signed distance of `p` to the part's edge (negative inside); exact for strokes, along the ray from the
  // centre for blobs (enough for painting an icon's edge).
  float Distance(glm::vec2 p) const;
  // The fill line, or the outline (a blob's boundary, a stroke's middle line).
  TuftCurve Fill(float spacing) const;
  TuftCurve Outline() const;
};

// A part with its boundary's edges filed by the directions from the centre that can meet them:
// BoundaryRadius and Distance give the part's own answers bit for bit, each testing the one to three edges a
// ray can meet instead of every edge of the boundary. For painting, where every pixel asks.
class TuftPartRays {
 public:
  explicit TuftPartRays(TuftPart part);
  const TuftPart& Part() const { return part_; }
  float BoundaryRadius(float angle) const;
  float Distance(glm::vec2 p) const;

 private:
  static constexpr int kBins = 512;
  TuftPart part_;
  // The edges of the bin b are binEdges_[binStart_[b] .. binStart_[b + 1]); an edge a ray in any direction
  // could meet is in every bin.
  std::vector<int> binStart_;
  std::vector<int> binEdges_;
};

struct TuftDesignRegion {
  std::vector<TuftPart> parts;
};

class TuftDesign {
 public:
  // One of Names(); nullopt for any other name or a size that is not above 0.
  static std::optional<TuftDesign> Named(std::string_view name, float size);
  static const std::vector<std::string_view>& Names();
  // The names, for messages: "heart, star, flower, ...".
  static std::string NameList();

  std::vector<TuftDesignRegion> regions;
  // The parts whose outlines the preview draws.
  std::vector<TuftPart> outlined;

  // The region whose part covers `p` (the last one, as later regions are tufted over earlier ones), or -1.
  int RegionAt(glm::vec2 p) const;
};

}  // namespace game
