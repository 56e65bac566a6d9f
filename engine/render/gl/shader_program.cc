/*
 * Compiles and links a vertex and fragment pair, then reads back which uniforms the linked program
 * really has. Build is the only way to get an object: it reports failures through its error string
 * and hands a linked program to the private constructor, which fills uniforms_ and gives samplers
 * their texture units. After that the list no longer changes, and Find and the Set overloads look
 * names up in it. The object owns the GL program and deletes it at the end.
 */
#include "engine/render/gl/shader_program.h"

#include <algorithm>

#include <glm/gtc/type_ptr.hpp>

namespace engine::gl {
namespace {

std::string InfoLog(GLuint object, bool isProgram) {
  // The reported length includes the closing null character and is 0 when there is no log, hence
  // the minimum of 1 and the trimming below.
  GLint length = 0;
  if (isProgram) {
    glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
  } else {
    glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  }
  std::string log(static_cast<size_t>(std::max(length, 1)), '\0');
  if (isProgram) {
    glGetProgramInfoLog(object, length, nullptr, log.data());
  } else {
    glGetShaderInfoLog(object, length, nullptr, log.data());
  }
  while (!log.empty() && (log.back() == '\0' || log.back() == '\n')) log.pop_back();
  return log;
}

// Returns 0 with error filled on failure; otherwise the caller has to delete the shader.
GLuint Compile(GLenum stage, std::string_view source, std::string& error) {
  GLuint shader = glCreateShader(stage);
  const char* text = source.data();
  // A string_view need not end in a null character, so the length is passed explicitly.
  GLint length = static_cast<GLint>(source.size());
  glShaderSource(shader, 1, &text, &length);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok != GL_TRUE) {
    error =
        std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + InfoLog(shader, false);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

std::unique_ptr<ShaderProgram> ShaderProgram::Build(std::string_view name, std::string_view vertexSource,
                                                    std::string_view fragmentSource, std::string& error) {
  GLuint vertex = Compile(GL_VERTEX_SHADER, vertexSource, error);
  if (!vertex) return nullptr;
  GLuint fragment = Compile(GL_FRAGMENT_SHADER, fragmentSource, error);
  if (!fragment) {
    glDeleteShader(vertex);
    return nullptr;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vertex);
  glAttachShader(program, fragment);
  glLinkProgram(program);
  // GL keeps an attached shader until its program goes, so these deletes only give up our hold on
  // them, whether or not the link worked.
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    error = "link: " + InfoLog(program, true);
    glDeleteProgram(program);
    return nullptr;
  }
  NameObject(kLabelProgram, program, name);
  // The constructor is private, so std::make_unique could not call it.
  return std::unique_ptr<ShaderProgram>(new ShaderProgram(std::string(name), program));
}

ShaderProgram::ShaderProgram(std::string name, GLuint program) : name_(std::move(name)), program_(program) {
  GLint count = 0;
  glGetProgramiv(program_, GL_ACTIVE_UNIFORMS, &count);
  GLint longest = 0;
  glGetProgramiv(program_, GL_ACTIVE_UNIFORM_MAX_LENGTH, &longest);
  std::string buffer(static_cast<size_t>(std::max(longest, 1)), '\0');
  // glUniform1i writes to the program in use, so this must come before the loop. The program stays
  // in use afterwards.
  glUseProgram(program_);
  int nextUnit = 0;
  for (GLint i = 0; i < count; ++i) {
    GLsizei length = 0;
    GLint size = 0;
    GLenum type = 0;
    glGetActiveUniform(program_, static_cast<GLuint>(i), longest, &length, &size, &type, buffer.data());
    Uniform uniform;
    // The returned length leaves out the null character, and assigning by length drops what a
    // longer earlier name left in the buffer.
    uniform.name.assign(buffer.data(), static_cast<size_t>(length));
    uniform.location = glGetUniformLocation(program_, uniform.name.c_str());
    uniform.type = type;
    // Units are handed out in the order GL lists the samplers, so two samplers get 0 and 1. That
    // order is the driver's choice: read textureUnit instead of assuming a number.
    if (type == GL_SAMPLER_2D) {
      uniform.textureUnit = nextUnit++;
      glUniform1i(uniform.location, uniform.textureUnit);
    }
    uniforms_.push_back(std::move(uniform));
  }
  SNIP_GL_CHECK("reading the uniforms of " + name_);
}

ShaderProgram::~ShaderProgram() {
  glDeleteProgram(program_);
}

// A linear search over the names. The pointer stays valid as long as the program object does.
const ShaderProgram::Uniform* ShaderProgram::Find(std::string_view name) const {
  for (const Uniform& uniform : uniforms_) {
    if (uniform.name == name) return &uniform;
  }
  return nullptr;
}

// Like the other overloads, writes to whichever program is in use, so call Use first. The overload
// has to fit the uniform's declared type, because GL rejects a mismatch and leaves the old value.
void ShaderProgram::Set(std::string_view name, float value) const {
  if (const Uniform* u = Find(name)) glUniform1f(u->location, value);
}

void ShaderProgram::Set(std::string_view name, int value) const {
  if (const Uniform* u = Find(name)) glUniform1i(u->location, value);
}

void ShaderProgram::Set(std::string_view name, glm::vec2 value) const {
  if (const Uniform* u = Find(name)) glUniform2fv(u->location, 1, glm::value_ptr(value));
}

void ShaderProgram::Set(std::string_view name, glm::vec4 value) const {
  if (const Uniform* u = Find(name)) glUniform4fv(u->location, 1, glm::value_ptr(value));
}

void ShaderProgram::Set(std::string_view name, const glm::mat4& value) const {
  // GL_FALSE means no transposing: glm stores matrices by column, as GLSL expects.
  if (const Uniform* u = Find(name)) glUniformMatrix4fv(u->location, 1, GL_FALSE, glm::value_ptr(value));
}

}  // namespace engine::gl
