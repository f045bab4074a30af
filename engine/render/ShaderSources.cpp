/*
 * Holds the GLSL bodies for mesh, outline and canvas drawing as raw strings. The mesh vertex stage
 * moves vertices to world space and hands position, normal, UV and colour to the unlit, toon and
 * outline fragment stages by name, so a renamed output must change in all of them. In those three,
 * _Mode 1 discards texels below _Cutoff, 0 and 1 write alpha 1, and 2 upwards keeps the computed
 * alpha. In the toon stage _ShadeToony sets the width of the light ramp: 0.9 gives lo -0.1 and hi
 * 0.1, so a shifted lambert term of 0.05 becomes 0.75.
 */
#include "engine/render/ShaderSources.h"

namespace engine::render::shader_sources {

// Shared by every mesh shader. SKINNED blends four bone matrices (world
// space, bind pose included) read from a buffer texture; OUTLINE pushes the
// surface out along its normal for the inverted-hull outline.
const char* const kMeshVertex = R"(
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec3 a_Normal;
layout(location = 2) in vec2 a_UV;
layout(location = 3) in vec4 a_Color;
layout(location = 4) in uvec4 a_BoneIndex;
layout(location = 5) in vec4 a_BoneWeight;

uniform mat4 u_Model;
uniform mat3 u_NormalMatrix;
uniform mat4 u_View;
uniform mat4 u_Proj;
uniform vec4 _MainTex_ST;
#ifdef SKINNED
uniform samplerBuffer u_Bones;
mat4 Bone(uint i) {
    int b = int(i) * 4;
    return mat4(texelFetch(u_Bones, b), texelFetch(u_Bones, b + 1), texelFetch(u_Bones, b + 2),
                texelFetch(u_Bones, b + 3));
}
#endif
#ifdef OUTLINE
uniform float _Outline_Width;
uniform float _Offset_Z;
#endif

out vec3 v_WorldPos;
out vec3 v_Normal;
out vec2 v_UV;
out vec4 v_Color;

void main() {
    vec4 pos = vec4(a_Position, 1.0);
    vec3 nrm = a_Normal;
#ifdef SKINNED
    mat4 skin = a_BoneWeight.x * Bone(a_BoneIndex.x) + a_BoneWeight.y * Bone(a_BoneIndex.y) +
                a_BoneWeight.z * Bone(a_BoneIndex.z) + a_BoneWeight.w * Bone(a_BoneIndex.w);
    pos = skin * pos;
    nrm = mat3(skin) * nrm;
#endif
    vec4 world = u_Model * pos;
    vec3 n = u_NormalMatrix * nrm;
    float len = length(n);
    n = len > 1e-8 ? n / len : vec3(0.0, 1.0, 0.0);
#ifdef OUTLINE
    // Width in hundredths of a world unit, so it keeps its size in the world
    // whatever the object's scale; callers scale it themselves when they want.
    world.xyz += n * (_Outline_Width * 0.01);
#endif
    vec4 view = u_View * world;
#ifdef OUTLINE
    // Pushed away from the camera so the hull hides behind nearby surfaces.
    view.z -= _Offset_Z * 0.01;
#endif
    gl_Position = u_Proj * view;
    v_WorldPos = world.xyz;
    v_Normal = n;
    v_UV = a_UV * _MainTex_ST.xy + _MainTex_ST.zw;
    v_Color = a_Color;
}
)";

// Texture, material colour and vertex colour are multiplied, with no light term. The cutoff test
// has to run before alpha is forced to 1, or no texel could fail it: with _Cutoff 0.5, an alpha of
// 0.3 is dropped and one of 0.7 is written as 1.0. An alpha equal to the cutoff stays, since the
// comparison is strict.
const char* const kUnlitFragment = R"(
in vec3 v_WorldPos;
in vec3 v_Normal;
in vec2 v_UV;
in vec4 v_Color;
uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform float _Cutoff;
uniform int _Mode;
out vec4 o_Color;
void main() {
    vec4 c = texture(_MainTex, v_UV) * _Color * v_Color;
    if (_Mode == 1 && c.a < _Cutoff) discard;
    if (_Mode == 0 || _Mode == 1) c.a = 1.0;
    o_Color = c;
}
)";

// Cel shading: the lambert term shifted by _ShadeShift is squeezed by
// _ShadeToony into a narrow band between the shade and the base colour.
const char* const kToonFragment = R"(
in vec3 v_WorldPos;
in vec3 v_Normal;
in vec2 v_UV;
in vec4 v_Color;
uniform vec3 u_CameraPos;
uniform vec3 u_LightDir;    // towards the light
uniform vec3 u_LightColor;  // colour times intensity
uniform vec3 u_Ambient;
uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform vec4 _ShadeColor;
uniform sampler2D _ShadeTex;
uniform float _ShadeShift;
uniform float _ShadeToony;
uniform vec4 _RimColor;
uniform float _RimFresnelPower;
uniform float _RimLift;
uniform float _RimLight_InsideMask;
uniform vec4 _EmissionColor;
uniform float _Cutoff;
uniform int _Mode;
out vec4 o_Color;
void main() {
    vec4 base = texture(_MainTex, v_UV) * _Color * v_Color;
    if (_Mode == 1 && base.a < _Cutoff) discard;
    vec3 n = normalize(v_Normal);
    if (!gl_FrontFacing) n = -n;
    float lit = dot(n, u_LightDir) + _ShadeShift;
    float lo = -1.0 + _ShadeToony, hi = 1.0 - _ShadeToony;
    lit = clamp((lit - lo) / max(hi - lo, 1e-4), 0.0, 1.0);
    vec3 shade = texture(_ShadeTex, v_UV).rgb * _ShadeColor.rgb * v_Color.rgb;
    vec3 c = mix(shade, base.rgb, lit) * u_LightColor + base.rgb * u_Ambient;
    vec3 v = normalize(u_CameraPos - v_WorldPos);
    float rim = pow(clamp(1.0 - dot(n, v) + _RimLift, 0.0, 1.0), max(_RimFresnelPower, 1e-4));
    // The inside mask keeps the rim to the silhouette: rim values below it vanish.
    float mask = clamp(_RimLight_InsideMask, 0.0, 0.9999);
    rim = clamp((rim - mask) / (1.0 - mask), 0.0, 1.0);
    c += rim * _RimColor.rgb;
    c += _EmissionColor.rgb;
    float a = (_Mode >= 2) ? base.a : 1.0;
    o_Color = vec4(c, a);
}
)";

// Colours the hull that kMeshVertex grows under OUTLINE. _OutlineLightingMix goes from unlit at 0
// to light plus ambient at 1; a sum of 0.4 with a mix of 0.5 scales the colour by 0.7. The sum is
// clamped, so strong light cannot brighten the line past its own colour. The base texture
// contributes only alpha: it cuts the same holes as the surface in mode 1 and fades the line from
// mode 2 up.
const char* const kOutlineFragment = R"(
in vec3 v_WorldPos;
in vec3 v_Normal;
in vec2 v_UV;
in vec4 v_Color;
uniform vec3 u_LightColor;
uniform vec3 u_Ambient;
uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform vec4 _OutlineColor;
uniform float _OutlineLightingMix;
uniform float _Cutoff;
uniform int _Mode;
out vec4 o_Color;
void main() {
    vec4 base = texture(_MainTex, v_UV) * _Color * v_Color;
    if (_Mode == 1 && base.a < _Cutoff) discard;
    vec3 light = mix(vec3(1.0), clamp(u_LightColor + u_Ambient, 0.0, 1.0), _OutlineLightingMix);
    o_Color = vec4(_OutlineColor.rgb * light, (_Mode >= 2) ? base.a * _OutlineColor.a : 1.0);
}
)";

// Canvas geometry arrives in screen pixels; u_Proj maps them to the screen.
const char* const kUiVertex = R"(
layout(location = 0) in vec3 a_Position;
layout(location = 2) in vec2 a_UV;
layout(location = 3) in vec4 a_Color;
uniform mat4 u_Proj;
out vec2 v_UV;
out vec4 v_Color;
void main() {
    gl_Position = u_Proj * vec4(a_Position, 1.0);
    v_UV = a_UV;
    v_Color = a_Color;
}
)";

// One product serves textured and plain quads alike: with a white texture the sample is 1 and the
// vertex colour comes through, times _Color. That lets a batch change its texture without changing
// the program. The colour is not multiplied by alpha here, because UiRenderer's GL_SRC_ALPHA blend
// factor does that.
const char* const kUiFragment = R"(
in vec2 v_UV;
in vec4 v_Color;
uniform sampler2D _MainTex;
uniform vec4 _Color;
out vec4 o_Color;
void main() {
    o_Color = texture(_MainTex, v_UV) * v_Color * _Color;
}
)";

}  // namespace engine::render::shader_sources
