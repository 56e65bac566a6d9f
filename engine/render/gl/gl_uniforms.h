// Every name the GL shaders and the C++ side share, in one place: vertex attribute slots, the engine's own
// uniforms (prefixed u_), and the material properties the built-in shaders read. A material property reaches
// the shader as the uniform of the same name: a float as a float, a colour as a vec4, a texture as a sampler.
#pragma once

#include <GLES3/gl3.h>

namespace engine::gl {

// Vertex attribute slots (the shaders fix them with layout(location = N)).
namespace attribute {
inline constexpr GLuint kPosition = 0;
inline constexpr GLuint kNormal = 1;
inline constexpr GLuint kUv = 2;
inline constexpr GLuint kColor = 3;
inline constexpr GLuint kInstanceModel = 4;  // a mat4: slots 4 to 7
inline constexpr GLuint kInstanceTint = 8;
inline constexpr GLuint kSecondaryUv = 9;
}  // namespace attribute

// The engine's uniforms.
namespace uniform {
inline constexpr const char* kViewProjection = "u_viewProjection";
inline constexpr const char* kView = "u_view";
inline constexpr const char* kScreenSize = "u_screenSize";
inline constexpr const char* kTexture = "u_texture";
inline constexpr const char* kMode = "u_mode";
inline constexpr const char* kAtCorners = "u_atCorners";
inline constexpr const char* kSourceRect = "u_sourceRect";
}  // namespace uniform

// Material properties the built-in shaders know. Any other property a material has is set on a shader that
// declares a uniform of its name.
namespace property {
inline constexpr const char* kColor = "_Color";
inline constexpr const char* kMainTex = "_MainTex";
// The main texture's scale (xy) and offset (zw), from the material's mainTextureScale and mainTextureOffset.
inline constexpr const char* kMainTexTransform = "_MainTex_ST";
inline constexpr const char* kFlash = "_Flash";
inline constexpr const char* kEmission = "_Emission";
inline constexpr const char* kSecondaryTex = "_SecondaryTex";
inline constexpr const char* kHasSecondary = "_HasSecondary";
// 1 draws the surface's back flat magenta (0 unless a check of the pictures sets it).
inline constexpr const char* kBackFaceMark = "_BackFaceMark";
}  // namespace property

}  // namespace engine::gl
