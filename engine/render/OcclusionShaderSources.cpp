#include "engine/render/OcclusionShaderSources.h"

namespace engine::render::shader_sources {

// The camera feed lies under the scene (the AR camera clears to transparent,
// so the scene's alpha says where the character is). Where the human stencil
// is set and the person is nearer than the scene, the feed shows over the
// character. The human textures come in the camera sensor's orientation; the
// three flags turn the screen position into theirs. The human depth holds
// millimetres as a 16-bit number (R high byte, G low byte, A 255 where
// measured).
//
// "_MultiplyColor" darkens by its alpha: (r, g, b, a) multiplies by
// mix(1, rgb, a), so a fully transparent colour leaves the picture alone
// and the black-out fades in with its alpha.
const char* const kPeopleOcclusionFragment = R"(
in vec2 v_UV;
uniform sampler2D _MainTex;
uniform sampler2D _CameraFeed;
uniform vec4 _CameraFeed_ST;
uniform sampler2D _OcclusionStencil;
uniform sampler2D _OcclusionDepth;
uniform sampler2D _CameraDepthTexture;
uniform int _FlagFlipVert;
uniform int _FlagFlipHor;
uniform int _FlagRotate90;
uniform vec4 _MultiplyColor;
uniform vec3 u_CameraClip;
out vec4 o_Color;

// Distance in front of the camera along its view axis.
float SceneDistance(vec2 uv) {
    float n = u_CameraClip.x, f = u_CameraClip.y;
    // Outside a camera nothing is known of the scene: people are in front.
    if (f <= n) return 1e30;
    float d = texture(_CameraDepthTexture, uv).r;
    if (u_CameraClip.z > 0.5) return n + d * (f - n);
    float z = d * 2.0 - 1.0;
    return 2.0 * n * f / (f + n - z * (f - n));
}

vec2 HumanUV(vec2 uv) {
    if (_FlagRotate90 != 0) uv = vec2(uv.y, 1.0 - uv.x);
    if (_FlagFlipVert != 0) uv.y = 1.0 - uv.y;
    if (_FlagFlipHor != 0) uv.x = 1.0 - uv.x;
    return uv;
}

void main() {
    vec4 scene = texture(_MainTex, v_UV);
    vec3 feed = texture(_CameraFeed, v_UV * _CameraFeed_ST.xy + _CameraFeed_ST.zw).rgb;
    vec3 c = mix(feed, scene.rgb, clamp(scene.a, 0.0, 1.0));
    vec2 h = HumanUV(v_UV);
    if (texture(_OcclusionStencil, h).r > 0.5) {
        vec4 e = texture(_OcclusionDepth, h);
        float person = e.a > 0.5 ? (floor(e.r * 255.0 + 0.5) * 256.0 + floor(e.g * 255.0 + 0.5)) / 1000.0
                                 : 0.0;
        // A person without a measured depth is still a person: in front.
        if (person <= 0.0 || person < SceneDistance(v_UV)) c = feed;
    }
    o_Color = vec4(c * mix(vec3(1.0), _MultiplyColor.rgb, _MultiplyColor.a), 1.0);
}
)";

const char* const kPeopleOcclusionNormalFragment = R"(
in vec2 v_UV;
uniform sampler2D _MainTex;
uniform vec4 _MultiplyColor;
out vec4 o_Color;
void main() {
    vec4 c = texture(_MainTex, v_UV);
    o_Color = vec4(c.rgb * mix(vec3(1.0), _MultiplyColor.rgb, _MultiplyColor.a), c.a);
}
)";

// Writes depth only: drawn before the solid geometry with blending, it leaves
// the colour (the camera feed, later) as it is and hides what lies behind.
// "Disable_Plane" (a global keyword) takes the planes out altogether.
const char* const kPlaneOcclusionFragment = R"(
out vec4 o_Color;
void main() {
#ifdef Disable_Plane
    discard;
#endif
    o_Color = vec4(0.0);
}
)";

const char* const kPlaneNothingFragment = R"(
out vec4 o_Color;
void main() {
    discard;
}
)";

}  // namespace engine::render::shader_sources
