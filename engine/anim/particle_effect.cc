/*
 * Emits bursts of particles and moves them until they expire. Play reads the node's world position
 * and rotation once and appends particles made by Emit to particles_; Advance then steps that list
 * without looking at the node again. Stop and the lifetime test in Advance are what empty it, and
 * IsPlaying simply asks whether anything is left.
 */
#include "engine/anim/particle_effect.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/anim/animation_system.h"
#include "engine/core/component_list.h"
#include "engine/core/load_check.h"
#include "engine/core/node.h"
#include "engine/core/random.h"

namespace engine {

ParticleEffect::~ParticleEffect() {
  ComponentList<ParticleEffect>::Leave(*this);
}

void ParticleEffect::Reflect(Visitor& v) {
  v("count", count);
  v("lifetime", lifetime);
  v("speed", speed);
  v("coneAngle", coneAngle);
  v("gravityScale", gravityScale);
  v("spin", spin);
  v("colors", colors);
  v("size", size);
  v("playOnStart", playOnStart);
  if (v.Dumping()) {
    int32_t alive = static_cast<int32_t>(particles_.size());
    v("aliveCount", alive);
  }
}

void ParticleEffect::OnCreate() {
  GetWorld().Service<AnimationSystem>();
  ComponentList<ParticleEffect>::Join(*this);
}

void ParticleEffect::OnStart() {
  if (playOnStart) Play();
}

Particle ParticleEffect::Emit(glm::vec3 origin, glm::quat rotation) const {
  Random& random = Random::Global();
  // Even over the cone's cap: the cosine of the angle from the axis is uniform.
  float halfAngle = glm::radians(std::clamp(coneAngle, 0.0f, 180.0f));
  // Equal steps of cosine cover equal areas of a sphere; drawing the angle itself would crowd
  // particles around the axis. A half-angle of 60 draws from 0.5 to 1, and 180 from -1 to 1.
  float cosTheta = random.Range(std::cos(halfAngle), 1.0f);
  // Rounding could push the difference just below zero, and the square root would then be NaN.
  float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
  float around = glm::radians(random.Range(0.0f, 360.0f));
  glm::vec3 local(sinTheta * std::cos(around), cosTheta, sinTheta * std::sin(around));

  Particle particle;
  particle.position = origin;
  // The order of the draws here matters to a seeded run: moving or adding one changes every value
  // drawn after it.
  particle.velocity = rotation * local * random.Range(speed.x, speed.y);
  particle.spin = random.Range(spin.x, spin.y);
  particle.rotation = random.Range(0.0f, 360.0f);
  particle.size = random.Range(size.x, size.y);
  if (!colors.empty())
    particle.color = colors[static_cast<size_t>(random.Range(0, static_cast<int>(colors.size())))];
  return particle;
}

void ParticleEffect::Play() {
  const Node* node = GetNode();
  glm::vec3 origin = node->Position();
  glm::quat rotation = node->Rotation();
  const int32_t room = kMaxParticles - static_cast<int32_t>(particles_.size());
  // With 9,990 alive and a count of 60, only 10 are emitted. Holding room at 0 or more keeps the
  // clamp's bounds in order, and a negative count emits nothing.
  const int32_t burst = std::clamp(count, 0, std::max(room, 0));
  particles_.reserve(particles_.size() + static_cast<size_t>(burst));
  for (int32_t i = 0; i < burst; ++i) particles_.push_back(Emit(origin, rotation));
}

void ParticleEffect::CheckLoaded(LoadCheck& check) const {
  check.Require(count >= 0 && count <= kMaxParticles, "count",
                "a burst of 0 to " + std::to_string(kMaxParticles) + " particles");
}

void ParticleEffect::Stop() {
  particles_.clear();
}

void ParticleEffect::Advance(float dt) {
  glm::vec3 gravity = kGravity * gravityScale;
  for (Particle& particle : particles_) {
    particle.age += dt;
    // From rest with dt 0.1 and normal gravity, velocity becomes -0.981 and the height then drops
    // by 0.0981 in the same step.
    particle.velocity += gravity * dt;
    particle.position += particle.velocity * dt;
    particle.rotation += particle.spin * dt;
  }
  // Removal follows the move, so with a lifetime of 0 particles last until the first step.
  std::erase_if(particles_, [&](const Particle& particle) { return particle.age >= lifetime; });
}

}  // namespace engine
