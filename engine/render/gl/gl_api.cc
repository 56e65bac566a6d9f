#include "engine/render/gl/gl_api.h"

#include <string>

#include "engine/log/log.h"

namespace engine::gl {
namespace {

using ObjectLabelFunction = void (*)(GLenum identifier, GLuint name, GLsizei length, const char* label);

ProcLookup& Lookup() {
  static ProcLookup lookup = nullptr;
  return lookup;
}

#ifndef NDEBUG
ObjectLabelFunction ObjectLabel() {
  static bool searched = false;
  static ObjectLabelFunction function = nullptr;
  if (!searched && Lookup()) {
    searched = true;
    for (const char* name : {"glObjectLabelKHR", "glObjectLabel"}) {
      if (GlFunction found = Lookup()(name)) {
        function = reinterpret_cast<ObjectLabelFunction>(found);
        break;
      }
    }
  }
  return function;
}
#endif

const char* ErrorName(GLenum error) {
  switch (error) {
    case GL_INVALID_ENUM:
      return "GL_INVALID_ENUM";
    case GL_INVALID_VALUE:
      return "GL_INVALID_VALUE";
    case GL_INVALID_OPERATION:
      return "GL_INVALID_OPERATION";
    case GL_INVALID_FRAMEBUFFER_OPERATION:
      return "GL_INVALID_FRAMEBUFFER_OPERATION";
    case GL_OUT_OF_MEMORY:
      return "GL_OUT_OF_MEMORY";
    default:
      return "an unknown GL error";
  }
}

}  // namespace

bool CheckErrors(std::string_view step) {
  bool clean = true;
  // A lost context reports the same error for ever; a few are enough to tell.
  for (int i = 0; i < 8; ++i) {
    GLenum error = glGetError();
    if (error == GL_NO_ERROR) break;
    clean = false;
    Log::Error("GL: " + std::string(ErrorName(error)) + " in " + std::string(step));
  }
  return clean;
}

void NameObject([[maybe_unused]] GLenum identifier, [[maybe_unused]] GLuint name,
                [[maybe_unused]] std::string_view label) {
#ifndef NDEBUG
  if (ObjectLabelFunction function = ObjectLabel()) {
    function(identifier, name, static_cast<GLsizei>(label.size()), label.data());
    // A driver that names some kinds of object and not others says so with an error; that is no fault of
    // ours.
    while (glGetError() != GL_NO_ERROR) {
    }
  }
#endif
}

void SetProcLookup(ProcLookup lookup) {
  Lookup() = lookup;
}

CopyImageFunction FindCopyImage() {
  if (!Lookup()) return nullptr;
  // A lookup may hand out an entry point the context does not offer: ask the context first.
  GLint major = 0;
  GLint minor = 0;
  glGetIntegerv(GL_MAJOR_VERSION, &major);
  glGetIntegerv(GL_MINOR_VERSION, &minor);
  std::string_view name;
  if (major > 3 || (major == 3 && minor >= 2)) {
    name = "glCopyImageSubData";
  } else {
    GLint count = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    for (GLint i = 0; i < count && name.empty(); ++i) {
      const auto* extension =
          reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
      if (!extension) continue;
      if (std::string_view(extension) == "GL_OES_copy_image") name = "glCopyImageSubDataOES";
      if (std::string_view(extension) == "GL_EXT_copy_image") name = "glCopyImageSubDataEXT";
    }
  }
  while (glGetError() != GL_NO_ERROR) {
  }
  if (name.empty()) return nullptr;
  return reinterpret_cast<CopyImageFunction>(Lookup()(std::string(name).c_str()));
}

}  // namespace engine::gl
