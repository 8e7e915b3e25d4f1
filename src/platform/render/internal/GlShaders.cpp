/*
 * Holds the GLSL for meshes, particles, sky, flat colour, upscaling and the overlay, and assembles
 * a full source from a body and its defines. The bodies carry no version line; glslSource puts it
 * in front. Defaults inside the bodies apply only where the defines leave a switch out. Both mesh
 * stages must be built with the same LIT, WATER and TWO_SIDED, since these decide which values
 * pass between them. The sky and upscale stages take no vertex attributes and place their corners
 * from gl_VertexID.
 */
#include "platform/render/internal/GlShaders.h"

namespace render::gl {

// The defines go before the body so that its #ifndef defaults give way to them. They must end in a
// newline, because the fragment bodies that start with the fog text open directly with a #
// directive, which has to begin its own line.
std::string glslSource(const char* body, bool es, const std::string& defines) {
    // GLSL wants #version ahead of everything but blanks and comments, so nothing may be added
    // before it.
    std::string s = es ? "#version 300 es\n" : "#version 330 core\n";
    // ES has no default float precision in fragment shaders and would refuse to compile without
    // this; desktop GLSL accepts the statement and ignores it.
    s += "precision highp float;\nprecision highp int;\n";
    s += defines;
    s += body;
    return s;
}

// Fog as the fragment shaders share it: FOG_MODE 0 none, 1 linear, 2 exp, 3 exp squared. The
// mode, the lighting and the water's extra light are compiled in (one program per choice):
// a software rasteriser runs both sides of a branch on a uniform, so every fragment would pay
// for every mode.
#define TORMEVIK_FOG_GLSL                                                                        \
    "#ifndef FOG_MODE\n#define FOG_MODE 0\n#endif\n"                                             \
    "#ifndef LIT\n#define LIT 0\n#endif\n"                                                       \
    "#ifndef WATER\n#define WATER 0\n#endif\n"                                                   \
    "uniform vec3 uFogParams;\n" /* start, end, density */                                       \
    "uniform vec3 uFogColor;\n"                                                                  \
    "float visibility(float d) {\n"                                                              \
    "#if FOG_MODE == 1\n"                                                                        \
    "    return clamp((uFogParams.y - d) / max(uFogParams.y - uFogParams.x, 1e-4), 0.0, 1.0);\n" \
    "#elif FOG_MODE == 2\n"                                                                      \
    "    return exp(-uFogParams.z * d);\n"                                                       \
    "#elif FOG_MODE == 3\n"                                                                      \
    "    float x = uFogParams.z * d; return exp(-x * x);\n"                                      \
    "#else\n"                                                                                    \
    "    return 1.0;\n"                                                                          \
    "#endif\n"                                                                                   \
    "}\n"

// The model matrix arrives as four column attributes and the tint as a fifth, so they can vary per
// instance. With a scale of 2 along x, s2.x is 4 and a normal's x becomes 1 * 2 / 4 = 0.5, the
// inverse scale a normal needs; the 1e-12 floor guards an axis scaled to zero. LIT and WATER must
// be 0 or 1, as VERTEX_LIGHT has to agree with the fragment stage's LIT && !WATER. An upward face
// gets the full ambient light, a downward one 0.75 of it.
const char* const kMeshVertex = R"(
#ifndef LIT
#define LIT 0
#endif
#ifndef WATER
#define WATER 0
#endif
#ifndef TWO_SIDED
#define TWO_SIDED 0
#endif
// Sun and sky light are worked out per vertex, except on water, whose glint needs every pixel:
// the light is a plain direction, so over a flat face the result is the same, and a software
// rasteriser saves the per-pixel normal and light sums.
#define VERTEX_LIGHT (LIT == 1 && WATER == 0)
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aModel0;
layout(location = 5) in vec4 aModel1;
layout(location = 6) in vec4 aModel2;
layout(location = 7) in vec4 aModel3;
layout(location = 8) in vec4 aTint;
uniform mat4 uViewProj;
uniform vec4 uUvTransform;  // scale xy, offset zw
out vec2 vUv;
out vec4 vColor;
out vec3 vWorld;
#if VERTEX_LIGHT
uniform vec3 uSunDir;  // the way the light travels
uniform vec3 uSunColor;
uniform vec3 uAmbient;
out vec3 vLight;
#if TWO_SIDED
out vec3 vLightBack;
#endif
vec3 lightFor(vec3 n) {
    float diffuse = max(dot(n, -uSunDir), 0.0);
    // A little light from the sky side keeps shaded faces from going flat.
    float sky = 0.5 + 0.5 * n.y;
    return uAmbient * (0.75 + 0.25 * sky) + uSunColor * diffuse;
}
#else
out vec3 vNormal;
#endif
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    // For M = T R S the normal matrix R S^-1 equals M S^-2: divide by each axis' squared scale.
    vec3 s2 = vec3(dot(aModel0.xyz, aModel0.xyz), dot(aModel1.xyz, aModel1.xyz),
                   dot(aModel2.xyz, aModel2.xyz));
    vec3 normal = mat3(model) * (aNormal / max(s2, vec3(1e-12)));
#if VERTEX_LIGHT
    vec3 n = normalize(normal);
    vLight = lightFor(n);
#if TWO_SIDED
    vLightBack = lightFor(-n);
#endif
#else
    vNormal = normal;
#endif
    vUv = aUv * uUvTransform.xy + uUvTransform.zw;
    vColor = aColor * aTint;
    vWorld = world.xyz;
    gl_Position = uViewProj * world;
}
)";

// Lit surfaces multiply by the light from the vertex stage, choosing the back face's value when
// TWO_SIDED. Water sums its light here, and only with LIT set: grazing is 0 looking straight down
// the normal, 0.0625 at a cosine of 0.5 and 1 edge-on, where alpha reaches 1. Fog fades additive
// surfaces towards black, since mixing in the fog colour would add it to what lies behind. Linear
// fog from 10 to 60 leaves half the colour at distance 35.
const char* const kMeshFragment = TORMEVIK_FOG_GLSL R"(
uniform sampler2D uTexture;
uniform vec4 uColor;
uniform int uAdditive;
uniform vec3 uSunDir;  // the way the light travels
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform vec3 uEye;
uniform vec4 uCamPos;  // where the material's viewer stands (WATER)
#ifndef TWO_SIDED
#define TWO_SIDED 0
#endif
in vec2 vUv;
in vec4 vColor;
in vec3 vWorld;
#if LIT && !WATER
in vec3 vLight;
#if TWO_SIDED
in vec3 vLightBack;
#endif
#else
in vec3 vNormal;
#endif
layout(location = 0) out vec4 fragColor;
void main() {
    vec4 albedo = texture(uTexture, vUv) * uColor * vColor;
    vec3 rgb = albedo.rgb;
#if LIT && !WATER
#if TWO_SIDED
    rgb *= gl_FrontFacing ? vLight : vLightBack;
#else
    rgb *= vLight;
#endif
#elif LIT
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    float diffuse = max(dot(n, -uSunDir), 0.0);
    // A little light from the sky side keeps shaded faces from going flat.
    float sky = 0.5 + 0.5 * n.y;
    rgb *= uAmbient * (0.75 + 0.25 * sky) + uSunColor * diffuse;
#if WATER
    vec3 v = normalize(uCamPos.xyz - vWorld);
    vec3 h = normalize(v - uSunDir);
    float glint = pow(max(dot(n, h), 0.0), 90.0);
    float grazing = pow(1.0 - max(dot(n, v), 0.0), 4.0);
    rgb += uSunColor * glint * 0.9 + uAmbient * grazing * 0.35;
    albedo.a = mix(albedo.a, 1.0, grazing);
#endif
#endif
#if FOG_MODE != 0
    float f = visibility(length(vWorld - uEye));
    rgb = uAdditive == 1 ? rgb * f : mix(uFogColor, rgb, f);
#endif
    fragColor = vec4(rgb, albedo.a);
}
)";

const char* const kParticleVertex = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aCentreSize;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aRotation;
uniform mat4 uViewProj;
uniform vec3 uCamRight;
uniform vec3 uCamUp;
out vec2 vUv;
out vec4 vColor;
out vec3 vWorld;
void main() {
    float c = cos(aRotation), s = sin(aRotation);
    vec2 r = vec2(aCorner.x * c - aCorner.y * s, aCorner.x * s + aCorner.y * c);
    vec3 world = aCentreSize.xyz + (uCamRight * r.x + uCamUp * r.y) * aCentreSize.w;
    vUv = aCorner + vec2(0.5);
    vColor = aColor;
    vWorld = world;
    gl_Position = uViewProj * vec4(world, 1.0);
}
)";

// A particle has no normal, so LIT gives it the ambient light plus a fixed 0.75 of the sun
// whichever way it faces. Fog treats additive particles as the mesh shader does.
const char* const kParticleFragment = TORMEVIK_FOG_GLSL R"(
uniform sampler2D uTexture;
uniform vec4 uColor;
uniform int uAdditive;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform vec3 uEye;
in vec2 vUv;
in vec4 vColor;
in vec3 vWorld;
layout(location = 0) out vec4 fragColor;
void main() {
    vec4 c = texture(uTexture, vUv) * uColor * vColor;
    vec3 rgb = c.rgb;
#if LIT
    rgb *= uAmbient + uSunColor * 0.75;
#endif
#if FOG_MODE != 0
    float f = visibility(length(vWorld - uEye));
    rgb = uAdditive == 1 ? rgb * f : mix(uFogColor, rgb, f);
#endif
    fragColor = vec4(rgb, c.a);
}
)";

// Vertices 0, 1 and 2 land at (-1, -1), (3, -1) and (-1, 3), one triangle that covers the whole
// screen. Depth is 1, the far plane, so against a depth buffer cleared to 1 a test must accept
// equal values for the sky to show.
const char* const kSkyVertex = R"(
out vec2 vNdc;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Unprojects a far-plane point; with no translation in the matrix, the result is the view
// direction itself. Both gradients start from uHorizon at y = 0, so they meet without a seam. At y
// = 0.2 the colour is about 0.49 of the way to uTop, while at -0.2 it is already 0.83 of the way
// to uGround. The sun sits opposite uSunDir: power 900 makes its small disc, power 12 the wide
// glow.
const char* const kSkyFragment = R"(
uniform mat4 uInvViewProj;  // of the view without its translation
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
in vec2 vNdc;
layout(location = 0) out vec4 fragColor;
void main() {
    vec4 p = uInvViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(p.xyz / p.w);
    float y = dir.y;
    vec3 c;
    if (y >= 0.0) {
        float t = 1.0 - pow(1.0 - clamp(y, 0.0, 1.0), 3.0);
        c = mix(uHorizon, uTop, t);
    } else {
        float t = 1.0 - pow(1.0 - clamp(-y, 0.0, 1.0), 8.0);
        c = mix(uHorizon, uGround, t);
    }
    float toSun = max(dot(dir, -uSunDir), 0.0);
    c += uSunColor * (pow(toSun, 900.0) * 2.0 + pow(toSun, 12.0) * 0.12);
    fragColor = vec4(c, 1.0);
}
)";

// Reads nothing from the vertex stage, so it can be paired with different vertex shaders.
const char* const kFlatFragment = R"(
uniform vec4 uColor;
layout(location = 0) out vec4 fragColor;
void main() { fragColor = uColor; }
)";

// The same covering triangle as the sky's, with vUv running from 0 to 2 so that the visible part
// spans exactly 0 to 1. No flip is applied: v = 0 is the bottom of the target.
const char* const kUpscaleVertex = R"(
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// A plain copy; how the picture is smoothed depends on the filter set on the bound texture.
const char* const kUpscaleFragment = R"(
uniform sampler2D uTexture;
in vec2 vUv;
layout(location = 0) out vec4 fragColor;
void main() { fragColor = texture(uTexture, vUv); }
)";

// Maps pixels from the top-left to clip space, turning y over. On a 1280x720 screen (0, 0) goes to
// (-1, 1) and (640, 360) to the centre. uScreen must be the non-zero size the positions were laid
// out for.
const char* const kOverlayVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0,
                       0.0, 1.0);
}
)";

// The texture is always sampled, so a plain coloured quad needs a white one bound to keep its
// colour.
const char* const kOverlayFragment = R"(
uniform sampler2D uTexture;
in vec2 vUv;
in vec4 vColor;
layout(location = 0) out vec4 fragColor;
void main() { fragColor = texture(uTexture, vUv) * vColor; }
)";

}  // namespace render::gl
