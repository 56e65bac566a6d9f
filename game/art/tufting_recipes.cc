#include "game/art/tufting_recipes.h"

#include <cmath>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/mesh.h"
#include "game/art/mesh_builder.h"

namespace game {

// --- the tuft ----------------------------------------------------------------------------------------------

void TuftLoopRecipe::Reflect(engine::Visitor& v) {
  v("radius", radius);
  v("thickness", thickness);
  v("loops", loops);
  v("segments", segments);
  if (!v.Reading()) return;
  if (!(radius > 0.0f && thickness > 0.0f)) v.Fail("a radius and a thickness above 0");
  if (loops < 1 || loops > 4) v.Fail("1 to 4 loops");
  if (segments < 3 || segments > 32) v.Fail("3 to 32 segments");
}

void TuftLoopRecipe::Build(engine::Mesh& mesh) const {
  MeshBuilder builder(mesh);
  const glm::vec3 rise(0.0f, 0.0f, -1.0f);
  constexpr int kAround = 4;
  for (int32_t loop = 0; loop < loops; ++loop) {
    // Each loop a half ring from one foot to the other, turned about the rising axis from the one before.
    float turn = glm::pi<float>() * static_cast<float>(loop) / static_cast<float>(loops);
    glm::vec3 side(std::cos(turn), std::sin(turn), 0.0f);
    glm::vec3 across = glm::cross(side, rise);
    // A little taller than wide, and its feet sunk into the cloth.
    auto centre = [&](float a) {
      return side * (radius * std::cos(a)) + rise * (radius * 1.25f * std::sin(a) - thickness * 0.5f);
    };
    uint32_t first = builder.VertexCount();
    for (int32_t i = 0; i <= segments; ++i) {
      float a = glm::pi<float>() * static_cast<float>(i) / static_cast<float>(segments);
      glm::vec3 c = centre(a);
      glm::vec3 tangent = glm::normalize(centre(a + 1e-3f) - centre(a - 1e-3f));
      glm::vec3 outward = glm::normalize(glm::cross(across, tangent));
      // The yarn is a little lighter at the top of the loop, where the light catches it.
      float shade = 0.86f + 0.14f * std::sin(a);
      for (int j = 0; j <= kAround; ++j) {
        float b = glm::two_pi<float>() * static_cast<float>(j) / static_cast<float>(kAround);
        glm::vec3 normal = outward * std::cos(b) + across * std::sin(b);
        builder.Vertex(
            c + normal * (thickness * 0.5f), normal,
            {static_cast<float>(j) / kAround, static_cast<float>(i) / static_cast<float>(segments)},
            engine::Color(shade, shade, shade, 1.0f));
      }
    }
    builder.Grid(first, segments + 1, kAround);
  }
}

// --- the gun -----------------------------------------------------------------------------------------------

void TuftingGunRecipe::Reflect(engine::Visitor& v) {
  v("bodyColor", bodyColor);
  v("trimColor", trimColor);
  v("metalColor", metalColor);
}

void TuftingGunRecipe::Build(engine::Mesh& mesh) const {
  MeshBuilder builder(mesh);
  // The nozzle: a metal tube from just above the cloth up into the body.
  builder.Capsule({0.0f, 0.012f, 0.0f}, {0.0f, 0.04f, 0.0f}, 0.006f, 14, metalColor);
  builder.Capsule({0.0f, 0.036f, 0.0f}, {0.0f, 0.046f, 0.0f}, 0.011f, 14, trimColor);
  // The body, long along the way it travels, and the motor's cap on top.
  builder.RoundedBox({0.0f, 0.075f, -0.01f}, {0.05f, 0.055f, 0.1f}, 0.018f, 6, bodyColor);
  builder.Capsule({0.0f, 0.1f, -0.04f}, {0.0f, 0.1f, 0.02f}, 0.016f, 14, trimColor);
  // The handle, slanting up and back, with its trigger.
  builder.Capsule({0.0f, 0.07f, -0.06f}, {0.0f, 0.16f, -0.1f}, 0.015f, 14, bodyColor);
  builder.Capsule({0.0f, 0.085f, -0.045f}, {0.0f, 0.11f, -0.055f}, 0.006f, 10, trimColor);
}

// --- the frame ---------------------------------------------------------------------------------------------

void TuftingFrameRecipe::Reflect(engine::Visitor& v) {
  v("size", size);
  v("bar", bar);
  v("clothColor", clothColor);
  v("woodColor", woodColor);
  if (v.Reading() && !(size.x > 0.0f && size.y > 0.0f && bar > 0.0f)) v.Fail("a size and a bar above 0");
}

void TuftingFrameRecipe::Build(engine::Mesh& mesh) const {
  MeshBuilder builder(mesh);
  // The cloth: a thin slab whose top is y = 0, reaching under the bars.
  builder.RoundedBox({0.0f, -0.003f, 0.0f}, {size.x + bar, 0.006f, size.y + bar}, 0.002f, 2, clothColor);
  // Four bars round it, their tops a little above the cloth.
  const float h = bar * 0.8f;
  const glm::vec2 half = size * 0.5f + bar * 0.5f;
  builder.RoundedBox({0.0f, h * 0.5f - 0.008f, -half.y}, {size.x + 2 * bar, h, bar}, bar * 0.3f, 4,
                     woodColor);
  builder.RoundedBox({0.0f, h * 0.5f - 0.008f, half.y}, {size.x + 2 * bar, h, bar}, bar * 0.3f, 4, woodColor);
  builder.RoundedBox({-half.x, h * 0.5f - 0.008f, 0.0f}, {bar, h, size.y}, bar * 0.3f, 4, woodColor);
  builder.RoundedBox({half.x, h * 0.5f - 0.008f, 0.0f}, {bar, h, size.y}, bar * 0.3f, 4, woodColor);
  // Legs at the corners, to stand the frame on the table.
  for (float sx : {-1.0f, 1.0f}) {
    for (float sz : {-1.0f, 1.0f}) {
      glm::vec3 at(sx * half.x, -0.04f, sz * half.y);
      builder.Capsule(at, at + glm::vec3(0.0f, 0.03f, 0.0f), bar * 0.35f, 10, woodColor);
    }
  }
}

}  // namespace game
