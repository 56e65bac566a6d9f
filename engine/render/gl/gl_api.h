// The one place the GL headers come in. Everything under engine/render/gl speaks OpenGL ES 3.0, the dialect
// desktop Mesa, phones and WebGL2 share; nothing here uses a desktop-only call.
//
// Debug builds check for GL errors after each step that can fail (SNIP_GL_CHECK) and log them with the step's
// name; release builds compile the checks away.
#pragma once

#include <string_view>

#include <GLES3/gl3.h>

namespace engine::gl {

// Logs every pending GL error as one error line naming `step`; true when there was none.
bool CheckErrors(std::string_view step);

// GL_KHR_debug's names for the kinds of object (GLES 3.0 headers have only some of them).
inline constexpr GLenum kLabelBuffer = 0x82E0;
inline constexpr GLenum kLabelProgram = 0x82E2;
inline constexpr GLenum kLabelVertexArray = 0x8074;
inline constexpr GLenum kLabelTexture = GL_TEXTURE;
inline constexpr GLenum kLabelFramebuffer = GL_FRAMEBUFFER;
inline constexpr GLenum kLabelRenderbuffer = GL_RENDERBUFFER;

// Names a GL object for debuggers where the driver offers GL_KHR_debug (a no-op elsewhere and in release
// builds). `identifier` is one of the kLabel kinds above.
void NameObject(GLenum identifier, GLuint name, std::string_view label);

// The platform hands over its GL function lookup (eglGetProcAddress, glfwGetProcAddress) so optional
// extension entry points can be found; without one they are simply not used.
using GlFunction = void (*)();
using ProcLookup = GlFunction (*)(const char* name);
void SetProcLookup(ProcLookup lookup);

// glCopyImageSubData: copies texels between two images of one format, multisampled ones included when their
// samples match (GLES 3.2, or GL_OES_copy_image / GL_EXT_copy_image; WebGL2 has none). Looked up on the current
// context; nullptr where it has none or no lookup was handed over.
using CopyImageFunction = void (*)(GLuint source, GLenum sourceTarget, GLint sourceLevel, GLint sourceX,
                                   GLint sourceY, GLint sourceZ, GLuint destination, GLenum destinationTarget,
                                   GLint destinationLevel, GLint destinationX, GLint destinationY,
                                   GLint destinationZ, GLsizei width, GLsizei height, GLsizei depth);
CopyImageFunction FindCopyImage();

}  // namespace engine::gl

#ifdef NDEBUG
#define SNIP_GL_CHECK(step) ((void)0)
#else
#define SNIP_GL_CHECK(step) ::engine::gl::CheckErrors(step)
#endif
