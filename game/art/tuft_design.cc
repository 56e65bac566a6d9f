#include "game/art/tuft_design.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <string>

#include <glm/gtc/constants.hpp>

namespace game {
namespace {

constexpr float kPi = glm::pi<float>();
constexpr float kTwoPi = glm::two_pi<float>();
constexpr double kPiD = glm::pi<double>();

glm::vec2 Direction(float angle) {
  return {std::cos(angle), std::sin(angle)};
}

// Straight handles: a third of the way towards each neighbour.
void StraightHandles(TuftCurve& curve) {
  // Anchors at (0,0) and (3,0) get out = (1,0) and in = (-1,0). The first `in` and the last `out`
  // have no neighbour and keep their zeros.
  for (size_t k = 0; k < curve.size(); ++k) {
    if (k > 0) curve[k].in = (curve[k - 1].at - curve[k].at) / 3.0f;
    if (k + 1 < curve.size()) curve[k].out = (curve[k + 1].at - curve[k].at) / 3.0f;
  }
}

// Smooth handles along a curve given as a function of a continuous anchor index: the derivative over three.
template <class F>
TuftCurve SmoothCurve(int count, F point) {
  // The central difference samples a little before anchor 0 and past the last one, so `point` must
  // accept indices slightly outside 0 to count - 1.
  constexpr float kStep = 1e-3f;
  TuftCurve curve;
  for (int k = 0; k < count; ++k) {
    float at = static_cast<float>(k);
    glm::vec2 p = point(at);
    glm::vec2 slope = (point(at + kStep) - point(at - kStep)) / (2.0f * kStep);
    TuftAnchor anchor{p, -slope / 3.0f, slope / 3.0f};
    if (k == 0) anchor.in = {0.0f, 0.0f};
    if (k == count - 1) anchor.out = {0.0f, 0.0f};
    curve.push_back(anchor);
  }
  return curve;
}

float Cross(glm::vec2 a, glm::vec2 b) {
  return a.x * b.y - a.y * b.x;
}

// An oval about `centre`, `a` across and `b` up (half widths).
std::vector<glm::vec2> Oval(glm::vec2 centre, float a, float b) {
  std::vector<glm::vec2> points;
  for (int i = 0; i < 96; ++i) {
    glm::vec2 d = Direction(kTwoPi * static_cast<float>(i) / 96.0f);
    points.push_back(centre + glm::vec2(a * d.x, b * d.y));
  }
  return points;
}

std::vector<glm::vec2> Circle(glm::vec2 centre, float radius) {
  return Oval(centre, radius, radius);
}

TuftPart Blob(std::vector<glm::vec2> boundary, glm::vec2 centre, int around, bool sharp = false,
              float innerRadius = 0.0f) {
  TuftPart part;
  part.around = around;
  part.boundary = std::move(boundary);
  part.centre = centre;
  part.sharp = sharp;
  part.innerRadius = innerRadius;
  return part;
}

TuftPart Stroke(glm::vec2 centre, float radius, float from, float to, float width) {
  TuftPart part;
  part.kind = TuftPart::Kind::Stroke;
  part.centre = centre;
  part.radius = radius;
  part.from = from;
  part.to = to;
  part.width = width;
  return part;
}

// The classic heart curve, scaled to `size` across and centred.
std::vector<glm::vec2> HeartBoundary(float size) {
  std::vector<glm::vec2> points;
  // x runs from -16 to 16, so dividing by 33 leaves the heart just under `size` wide. y runs from
  // -17 to about 11.9; the 2.6 added below makes that -14.4 to 14.5, centred on the origin.
  const float scale = size / 33.0f;
  for (int i = 0; i < 160; ++i) {
    float t = kTwoPi * static_cast<float>(i) / 160.0f;
    float s = std::sin(t);
    float x = 16.0f * s * s * s;
    float y = 13.0f * std::cos(t) - 5.0f * std::cos(2 * t) - 2.0f * std::cos(3 * t) - std::cos(4 * t);
    points.push_back(glm::vec2(-x, y + 2.6f) * scale);  // -x: counter-clockwise
  }
  return points;
}

// A star of `tips` points, one at the top.
std::vector<glm::vec2> StarBoundary(float outer, float inner, int tips = 5) {
  std::vector<glm::vec2> points;
  for (int i = 0; i < 2 * tips; ++i) {
    float angle = kPi / 2.0f + kPi * static_cast<float>(i) / static_cast<float>(tips);
    points.push_back((i % 2 == 0 ? outer : inner) * Direction(angle));
  }
  return points;
}

std::vector<glm::vec2> PetalBoundary(float radius) {
  std::vector<glm::vec2> points;
  for (int i = 0; i < 200; ++i) {
    float angle = kTwoPi * static_cast<float>(i) / 200.0f;
    // The absolute cosine repeats every 72 degrees, which gives five petals with a tip at the top.
    // The radius runs from 0.6 of `radius` in the dips to all of it at the tips; the square root
    // broadens the petals and narrows the dips.
    float petal = std::abs(std::cos(2.5f * (angle - kPi / 2.0f)));
    points.push_back(radius * (0.6f + 0.4f * std::sqrt(petal)) * Direction(angle));
  }
  return points;
}

// Round puffs that overlap, as one boundary about `centre`: where each ray from the centre last leaves them
// (they meet every ray from it in one piece, so the boundary is star-shaped about it), cut level at `floor`
// below the centre where one is given. Puffs and floor in units of `h`.
struct Puff {
  glm::vec2 at;
  float r;
};
std::vector<glm::vec2> PuffsBoundary(float h, glm::vec2 centre, std::span<const Puff> puffs,
                                     std::optional<float> floor = std::nullopt) {
  std::vector<glm::vec2> points;
  for (int i = 0; i < 192; ++i) {
    glm::vec2 d = Direction(kTwoPi * static_cast<float>(i) / 192.0f);
    float far = 0.0f;
    for (const Puff& puff : puffs) {
      const glm::vec2 at = puff.at - centre;
      float along = glm::dot(at, d);
      float miss = glm::dot(at, at) - along * along;
      if (miss < puff.r * puff.r) far = std::max(far, along + std::sqrt(puff.r * puff.r - miss));
    }
    glm::vec2 p = far * d;
    if (floor && p.y < *floor) p *= *floor / p.y;
    points.push_back((centre + p) * h);
  }
  return points;
}

// A cloud about `h` half across: round puffs, the middle one highest, over a flat underside.
std::vector<glm::vec2> CloudBoundary(float h) {
  const Puff puffs[] = {{{0.0f, 0.12f}, 0.48f},   {{-0.52f, -0.08f}, 0.36f}, {{0.54f, -0.06f}, 0.36f},
                        {{-0.3f, 0.26f}, 0.32f},  {{0.3f, 0.28f}, 0.34f},    {{0.0f, -0.16f}, 0.4f},
                        {{-0.3f, -0.16f}, 0.34f}, {{0.3f, -0.16f}, 0.34f}};
  return PuffsBoundary(h, {0.0f, 0.0f}, puffs, -0.42f);
}

// A paw's pad: a rounded triangle, wider at its foot.
std::vector<glm::vec2> PadBoundary(glm::vec2 centre, float r) {
  std::vector<glm::vec2> points;
  for (int i = 0; i < 96; ++i) {
    float angle = kTwoPi * static_cast<float>(i) / 96.0f;
    float round = 1.0f - 0.12f * std::cos(3.0f * (angle - kPi / 2.0f));
    points.push_back(centre + r * round * Direction(angle) * glm::vec2(1.15f, 0.9f));
  }
  return points;
}

// The ray from the part's centre along `d` against the boundary's edge from corner i to the next: the
// farther of `best` and the distance along the ray at which it crosses the edge.
float RayCrossing(const TuftPart& part, size_t i, glm::vec2 d, float best) {
  const std::vector<glm::vec2>& boundary = part.boundary;
  glm::vec2 a = boundary[i] - part.centre;
  glm::vec2 b = boundary[(i + 1) % boundary.size()] - part.centre;
  glm::vec2 edge = b - a;
  float denominator = Cross(d, edge);
  if (std::abs(denominator) < 1e-12f) return best;
  float t = Cross(a, edge) / denominator;  // along the ray
  float u = Cross(a, d) / denominator;     // along the edge
  // A ray through a corner meets both its edges at their very ends: rounding must not lose both.
  if (t > 0.0f && u >= -1e-5f && u <= 1.0f + 1e-5f) return std::max(best, t);
  return best;
}

// Signed distance of `p` to the part's edge, the boundary's distance along a direction given by `radiusAt`.
template <class RadiusAt>
float DistanceBy(const TuftPart& part, glm::vec2 p, const RadiusAt& radiusAt) {
  glm::vec2 off = p - part.centre;
  float r = glm::length(off);
  if (part.kind == TuftPart::Kind::Stroke) {
    float angle = std::atan2(off.y, off.x);
    float span = std::fmod(part.to - part.from + kTwoPi * 4.0f, kTwoPi);
    float along = std::fmod(angle - part.from + kTwoPi * 4.0f, kTwoPi);
    if (along <= span) return std::abs(r - part.radius) - part.width / 2.0f;
    if (part.flatEnds) {
      // Beyond the span, the nearer of the two ends: each a straight edge across the band.
      auto toEnd = [&](float end) {
        glm::vec2 d = Direction(end);
        float across =
            std::clamp(glm::dot(off, d), part.radius - part.width / 2.0f, part.radius + part.width / 2.0f);
        return glm::distance(off, across * d);
      };
      return std::min(toEnd(part.from), toEnd(part.to));
    }
    glm::vec2 a = part.centre + part.radius * Direction(part.from);
    glm::vec2 b = part.centre + part.radius * Direction(part.to);
    return std::min(glm::distance(p, a), glm::distance(p, b)) - part.width / 2.0f;
  }
  float outside = r - radiusAt(std::atan2(off.y, off.x));
  return part.innerRadius > 0.0f ? std::max(outside, part.innerRadius - r) : outside;
}

}  // namespace

// --- parts -------------------------------------------------------------------------------------------------

float TuftPart::BoundaryRadius(float angle) const {
  // The farthest crossing of the ray with the boundary (a star-shaped boundary has just one).
  const glm::vec2 d = Direction(angle);
  float best = 0.0f;
  for (size_t i = 0; i < boundary.size(); ++i) best = RayCrossing(*this, i, d, best);
  return best;
}

float TuftPart::Distance(glm::vec2 p) const {
  return DistanceBy(*this, p, [this](float angle) { return BoundaryRadius(angle); });
}

// --- rays ----------------------------------------------------------------------------------------------------

TuftPartRays::TuftPartRays(TuftPart part) : part_(std::move(part)) {
  const size_t count = part_.boundary.size();
  auto binOf = [](double angle) {
    return static_cast<int>(std::floor((angle + kPiD) / (2.0 * kPiD) * kBins));
  };
  // Each edge's bins, from `first` to `last` round the circle (every bin when `every`); filed in two passes
  // over them, counting and then placing, so each bin lists its edges in the boundary's order.
  struct Filing {
    int edge;
    bool every;
    int first;
    int last;
  };
  std::vector<Filing> filings;
  filings.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    const glm::dvec2 a = glm::dvec2(part_.boundary[i]) - glm::dvec2(part_.centre);
    const glm::dvec2 b = glm::dvec2(part_.boundary[(i + 1) % count]) - glm::dvec2(part_.centre);
    const glm::dvec2 edge = b - a;
    const double length = glm::length(edge);
    if (length == 0.0) continue;  // no ray meets it (its cross product is 0)
    // The edge lengthened by a twentieth at each end: a ray it passes the test for points at the edge, to
    // within 1e-5 of its length, and rounding moves that by far less than a twentieth here.
    const glm::dvec2 from = a - edge * 0.05, to = b + edge * 0.05;
    const double reach = std::max(glm::length(from), glm::length(to));
    const double gap = std::abs(from.x * to.y - from.y * to.x) / glm::length(to - from);
    const bool nearest = glm::dot(-from, to - from) > 0.0 && glm::dot(-to, from - to) > 0.0;
    const double clearance = nearest ? gap : std::min(glm::length(from), glm::length(to));
    const double start = std::atan2(from.y, from.x);
    double span = std::atan2(to.y, to.x) - start;
    if (span > kPiD) span -= 2.0 * kPiD;
    if (span < -kPiD) span += 2.0 * kPiD;
    // An edge that passes near the centre or is short beside its distance from it is met at a glancing
    // angle, where rounding could move the crossing far: every ray tests it.
    if (clearance < 0.05 * reach || length < 0.01 * reach || std::abs(span) > 2.5) {
      filings.push_back({static_cast<int>(i), true, 0, 0});
      continue;
    }
    // Every bin the directions of the lengthened edge touch, and one more at each side.
    filings.push_back({static_cast<int>(i), false, binOf(start + std::min(span, 0.0)) - 1,
                       binOf(start + std::max(span, 0.0)) + 1});
  }
  auto eachBin = [](const Filing& filing, auto&& visit) {
    if (filing.every) {
      for (size_t bin = 0; bin < static_cast<size_t>(kBins); ++bin) visit(bin);
      return;
    }
    for (int k = filing.first; k <= filing.last; ++k) visit(static_cast<size_t>((k % kBins + kBins) % kBins));
  };
  std::vector<int> sizes(kBins, 0);
  for (const Filing& filing : filings) eachBin(filing, [&](size_t bin) { ++sizes[bin]; });
  binStart_.assign(static_cast<size_t>(kBins) + 1, 0);
  for (size_t bin = 0; bin < static_cast<size_t>(kBins); ++bin)
    binStart_[bin + 1] = binStart_[bin] + sizes[bin];
  binEdges_.resize(static_cast<size_t>(binStart_.back()));
  std::vector<int> next(binStart_.begin(), binStart_.end() - 1);
  for (const Filing& filing : filings) {
    eachBin(filing, [&](size_t bin) { binEdges_[static_cast<size_t>(next[bin]++)] = filing.edge; });
  }
}

float TuftPartRays::BoundaryRadius(float angle) const {
  // Far from [-pi, pi] the wrapped angle would lose the precision the bins need: test every edge there.
  if (!(std::abs(angle) < 1000.0f)) return part_.BoundaryRadius(angle);
  const glm::vec2 d = Direction(angle);
  const double wrapped = std::remainder(static_cast<double>(angle), 2.0 * kPiD);
  const int bin =
      std::clamp(static_cast<int>(std::floor((wrapped + kPiD) / (2.0 * kPiD) * kBins)), 0, kBins - 1);
  float best = 0.0f;
  for (int k = binStart_[static_cast<size_t>(bin)]; k < binStart_[static_cast<size_t>(bin) + 1]; ++k) {
    best = RayCrossing(part_, static_cast<size_t>(binEdges_[static_cast<size_t>(k)]), d, best);
  }
  return best;
}

float TuftPartRays::Distance(glm::vec2 p) const {
  return DistanceBy(part_, p, [this](float angle) { return BoundaryRadius(angle); });
}

TuftCurve TuftPart::Fill(float spacing) const {
  const float inset = spacing * 0.5f;
  if (kind == Kind::Stroke) {
    // Zig-zag across the band, one zig a spacing along the arc.
    float span = std::fmod(to - from + kTwoPi * 4.0f, kTwoPi);
    int zigs = std::max(2, static_cast<int>(std::ceil(span * radius / spacing)));
    float half = std::max(width / 2.0f - inset, 0.0f);
    TuftCurve curve;
    for (int k = 0; k <= zigs; ++k) {
      float angle = from + span * static_cast<float>(k) / static_cast<float>(zigs);
      float r = radius + (k % 2 == 0 ? -half : half);
      curve.push_back({centre + r * Direction(angle)});
    }
    StraightHandles(curve);
    return curve;
  }
  float widest = 0.0f;
  for (const glm::vec2& corner : boundary) widest = std::max(widest, glm::distance(corner, centre));
  const float innerEnd = innerRadius > 0.0f ? innerRadius + inset : 0.0f;
  const int corners = static_cast<int>(boundary.size());
  const int turnAnchors = sharp ? corners : std::max(around, 3);
  // The boundary is asked for every sample of the line below: the filed edges answer it as the part does.
  const TuftPartRays rays(*this);
  // The line as a function of a continuous index k, `turnAnchors` to a turn, clockwise from the top: whole
  // turns that each keep their distance from the edge, the first just inside the boundary (so the edge is
  // tufted all round), each later one stepping in over its first quarter. The last turn is the inner
  // circle of a ring, with a quarter turn more over the quarter it stepped in, or for a part that closes
  // on its centre a turn half a step from it, whose tufts reach over the centre. So every
  // stretch of the line lays tufts where there were none, to its very end: a spiral's last turns would
  // close a crescent, laying less and less that is new, and the part would look full before it is done.
  // A part too small to step in from its edge by half a spacing is run round half way in.
  auto cornerAngle = [&](int k) {
    glm::vec2 c =
        boundary[static_cast<size_t>(corners - k % corners) % static_cast<size_t>(corners)] - centre;
    return std::atan2(c.y, c.x);
  };
  // The turns after the first, and the share of the way from the edge in to the end a turn steps.
  int steps = 0;
  float stepShare = 0.0f;
  const int stepAnchors = std::max(1, static_cast<int>(std::lround(static_cast<float>(turnAnchors) / 4.0f)));
  auto onTurn = [&](float k) {
    float angle = sharp ? cornerAngle(static_cast<int>(std::lround(k)))
                        : kPi / 2.0f - kTwoPi * k / static_cast<float>(turnAnchors);
    const float whole = std::floor(k / static_cast<float>(turnAnchors));
    const float into = std::clamp(
        (k - whole * static_cast<float>(turnAnchors)) / static_cast<float>(stepAnchors), 0.0f, 1.0f);
    const float stepped = std::min(whole < 1.0f ? 0.0f : whole - 1.0f + into * into * (3.0f - 2.0f * into),
                                   static_cast<float>(steps));
    const float u = stepped * stepShare;
    const float edge = rays.BoundaryRadius(angle);
    const float outer = std::max(edge - inset, 0.5f * edge);
    const float r = outer + (std::min(innerEnd, outer) - outer) * u;
    return centre + r * Direction(angle);
  };
  // A sharp part's turns run straight from corner to corner.
  auto point = [&](float k) {
    if (!sharp) return onTurn(k);
    float below = std::floor(k);
    return glm::mix(onTurn(below), onTurn(below + 1.0f), k - below);
  };
  // Consecutive turns lie a spacing apart where they are farthest apart: along a ray for a ring (whose
  // last turn is the inner circle), and across the edges for a part that closes on its centre, where the
  // turns are the first one scaled down (a star's turns are farthest apart across its arms, nearer the
  // centre than its tips).
  float extent = widest - inset - innerEnd;
  if (innerRadius > 0.0f) {
    steps = std::max(1, static_cast<int>(std::ceil(extent / spacing)));
    stepShare = 1.0f / static_cast<float>(steps);
  } else {
    extent = 0.0f;
    const int samples = sharp ? corners : 4 * turnAnchors;
    const float along = static_cast<float>(turnAnchors) / static_cast<float>(samples);
    for (int i = 0; i < samples; ++i) {
      const glm::vec2 a = point(static_cast<float>(i) * along) - centre;
      const glm::vec2 b = point(static_cast<float>(i + 1) * along) - centre;
      const float length = glm::length(b - a);
      if (length > 0.0f) extent = std::max(extent, std::abs(Cross(a, b - a)) / length);
    }
    steps = std::max(0, static_cast<int>(std::ceil(extent / spacing - 0.5f)));
    stepShare = 1.0f / (static_cast<float>(steps) + 0.5f);
  }
  const int last = (steps + 1) * turnAnchors + (innerRadius > 0.0f ? stepAnchors : 0);

  // The gun takes the same time over every piece of its line, so the anchors lie evenly along it: the gun
  // runs the short turns near the end as fast as the long ones, and the part looks full only as it is done.
  // A piece is a spacing long at most, and short enough that a smooth edge turn has `around` of them.
  constexpr int kSamples = 16;
  std::vector<float> at{0.0f};  // the line's length up to each k / kSamples
  glm::vec2 previous = point(0.0f);
  for (int i = 1; i <= last * kSamples; ++i) {
    glm::vec2 p = point(static_cast<float>(i) / kSamples);
    at.push_back(at.back() + glm::distance(previous, p));
    previous = p;
  }
  // The length up to a whole k.
  auto lengthAt = [&](float k) {
    return at[static_cast<size_t>(std::lround(k)) * static_cast<size_t>(kSamples)];
  };
  const float length = at.back();
  const float edgeLength = lengthAt(static_cast<float>(turnAnchors));
  const float piece = std::clamp(edgeLength / static_cast<float>(turnAnchors), spacing * 0.5f, spacing);
  // Where along k the line is `distance` long.
  auto kAt = [&](float distance) {
    auto it = std::lower_bound(at.begin(), at.end(), distance);
    if (it == at.begin()) return 0.0f;
    if (it == at.end()) return static_cast<float>(last);
    const size_t i = static_cast<size_t>(it - at.begin());
    const float span = at[i] - at[i - 1];
    const float share = span > 0.0f ? (distance - at[i - 1]) / span : 0.0f;
    return (static_cast<float>(i - 1) + share) / kSamples;
  };
  // The k of every anchor: evenly along the length between the anchors that must be (the ends, and a sharp
  // part's corners, but for a corner nearer than half a piece to the one before, where the turns are tiny).
  std::vector<float> fixed{0.0f};
  if (sharp) {
    for (int k = 1; k < last; ++k) {
      const float distance = lengthAt(static_cast<float>(k));
      if (distance - lengthAt(fixed.back()) >= piece * 0.5f && length - distance >= piece * 0.5f)
        fixed.push_back(static_cast<float>(k));
    }
  }
  fixed.push_back(static_cast<float>(last));
  std::vector<float> ks{0.0f};
  for (size_t f = 1; f < fixed.size(); ++f) {
    const float start = lengthAt(fixed[f - 1]);
    const float end = lengthAt(fixed[f]);
    const int pieces = std::max(1, static_cast<int>(std::ceil((end - start) / piece - 0.01f)));
    for (int m = 1; m < pieces; ++m)
      ks.push_back(kAt(start + (end - start) * static_cast<float>(m) / static_cast<float>(pieces)));
    ks.push_back(fixed[f]);
  }
  TuftCurve curve;
  for (float k : ks) curve.push_back({point(k)});
  if (sharp) {
    StraightHandles(curve);
    return curve;
  }
  // Smooth handles: along the line, a third of the way to each neighbour.
  for (size_t i = 0; i < curve.size(); ++i) {
    constexpr float kStep = 1e-3f;
    glm::vec2 slope = point(ks[i] + kStep) - point(ks[i] - kStep);
    const float slopeLength = glm::length(slope);
    if (slopeLength <= 0.0f) continue;
    slope /= slopeLength;
    if (i > 0) curve[i].in = -slope * glm::distance(curve[i].at, curve[i - 1].at) / 3.0f;
    if (i + 1 < curve.size()) curve[i].out = slope * glm::distance(curve[i].at, curve[i + 1].at) / 3.0f;
  }
  return curve;
}

TuftCurve TuftPart::Outline() const {
  if (kind == Kind::Stroke) {
    float span = std::fmod(to - from + kTwoPi * 4.0f, kTwoPi);
    // Three anchors at least, so that count - 1 is never 0 and the arc keeps a middle anchor.
    int count = std::max(3, around / 2 + 1);
    return SmoothCurve(count, [&](float k) {
      return centre + radius * Direction(from + span * k / static_cast<float>(count - 1));
    });
  }
  if (sharp) {
    TuftCurve curve;
    // Runs one past the last corner to repeat the first and close the outline, so ten corners give
    // eleven anchors.
    for (size_t k = 0; k <= boundary.size(); ++k) curve.push_back({boundary[k % boundary.size()]});
    StraightHandles(curve);
    return curve;
  }
  const int turnAnchors = std::max(around, 3);
  return SmoothCurve(turnAnchors + 1, [&](float k) {
    float angle = kPi / 2.0f - kTwoPi * k / static_cast<float>(turnAnchors);
    return centre + BoundaryRadius(angle) * Direction(angle);
  });
}

// --- designs -----------------------------------------------------------------------------------------------

const std::vector<std::string_view>& TuftDesign::Names() {
  static const std::vector<std::string_view> names = {"heart", "star",    "flower", "smiley",   "cloud",
                                                      "paw",   "rainbow", "sun",    "butterfly"};
  return names;
}

std::string TuftDesign::NameList() {
  std::string list;
  for (std::string_view name : Names()) {
    if (!list.empty()) list.append(", ");
    list.append(name);
  }
  return list;
}

std::optional<TuftDesign> TuftDesign::Named(std::string_view name, float size) {
  if (!(size > 0.0f)) return std::nullopt;
  const float h = size / 2.0f;
  TuftDesign design;
  if (name == "heart") {
    TuftPart heart = Blob(HeartBoundary(size), {0.0f, 0.0f}, 24);
    design.regions = {{{heart}}};
    design.outlined = {heart};
  } else if (name == "star") {
    TuftPart star = Blob(StarBoundary(h, 0.45f * h), {0.0f, 0.0f}, 10, true);
    design.regions = {{{star}}};
    design.outlined = {star};
  } else if (name == "flower") {
    const float centre = 0.34f * h;
    // Thirty anchors a turn: one on each petal's tip and in each dip between two petals, and two between.
    TuftPart petals = Blob(PetalBoundary(h), {0.0f, 0.0f}, 30, false, centre);
    TuftPart heart = Blob(Circle({0.0f, 0.0f}, centre), {0.0f, 0.0f}, 8);
    TuftPart dot = Blob(Circle({0.0f, 0.0f}, 0.4f * centre), {0.0f, 0.0f}, 8);
    design.regions = {{{petals}}, {{heart}}, {{dot}}};
    design.outlined = {Blob(PetalBoundary(h), {0.0f, 0.0f}, 30), heart};
  } else if (name == "smiley") {
    // Sixteen anchors a turn: the gun takes as long over each piece, and the face's turns are long.
    TuftPart face = Blob(Circle({0.0f, 0.0f}, h), {0.0f, 0.0f}, 16);
    const float eye = 0.14f * h;
    TuftPart left = Blob(Circle({-0.36f * h, 0.3f * h}, eye), {-0.36f * h, 0.3f * h}, 8);
    TuftPart right = Blob(Circle({0.36f * h, 0.3f * h}, eye), {0.36f * h, 0.3f * h}, 8);
    TuftPart mouth = Stroke({0.0f, 0.05f * h}, 0.52f * h, kPi * 1.15f, kPi * 1.85f, 0.16f * h);
    mouth.around = 16;
    design.regions = {{{face}}, {{left, right}}, {{mouth}}};
    design.outlined = {face, left, right, mouth};
  } else if (name == "cloud") {
    TuftPart cloud = Blob(CloudBoundary(h), {0.0f, 0.0f}, 24);
    design.regions = {{{cloud}}};
    design.outlined = {cloud};
  } else if (name == "paw") {
    // The pad low in the middle, then four toes in an arc over it.
    const glm::vec2 padAt(0.0f, -0.32f * h);
    TuftPart pad = Blob(PadBoundary(padAt, 0.5f * h), padAt, 16);
    design.regions = {{{pad}}, {}};
    design.outlined = {pad};
    for (float x : {-0.75f, -0.27f, 0.27f, 0.75f}) {
      const glm::vec2 toe(x * h, (std::abs(x) > 0.5f ? 0.3f : 0.62f) * h);
      design.regions[1].parts.push_back(Blob(Oval(toe, 0.2f * h, 0.25f * h), toe, 8));
      design.outlined.push_back(design.regions[1].parts.back());
    }
  } else if (name == "rainbow") {
    // Three bands in arcs over a common centre, the outer tufted first.
    const glm::vec2 foot(0.0f, -0.42f * h);
    for (float radius : {0.87f, 0.57f, 0.27f}) {
      TuftPart band = Stroke(foot, radius * h, 0.0f, kPi, 0.3f * h);
      band.flatEnds = true;
      band.around = 16;
      design.regions.push_back({{band}});
      design.outlined.push_back(band);
    }
  } else if (name == "sun") {
    // Eight rays, the face tufted over their middle.
    TuftPart rays = Blob(StarBoundary(h, 0.72f * h, 8), {0.0f, 0.0f}, 16, true);
    TuftPart face = Blob(Circle({0.0f, 0.0f}, 0.62f * h), {0.0f, 0.0f}, 12);
    design.regions = {{{rays}}, {{face}}};
    design.outlined = {rays, face};
  } else if (name == "butterfly") {
    // The wings, each side an upper and a smaller lower one in one piece, then the body down their middle.
    std::vector<TuftPart> wings;
    for (float side : {-1.0f, 1.0f}) {
      const Puff pair[] = {{{side * 0.47f, 0.3f}, 0.42f}, {{side * 0.4f, -0.4f}, 0.33f}};
      const glm::vec2 centre(side * 0.43f, -0.1f);
      wings.push_back(Blob(PuffsBoundary(h, centre, pair), centre * h, 16));
    }
    // The body: a band along an arc so wide it is all but straight, from below the wings to between them.
    constexpr float kBodyBend = 10.0f;
    const float bodyHalf = 0.62f / kBodyBend;
    TuftPart body = Stroke({-kBodyBend * h, -0.06f * h}, kBodyBend * h, -bodyHalf, bodyHalf, 0.28f * h);
    design.regions = {{wings}, {{body}}};
    design.outlined = wings;
    design.outlined.push_back(body);
  } else {
    return std::nullopt;
  }
  return design;
}

int TuftDesign::RegionAt(glm::vec2 p) const {
  // Runs backwards so that the first hit is the topmost: a point in an eye gives 1, not the face's
  // 0. A point right on an edge counts as covered.
  for (int r = static_cast<int>(regions.size()) - 1; r >= 0; --r) {
    for (const TuftPart& part : regions[static_cast<size_t>(r)].parts) {
      if (part.Distance(p) <= 0.0f) return r;
    }
  }
  return -1;
}

}  // namespace game
