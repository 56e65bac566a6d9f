#include "game/art/quilt_patch_recipe.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/gtc/constants.hpp>

#include "engine/render/mesh.h"
#include "game/art/mesh_builder.h"

namespace game {
namespace {

// The outline on the unit square [-0.5, 0.5]², going round clockwise seen from above (+y).
std::vector<glm::vec2> UnitOutline(QuiltShape shape) {
  switch (shape) {
    case QuiltShape::Square:
      return {{-0.5f, -0.5f}, {-0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, -0.5f}};
    case QuiltShape::Triangle:
      // Half of a square, cut along its diagonal: the classic half-square triangle.
      return {{-0.5f, -0.5f}, {-0.5f, 0.5f}, {0.5f, -0.5f}};
    case QuiltShape::Hexagon: {
      std::vector<glm::vec2> outline;
      for (int k = 0; k < 6; ++k) {
        float a = glm::pi<float>() / 6.0f - glm::two_pi<float>() * static_cast<float>(k) / 6.0f;
        outline.push_back({0.5f * std::cos(a), 0.5f * std::sin(a)});
      }
      return outline;
    }
  }
  return {};
}

}  // namespace

void QuiltPatchRecipe::Reflect(engine::Visitor& v) {
  v("shape", shape);
  v("size", size);
  v("thickness", thickness);
  v("border", border);
  v("color", color);
  v("borderColor", borderColor);
  if (v.Reading() && !(size.x > 0.0f && size.y > 0.0f && thickness > 0.0f && border >= 0.0f &&
                       border < 0.5f * std::min(size.x, size.y))) {
    v.Fail("a size and a thickness above 0 and a border from 0 to under half the smaller side");
  }
}

void QuiltPatchRecipe::Build(engine::Mesh& mesh) const {
  MeshBuilder builder(mesh);
  std::vector<glm::vec2> outline = UnitOutline(shape);
  glm::vec2 centre(0.0f);
  for (glm::vec2& p : outline) {
    p *= size;
    centre += p / static_cast<float>(outline.size());
  }
  // The inner edge of the band: the outline drawn in towards its centre by about `border`.
  float reach = 0.5f * std::min(size.x, size.y);
  float inset = std::clamp(border / reach, 0.0f, 0.95f);
  auto uv = [&](glm::vec2 p) { return glm::vec2(p.x / size.x + 0.5f, p.y / size.y + 0.5f); };
  const glm::vec3 up(0.0f, 1.0f, 0.0f);
  const size_t n = outline.size();

  // The top: the middle in `color`, the band round it in `borderColor`.
  uint32_t middle = builder.Vertex({centre.x, thickness, centre.y}, up, uv(centre), color);
  std::vector<uint32_t> inner, bandIn, bandOut;
  for (const glm::vec2& p : outline) {
    glm::vec2 in = centre + (p - centre) * (1.0f - inset);
    inner.push_back(builder.Vertex({in.x, thickness, in.y}, up, uv(in), color));
    bandIn.push_back(builder.Vertex({in.x, thickness, in.y}, up, uv(in), borderColor));
    bandOut.push_back(builder.Vertex({p.x, thickness, p.y}, up, uv(p), borderColor));
  }
  for (size_t k = 0; k < n; ++k) {
    size_t next = (k + 1) % n;
    builder.Triangle(middle, inner[k], inner[next]);
    if (inset > 0.0f) builder.Quad(bandIn[k], bandOut[k], bandOut[next], bandIn[next]);
  }
  // The sides, each with its own outward normal; the bottom is never seen.
  for (size_t k = 0; k < n; ++k) {
    glm::vec2 a = outline[k], b = outline[(k + 1) % n];
    glm::vec2 along = glm::normalize(b - a);
    glm::vec3 out = glm::normalize(glm::vec3(-along.y, 0.0f, along.x));
    if (glm::dot(glm::vec2(out.x, out.z), a - centre) < 0.0f) out = -out;
    uint32_t topA = builder.Vertex({a.x, thickness, a.y}, out, uv(a), borderColor);
    uint32_t topB = builder.Vertex({b.x, thickness, b.y}, out, uv(b), borderColor);
    uint32_t lowB = builder.Vertex({b.x, 0.0f, b.y}, out, uv(b), borderColor);
    uint32_t lowA = builder.Vertex({a.x, 0.0f, a.y}, out, uv(a), borderColor);
    builder.Quad(topA, topB, lowB, lowA);
  }
}

}  // namespace game
