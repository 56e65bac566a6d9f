// Particle effects: a burst of small pieces (confetti) thrown from a node, for the renderer to draw.
//
// Play() emits `count` particles at once from the node's world position. Each one flies out within a cone of
// half-angle `coneAngle` degrees around the node's up (+y, so an unrotated effect throws upwards; 0 is a
// straight jet, 180 every direction), spread evenly over the cone, at a speed drawn from `speed`. It spins at
// a rate drawn from `spin` (degrees per second, about the view axis, from a random starting angle), has a
// size drawn from `size` and one colour picked from `colors` (white when the list is empty). Ranges are [min,
// max].
//
// Particles live in world space: moving the node afterwards does not move them. Each animation phase ages
// them by the frame's dt and removes those whose age has reached `lifetime`; the others fall under gravity
// (gravityScale times (0, -9.81, 0)) by a semi-implicit Euler step: velocity += gravity * dt, then position
// += velocity * dt.
//
// Every random draw comes from the game's global generator, so a run with a fixed seed throws the same burst.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/color.h"
#include "engine/core/component.h"

namespace engine {

struct Particle {
  glm::vec3 position{0.0f};  // world
  glm::vec3 velocity{0.0f};  // world units per second
  Color color;
  float size = 1.0f;
  float rotation = 0.0f;  // degrees about the view axis
  float spin = 0.0f;      // degrees per second
  float age = 0.0f;       // seconds since it was emitted
};

class ParticleEffect final : public Component {
 public:
  static constexpr std::string_view kTypeName = "ParticleEffect";
  static constexpr glm::vec3 kGravity{0.0f, -9.81f, 0.0f};
  // The most particles one effect keeps alive: a burst past it emits only up to it, and a scene file whose
  // `count` exceeds it is refused (a count near the int limit once asked for gigabytes).
  static constexpr int32_t kMaxParticles = 10'000;

  ~ParticleEffect() override;
  void Reflect(Visitor& v) override;
  void CheckLoaded(LoadCheck& check) const override;

  int32_t count = 60;               // particles per burst
  float lifetime = 2.0f;            // seconds
  glm::vec2 speed{3.0f, 6.0f};      // world units per second
  float coneAngle = 30.0f;          // degrees from the node's up
  float gravityScale = 1.0f;        // times (0, -9.81, 0)
  glm::vec2 spin{-360.0f, 360.0f};  // degrees per second
  std::vector<Color> colors;
  glm::vec2 size{0.05f, 0.1f};
  bool playOnStart = false;  // burst in the first frame

  // Emits a burst, on top of any particles still alive (up to kMaxParticles in all).
  void Play();
  // Removes every particle at once.
  void Stop();
  // True while any particle of a burst is alive.
  bool IsPlaying() const { return !particles_.empty(); }
  size_t AliveCount() const { return particles_.size(); }
  const std::vector<Particle>& Particles() const { return particles_; }

  // One animation step (the animation phase calls this; tests may too).
  void Advance(float dt);

 private:
  void OnCreate() override;
  void OnStart() override;
  Particle Emit(glm::vec3 origin, glm::quat rotation) const;

  std::vector<Particle> particles_;
};

}  // namespace engine
