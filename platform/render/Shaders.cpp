/*
 * Holds the shader sources as plain strings. The uniform names are the contract with the C++ code
 * that sets them by name, and none of the strings has a #version line, so the code compiling them
 * must supply it.
 */
#include "platform/render/Shaders.h"

namespace wc::shaders {

// Attribute locations 0, 1 and 2 must match the layout of the mesh vertex arrays. View space looks
// down -z, so the depth is negated to grow with distance; the fragment shader fades shadows by it.
const char* const kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uView;
uniform mat4 uProj;
uniform mat4 uLightVP;
uniform mat3 uNormalMatrix;
uniform vec4 uUvScaleOffset;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vLight;
out float vViewDepth;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = normalize(uNormalMatrix * aNormal);
    vUv = aUv * uUvScaleOffset.xy + uUvScaleOffset.zw;
    vLight = uLightVP * world;
    vec4 view = uView * world;
    vViewDepth = -view.z;
    gl_Position = uProj * view;
}
)";

// Points outside the shadow map count as lit. The depth bias grows from 0.6 texels on surfaces
// facing the sun to 2.6 on those edge-on, where self-shadowing is worst, and soft shadows average
// nine comparisons. With a shadow distance of 100 the fade starts at 80, is half done at 90 and
// complete at 100. Back faces flip their normal so both sides light properly. Gloss 0 to 1 gives a
// shininess from 2 to 2048. Fog from 60 to 420 is half strength at 240.
const char* const kLitFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vLight;
in float vViewDepth;
out vec4 oColor;
uniform vec4 uColor;
uniform float uMetallic;
uniform float uGlossiness;
uniform sampler2D uTex;
uniform vec3 uEmission;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform vec3 uCamPos;
uniform int uFog;
uniform vec3 uFogColor;
uniform float uFogStart;
uniform float uFogEnd;
uniform sampler2DShadow uShadowMap;
uniform int uShadowOn;
uniform int uShadowSoft;
uniform int uReceiveShadows;
uniform float uShadowStrength;
uniform float uShadowDistance;
uniform float uShadowTexel;

float ShadowFactor(float ndl) {
    if (uShadowOn == 0 || uReceiveShadows == 0) return 1.0;
    vec3 p = vLight.xyz / vLight.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float bias = uShadowTexel * (0.6 + 2.0 * (1.0 - ndl));
    float lit = 0.0;
    if (uShadowSoft == 1) {
        for (int x = -1; x <= 1; ++x)
            for (int y = -1; y <= 1; ++y)
                lit += texture(uShadowMap, vec3(p.xy + vec2(x, y) * uShadowTexel, p.z - bias));
        lit /= 9.0;
    } else {
        lit = texture(uShadowMap, vec3(p.xy, p.z - bias));
    }
    // Shadows fade out over the last part of their distance instead of stopping at a line.
    float fade = clamp((vViewDepth - uShadowDistance * 0.8) / (uShadowDistance * 0.2), 0.0, 1.0);
    return mix(1.0 - uShadowStrength * (1.0 - lit), 1.0, fade);
}

void main() {
    vec4 albedo = uColor * texture(uTex, vUv);
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 v = normalize(uCamPos - vWorld);
    vec3 l = normalize(uSunDir);
    float ndl = max(dot(n, l), 0.0);
    float shadow = ShadowFactor(ndl);
    float metal = clamp(uMetallic, 0.0, 1.0);
    float gloss = clamp(uGlossiness, 0.0, 1.0);
    vec3 diffuse = albedo.rgb * (1.0 - 0.85 * metal);
    vec3 specColor = mix(vec3(0.04), albedo.rgb, metal);
    float shininess = exp2(gloss * 10.0 + 1.0);
    vec3 h = normalize(l + v);
    float specular = pow(max(dot(n, h), 0.0), shininess) * (shininess + 8.0) / 25.0 * ndl;
    vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    vec3 r = reflect(-v, n);
    vec3 env = r.y > 0.0 ? mix(uSkyHorizon, uSkyTop, pow(r.y, 0.6)) : mix(uSkyHorizon, uAmbientGround, min(1.0, -r.y * 4.0));
    float fresnel = pow(1.0 - max(dot(n, v), 0.0), 5.0);
    vec3 reflection = env * mix(specColor, vec3(1.0), fresnel * gloss) * gloss * (0.25 + 0.75 * metal);
    vec3 color = diffuse * (ambient + uSunColor * ndl * shadow) + specColor * uSunColor * specular * shadow
               + reflection * mix(0.5, 1.0, shadow) + uEmission;
    if (uFog == 1) {
        float d = length(uCamPos - vWorld);
        float f = clamp((d - uFogStart) / max(uFogEnd - uFogStart, 0.001), 0.0, 1.0);
        color = mix(color, uFogColor, f);
    }
    oColor = vec4(color, albedo.a);
}
)";

// Reads positions from location 0 as the lit shader does, so the same vertex arrays serve both
// passes.
const char* const kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uLightVP;
void main() { gl_Position = uLightVP * uModel * vec4(aPosition, 1.0); }
)";

// Empty because the shadow framebuffer has no colour buffer; GL writes the depth by itself.
const char* const kShadowFragment = R"(
void main() {}
)";

// Builds one triangle from the vertex number alone: 0, 1 and 2 give clip corners (-1, -1), (3, -1)
// and (-1, 3), which cover the screen with vUv running 0 to 1 across it. Its depth is the far
// plane.
const char* const kFullscreenVertex = R"(
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 1.0, 1.0);
}
)";

// Turns each pixel into a view direction through the inverse matrix, which must carry no camera
// translation. Below the horizon the ground colour is reached fully at d.y = -1/3. The two powers
// of s add a tight sun disc and a wide, faint glow.
const char* const kSkyFragment = R"(
in vec2 vUv;
out vec4 oColor;
uniform mat4 uInvViewProj;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
void main() {
    vec4 p = uInvViewProj * vec4(vUv * 2.0 - 1.0, 1.0, 1.0);
    vec3 d = normalize(p.xyz / p.w);
    vec3 c = d.y >= 0.0 ? mix(uHorizon, uTop, pow(d.y, 0.55)) : mix(uHorizon, uGround, pow(min(1.0, -d.y * 3.0), 0.5));
    float s = max(dot(d, normalize(uSunDir)), 0.0);
    c += uSunColor * (pow(s, 900.0) * 2.0 + pow(s, 12.0) * 0.18);
    oColor = vec4(c, 1.0);
}
)";

// ViewZ undoes the perspective depth: with near 1 and far 100, stored 0 gives 1 and stored 1 gives
// 100. Twelve samples spiral round the pixel, turned by a per-pixel hash so that banding becomes
// noise. A sample darkens only when it is at least 0.04 nearer, and its weight falls to zero at
// twice the radius, so distant foreground objects cast no halo.
const char* const kAmbientOcclusionFragment = R"(
in vec2 vUv;
out vec4 oColor;
uniform sampler2D uDepth;
uniform vec2 uTexel;
uniform float uNear;
uniform float uFar;
uniform float uRadius;
uniform float uProjScale;
float ViewZ(vec2 uv) {
    float d = texture(uDepth, uv).r * 2.0 - 1.0;
    return 2.0 * uNear * uFar / (uFar + uNear - d * (uFar - uNear));
}
void main() {
    float z = ViewZ(vUv);
    if (z > uFar * 0.98) { oColor = vec4(1.0); return; }
    // A ring of samples whose screen size shrinks with distance, so the effect has a world radius.
    float rPix = clamp(uRadius * uProjScale / z, 2.0, 40.0);
    float occlusion = 0.0;
    const int N = 12;
    float spin = fract(sin(dot(gl_FragCoord.xy, vec2(12.9898, 78.233))) * 43758.5453) * 6.2831;
    for (int i = 0; i < N; ++i) {
        float a = spin + float(i) * 2.39996;
        float r = rPix * (0.3 + 0.7 * fract(float(i) * 0.618));
        vec2 uv = vUv + vec2(cos(a), sin(a)) * r * uTexel;
        float sz = ViewZ(uv);
        float diff = z - sz;
        occlusion += step(0.04, diff) * (1.0 - smoothstep(0.0, uRadius * 2.0, diff));
    }
    oColor = vec4(vec3(1.0 - occlusion / float(N)), 1.0);
}
)";

// Blurs along uStep only, so a blur in both directions takes two passes. The offsets fall between
// texels and need linear filtering, which lets five reads cover nine texels. The weights add up to
// 1, keeping brightness unchanged.
const char* const kBlurFragment = R"(
in vec2 vUv;
out vec4 oColor;
uniform sampler2D uSource;
uniform vec2 uStep;
void main() {
    vec4 c = texture(uSource, vUv) * 0.2270;
    c += (texture(uSource, vUv + uStep * 1.3846) + texture(uSource, vUv - uStep * 1.3846)) * 0.3162;
    c += (texture(uSource, vUv + uStep * 3.2308) + texture(uSource, vUv - uStep * 3.2308)) * 0.0703;
    oColor = c;
}
)";

// Scales the whole colour by its brightest channel, which keeps the hue: with threshold 0.8, a
// peak of 0.8 gives 0, 0.9 gives half and 1.0 gives all.
const char* const kBrightFragment = R"(
in vec2 vUv;
out vec4 oColor;
uniform sampler2D uSource;
uniform float uThreshold;
void main() {
    vec3 c = texture(uSource, vUv).rgb;
    float b = max(c.r, max(c.g, c.b));
    float k = max(b - uThreshold, 0.0) / max(1.0 - uThreshold, 0.001);
    oColor = vec4(c * k, 1.0);
}
)";

// Blur by distance comes first, then occlusion, and bloom is added last so occlusion does not
// darken the glow. With focus 10 and range 5, a point at 12.5 is an even mix of sharp and blurred.
const char* const kCompositeFragment = R"(
in vec2 vUv;
out vec4 oColor;
uniform sampler2D uScene;
uniform sampler2D uDepth;
uniform sampler2D uAo;
uniform sampler2D uBloom;
uniform sampler2D uBlurred;
uniform int uUseAo;
uniform int uUseBloom;
uniform int uUseDof;
uniform float uAoIntensity;
uniform float uBloomIntensity;
uniform float uFocus;
uniform float uFocusRange;
uniform float uNear;
uniform float uFar;
void main() {
    vec3 c = texture(uScene, vUv).rgb;
    if (uUseDof == 1) {
        float d = texture(uDepth, vUv).r * 2.0 - 1.0;
        float z = 2.0 * uNear * uFar / (uFar + uNear - d * (uFar - uNear));
        float coc = clamp(abs(z - uFocus) / max(uFocusRange, 0.01), 0.0, 1.0);
        c = mix(c, texture(uBlurred, vUv).rgb, coc);
    }
    if (uUseAo == 1) c *= mix(1.0, texture(uAo, vUv).r, uAoIntensity);
    if (uUseBloom == 1) c += texture(uBloom, vUv).rgb * uBloomIntensity;
    oColor = vec4(c, 1.0);
}
)";

} // namespace wc::shaders
