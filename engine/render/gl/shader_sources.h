// The built-in shaders, GLSL ES 3.00 ("#version 300 es"): the one dialect of desktop GLES 3, phones and
// WebGL2.
//
//   Lit      meshes with a soft look: wrap diffuse from a key light above the viewer's left, a two-colour
//            (sky and ground) ambient and a rim light, so shapes read clearly without shadows.
//   Garment  Lit, with "_SecondaryTex" laid over the base through the mesh's secondary UVs (its UVs when it
//            has none) where "_HasSecondary" is 1: a print that follows the cloth, whatever the base texture's
//            tiling and offset, shown as much as the mesh says (none on trim) and only within the unit square.
//            The print is taken as premultiplied, as a render target's picture over a transparent clear is.
//   Unlit    the albedo as it is: unlit meshes, sprites, particles.
//   Polyline Unlit, on a strip whose vertices are pushed sideways in the vertex stage so that the strip faces
//            the camera at its width in world units.
//   Ui       screen-space quads: images (with fill amount), rounded rectangles, text from a distance-field
//            atlas.
//   Copy     the stretched copy of one texture onto a render target, sampled by hand so the CPU and the
//            GPU copies agree texel for texel.
//
// All mesh shaders share one vertex stage: per-vertex position, normal, uv and colour, per-instance model
// matrix and tint. Every shaded colour is albedo = _MainTex(uv · scale + offset) × _Color × vertex colour ×
// tint, then "_Emission" adds albedo × _Emission and "_Flash" blends towards white.
#pragma once

#include <string>
#include <string_view>

namespace engine::gl {

enum class ShaderKind { Lit, Garment, Unlit, Polyline, Ui, Copy };
inline constexpr int kShaderKindCount = 6;

struct ShaderSource {
  std::string_view name;
  std::string vertex;
  std::string fragment;
};

// The full sources of one built-in shader, ready to compile.
ShaderSource SourceOf(ShaderKind kind);

}  // namespace engine::gl
