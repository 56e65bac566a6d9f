// A linked GLSL ES 3.00 program and what it declares: its active uniforms with their locations and types, and
// a texture unit for each sampler (fixed at link time, so a draw only binds textures).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/gl/gl_api.h"

namespace engine::gl {

class ShaderProgram {
 public:
  struct Uniform {
    std::string name;
    GLint location = -1;
    GLenum type = 0;       // GL_FLOAT, GL_FLOAT_VEC4, GL_SAMPLER_2D...
    int textureUnit = -1;  // samplers only
  };

  // Compiles and links; nullptr with `error` set to the driver's message (and the offending stage) on
  // failure.
  static std::unique_ptr<ShaderProgram> Build(std::string_view name, std::string_view vertexSource,
                                              std::string_view fragmentSource, std::string& error);
  ~ShaderProgram();
  ShaderProgram(const ShaderProgram&) = delete;
  ShaderProgram& operator=(const ShaderProgram&) = delete;

  void Use() const { glUseProgram(program_); }
  const std::string& Name() const { return name_; }
  const std::vector<Uniform>& Uniforms() const { return uniforms_; }
  // The active uniform of that name, or null (declared but unused uniforms are compiled away).
  const Uniform* Find(std::string_view name) const;

  // Setters for the program in use; a name the program does not have is ignored.
  void Set(std::string_view name, float value) const;
  void Set(std::string_view name, int value) const;
  void Set(std::string_view name, glm::vec2 value) const;
  void Set(std::string_view name, glm::vec4 value) const;
  void Set(std::string_view name, const glm::mat4& value) const;

 private:
  ShaderProgram(std::string name, GLuint program);

  std::string name_;
  GLuint program_ = 0;
  std::vector<Uniform> uniforms_;
};

}  // namespace engine::gl
