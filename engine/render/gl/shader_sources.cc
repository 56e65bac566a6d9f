/*
 * Holds the GLSL of the built-in shaders as string constants and pairs a vertex with a fragment
 * stage for each kind. The mesh and polyline vertex stages are not complete alone: the shared
 * attribute and output declarations are spliced in after their version line when the source is
 * requested, and the garment variant is the lit fragment text with a define spliced in the same
 * way. Because the lit and unlit fragments declare the same inputs, either can follow the mesh
 * stage. The interface stage and copy stage bring their own layouts. Nothing is compiled or cached
 * here; a request returns fresh strings.
 */
#include "engine/render/gl/shader_sources.h"

namespace engine::gl {
namespace {

// What the mesh and polyline vertex shaders share, put after their #version line: the vertex attributes and
// per-instance slots (they match gl_uniforms.h), and what they hand the fragment shaders.
constexpr std::string_view kVertexInterface = R"glsl(layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
layout(location = 4) in mat4 i_model;
layout(location = 8) in vec4 i_tint;
layout(location = 9) in vec3 a_secondaryUv;
out vec3 v_viewNormal;
out vec3 v_viewPosition;
out vec2 v_uv;
out vec3 v_secondaryUv;
out vec4 v_color;
)glsl";

// The attributes, i_model and the v_ outputs come from kVertexInterface, so this text compiles
// only once that is inserted. The normal needs the inverse scale: with x scaled by 2, the x axis
// has squared length 4, so a normal's x is divided by 4 and then multiplied by 2, leaving half.
// This holds while the model matrix's axes are perpendicular; a sheared matrix would bend the
// normals. The 1e-12 floor avoids dividing by zero when an axis is scaled to nothing. The result
// is not unit length, so the fragment stage normalizes it.
constexpr std::string_view kMeshVertex = R"glsl(#version 300 es

uniform mat4 u_viewProjection;
uniform mat4 u_view;
uniform vec4 _MainTex_ST;

void main() {
  vec4 world = i_model * vec4(a_position, 1.0);
  // The inverse transpose of a rotation times a scale, without inverting: divide by the squared scale.
  mat3 axes = mat3(i_model);
  vec3 squaredScale = vec3(dot(axes[0], axes[0]), dot(axes[1], axes[1]), dot(axes[2], axes[2]));
  v_viewNormal = mat3(u_view) * (axes * (a_normal / max(squaredScale, vec3(1e-12))));
  v_viewPosition = (u_view * world).xyz;
  v_uv = a_uv * _MainTex_ST.xy + _MainTex_ST.zw;
  v_secondaryUv = a_secondaryUv;
  v_color = a_color * i_tint;
  gl_Position = u_viewProjection * world;
}
)glsl";

// Lighting is worked out in view space, so the light, sky and ground stay fixed to the viewer as
// the camera turns. The wrap lets light reach past the terminator: a surface side-on to the light
// gets 0.6 / 1.6 = 0.375, and diffuse reaches zero only at a cosine of -0.6. The normal is flipped
// on back faces so both sides are shaded as facing outwards. The rim is added without albedo, so
// black cloth still shows an edge. Flash is mixed in last, so 1 gives white whatever the emission.
// A print changes the colour only; alpha stays the base's.
constexpr std::string_view kLitFragment = R"glsl(#version 300 es
precision highp float;

in vec3 v_viewNormal;
in vec3 v_viewPosition;
in vec2 v_uv;
in vec3 v_secondaryUv;
in vec4 v_color;

uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform float _Flash;
uniform float _Emission;
#ifdef GARMENT
uniform sampler2D _SecondaryTex;
uniform float _HasSecondary;
#endif

// 0 but in a check of the pictures: 1 draws this surface's back flat magenta, so a picture that looks through
// or under a set shows it.
uniform float _BackFaceMark;

out vec4 o_color;

// View space: x right, y up, z away from the viewer.
const vec3 kToLight = vec3(-0.42, 0.72, -0.55);
const vec3 kLightColor = vec3(0.60, 0.58, 0.54);
const vec3 kSky = vec3(0.56, 0.56, 0.64);
const vec3 kGround = vec3(0.40, 0.36, 0.40);
const vec3 kRimColor = vec3(0.34, 0.32, 0.36);
const float kWrap = 0.6;

void main() {
  if (!gl_FrontFacing && _BackFaceMark > 0.5) {
    o_color = vec4(1.0, 0.0, 1.0, 1.0);
    return;
  }
  vec4 albedo = texture(_MainTex, v_uv) * _Color * v_color;
#ifdef GARMENT
  // What a camera drew over a clear, transparent target is premultiplied: laid over the base as such, its
  // filtered edges blend into the cloth instead of darkening it. The mesh says where it lies and how much of
  // it shows (none on the trim); beyond its square there is none, whatever the texture's edge holds.
  vec2 printAt = v_secondaryUv.xy;
  vec2 inside = step(vec2(0.0), printAt) * step(printAt, vec2(1.0));
  float shown = clamp(_HasSecondary, 0.0, 1.0) * clamp(v_secondaryUv.z, 0.0, 1.0) * inside.x * inside.y;
  vec4 print = texture(_SecondaryTex, printAt) * shown;
  albedo.rgb = print.rgb + albedo.rgb * (1.0 - print.a);
#endif
  vec3 n = normalize(v_viewNormal);
  if (!gl_FrontFacing) n = -n;
  vec3 toEye = normalize(-v_viewPosition);
  float diffuse = max((dot(n, normalize(kToLight)) + kWrap) / (1.0 + kWrap), 0.0);
  vec3 ambient = mix(kGround, kSky, n.y * 0.5 + 0.5);
  float rim = pow(1.0 - max(dot(n, toEye), 0.0), 3.0);
  vec3 lit = albedo.rgb * (ambient + kLightColor * diffuse) + kRimColor * rim;
  lit += albedo.rgb * _Emission;
  lit = mix(lit, vec3(1.0), clamp(_Flash, 0.0, 1.0));
  o_color = vec4(lit, albedo.a);
}
)glsl";

// A source with `defines` put right after its #version line (which must stay first).
std::string WithDefines(std::string_view source, std::string_view defines) {
  // The + 1 keeps the newline with the version line. A source with no newline would give npos + 1,
  // which wraps to 0 and puts the defines ahead of everything, so each source passed here needs
  // its version line ended.
  size_t lineEnd = source.find('\n') + 1;
  // The defines must end in a newline of their own, or their last line would run into the first
  // line of the remaining source.
  return std::string(source.substr(0, lineEnd)) + std::string(defines) + std::string(source.substr(lineEnd));
}

// A polyline vertex: a point of the line (two per point, one for each side: uv.y 0 and 1), its direction
// along the line in a_normal, whose length is how far a join reaches out (1 on a straight run, more on a
// bend). The side is the direction across the line as seen from the eye.
constexpr std::string_view kPolylineVertex = R"glsl(#version 300 es

uniform mat4 u_view;
uniform mat4 u_projection;
uniform float u_lineWidth;
uniform float u_orthographic;
uniform vec4 _MainTex_ST;

void main() {
  vec3 viewPosition = (u_view * (i_model * vec4(a_position, 1.0))).xyz;
  float reach = length(a_normal);
  vec3 along = reach > 0.0 ? mat3(u_view) * (mat3(i_model) * (a_normal / reach)) : vec3(1.0, 0.0, 0.0);
  vec3 eye = u_orthographic > 0.5 ? vec3(0.0, 0.0, 1.0) : viewPosition;
  vec3 across = cross(along, eye);
  float acrossLength = length(across);
  across = acrossLength > 1e-6 ? across / acrossLength : vec3(0.0, 1.0, 0.0);
  float side = a_uv.y * 2.0 - 1.0;
  viewPosition += across * side * 0.5 * u_lineWidth * max(reach, 1.0);
  v_viewNormal = vec3(0.0, 0.0, -1.0);
  v_viewPosition = viewPosition;
  v_uv = a_uv * _MainTex_ST.xy + _MainTex_ST.zw;
  v_secondaryUv = vec3(a_uv, 0.0);
  v_color = a_color * i_tint;
  gl_Position = u_projection * vec4(viewPosition, 1.0);
}
)glsl";

constexpr std::string_view kUnlitFragment = R"glsl(#version 300 es
precision highp float;

in vec3 v_viewNormal;
in vec3 v_viewPosition;
in vec2 v_uv;
in vec3 v_secondaryUv;
in vec4 v_color;

uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform float _Flash;
uniform float _Emission;
uniform float _BackFaceMark;  // as the lit shader's

out vec4 o_color;

void main() {
  if (!gl_FrontFacing && _BackFaceMark > 0.5) {
    o_color = vec4(1.0, 0.0, 1.0, 1.0);
    return;
  }
  vec4 albedo = texture(_MainTex, v_uv) * _Color * v_color;
  vec3 shaded = albedo.rgb + albedo.rgb * _Emission;
  o_color = vec4(mix(shaded, vec3(1.0), clamp(_Flash, 0.0, 1.0)), albedo.a);
}
)glsl";

// Locations 0 to 5 mean something else here than in kVertexInterface, so the vertex buffers of the
// two are not interchangeable. On a screen 800 pixels wide, x of 0, 400 and 800 become -1, 0 and 1
// in clip space. The flat outputs are taken from one vertex of each triangle rather than blended,
// so all vertices of an element must carry the same shape and kind.
constexpr std::string_view kUiVertex = R"glsl(#version 300 es
layout(location = 0) in vec2 a_position;  // screen pixels from the lower-left corner
layout(location = 1) in vec2 a_uv;        // texture coordinates
layout(location = 2) in vec2 a_local;     // 0..1 across the element's rectangle
layout(location = 3) in vec4 a_color;
layout(location = 4) in vec4 a_shape;  // the element's size in pixels, its corner radius, the part shown
layout(location = 5) in vec2 a_kind;   // the mode and the fill method

uniform vec2 u_screenSize;

out vec2 v_uv;
out vec2 v_local;
out vec4 v_color;
flat out vec4 v_shape;
flat out vec2 v_kind;

void main() {
  v_uv = a_uv;
  v_local = a_local;
  v_color = a_color;
  v_shape = a_shape;
  v_kind = a_kind;
  gl_Position = vec4(a_position / u_screenSize * 2.0 - 1.0, 0.0, 1.0);
}
)glsl";

// Text has its outline at distance 0.5: a change of 0.04 per pixel gives an edge of 0.03, fading
// from 0.47 to 0.53, and the 1e-3 floor keeps smoothstep's limits apart. Text returns before the
// fill test, so a fill amount does not affect it. The rounded rectangle uses a signed distance,
// negative inside: for 100 by 40 with radius 10, the middle of the right side gives d = 0 and half
// coverage, while the sharp corner gives about 4.1 and none. Adding 0.5 before int() rounds, so a
// mode arriving as 1.9999 is still 2.
constexpr std::string_view kUiFragment = R"glsl(#version 300 es
precision highp float;

in vec2 v_uv;
in vec2 v_local;
in vec4 v_color;
// Per element, so that elements of one texture share a draw: the size in pixels, the corner radius and the
// part shown (images); the mode (0 image, 1 rounded rectangle, 2 text) and the fill method (0 from the left,
// 1 from the bottom, 2 clockwise from the top).
flat in vec4 v_shape;
flat in vec2 v_kind;

uniform sampler2D u_texture;

out vec4 o_color;

const float kPi = 3.14159265;

bool OutsideFill(float fillAmount, int fillMethod) {
  if (fillAmount >= 1.0) return false;
  if (fillMethod == 0) return v_local.x > fillAmount;
  if (fillMethod == 1) return v_local.y > fillAmount;
  vec2 fromCentre = v_local - 0.5;
  float angle = atan(fromCentre.x, fromCentre.y);  // 0 at the top, growing clockwise
  if (angle < 0.0) angle += 2.0 * kPi;
  return angle / (2.0 * kPi) > fillAmount;
}

void main() {
  int mode = int(v_kind.x + 0.5);
  if (mode == 2) {
    float distance = texture(u_texture, v_uv).r;
    float edge = max(fwidth(distance) * 0.75, 1e-3);
    o_color = vec4(v_color.rgb, v_color.a * smoothstep(0.5 - edge, 0.5 + edge, distance));
    return;
  }
  if (OutsideFill(v_shape.w, int(v_kind.y + 0.5))) discard;
  vec4 color = texture(u_texture, v_uv) * v_color;
  if (mode == 1) {
    vec2 rectSize = v_shape.xy;
    float cornerRadius = v_shape.z;
    vec2 p = (v_local - 0.5) * rectSize;
    vec2 q = abs(p) - (rectSize * 0.5 - cornerRadius);
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - cornerRadius;
    color.a *= clamp(0.5 - d, 0.0, 1.0);
  }
  o_color = color;
}
)glsl";

// A full-target triangle pair; the fragment stage works from gl_FragCoord.
constexpr std::string_view kCopyVertex = R"glsl(#version 300 es
layout(location = 0) in vec2 a_position;
void main() { gl_Position = vec4(a_position, 0.0, 1.0); }
)glsl";

// Target pixel (x, y) samples the source at ((x + 0.5) / width, (y + 0.5) / height): the nearest texel for a
// point filter (exact integer arithmetic), else the four texels around it blended, through the source's wrap
// mode. With u_atCorners it samples at its lower-left corner (x / width, y / height) instead, bilinearly, in
// the CPU's steps (the step times x, then the blends as Mix does them).
constexpr std::string_view kCopyFragment = R"glsl(#version 300 es
precision highp float;
precision highp int;

uniform sampler2D u_texture;
uniform vec2 u_screenSize;  // the target's size
uniform int u_mode;         // 0 point, 1 bilinear with repeat, 2 bilinear with clamp, 3 the texture's
                            // own filter (one sample: the world's picture stretched over the screen)
uniform int u_atCorners;    // 1: sample at the pixel's lower-left corner

out vec4 o_color;

ivec2 Wrap(ivec2 texel, ivec2 size) {
  if (u_mode == 2) return clamp(texel, ivec2(0), size - 1);
  // GLSL leaves % of a negative number undefined: wrap through floor instead.
  return texel - size * ivec2(floor(vec2(texel) / vec2(size)));
}

void main() {
  ivec2 size = textureSize(u_texture, 0);
  ivec2 target = ivec2(u_screenSize);
  ivec2 pixel = ivec2(gl_FragCoord.xy);
  if (u_mode == 3) {
    o_color = texture(u_texture, gl_FragCoord.xy / u_screenSize);
    return;
  }
  if (u_mode == 0) {
    ivec2 texel = min((pixel * 2 + 1) * size / (target * 2), size - 1);
    o_color = texelFetch(u_texture, texel, 0);
    return;
  }
  vec2 uv = u_atCorners == 1 ? (1.0 / vec2(target)) * vec2(pixel) : (vec2(pixel) + 0.5) / vec2(target);
  vec2 at = uv * vec2(size) - 0.5;
  vec2 lowerLeft = floor(at);
  vec2 t = at - lowerLeft;
  ivec2 base = ivec2(lowerLeft);
  vec4 a = texelFetch(u_texture, Wrap(base, size), 0);
  vec4 b = texelFetch(u_texture, Wrap(base + ivec2(1, 0), size), 0);
  vec4 c = texelFetch(u_texture, Wrap(base + ivec2(0, 1), size), 0);
  vec4 d = texelFetch(u_texture, Wrap(base + ivec2(1, 1), size), 0);
  if (u_atCorners == 1) {
    vec4 lower = a + (b - a) * t.x;
    vec4 upper = c + (d - c) * t.x;
    o_color = lower + (upper - lower) * t.y;
    return;
  }
  o_color = mix(mix(a, b, t.x), mix(c, d, t.x), t.y);
}
)glsl";

// The one vertex stage behind Lit, Garment and Unlit, so a change to its outputs must be matched
// in both fragment texts.
std::string MeshVertex() {
  return WithDefines(kMeshVertex, kVertexInterface);
}

}  // namespace

// The name views a string literal and stays valid for the whole run, while both sources are owned
// by the returned value.
ShaderSource SourceOf(ShaderKind kind) {
  switch (kind) {
    case ShaderKind::Lit:
      return {"Lit", MeshVertex(), std::string(kLitFragment)};
    case ShaderKind::Garment:
      // The define switches on _SecondaryTex and _HasSecondary, which the plain Lit program does
      // not declare.
      return {"Garment", MeshVertex(), WithDefines(kLitFragment, "#define GARMENT 1\n")};
    case ShaderKind::Unlit:
      return {"Unlit", MeshVertex(), std::string(kUnlitFragment)};
    case ShaderKind::Polyline:
      // The strip's vertices bring the line's direction in a_normal, not a surface normal, so it
      // is paired with the unlit fragment. With a width of 0.2 and reach 1, the vertex with uv.y 0
      // moves -0.1 and its partner +0.1; a reach below 1 counts as 1.
      return {"Polyline", WithDefines(kPolylineVertex, kVertexInterface), std::string(kUnlitFragment)};
    case ShaderKind::Ui:
      return {"Ui", std::string(kUiVertex), std::string(kUiFragment)};
    case ShaderKind::Copy:
      // One program serves all the filters through u_mode. In point mode, shrinking 4 texels to 2
      // pixels reads texel 1 * 4 / 4 = 1 for pixel 0 and 3 * 4 / 4 = 3 for pixel 1.
      return {"Copy", std::string(kCopyVertex), std::string(kCopyFragment)};
  }
  // Reached by a value outside the enumerators, or by a kind added without a case above; it is
  // drawn as Unlit.
  return {"Unlit", MeshVertex(), std::string(kUnlitFragment)};
}

}  // namespace engine::gl
