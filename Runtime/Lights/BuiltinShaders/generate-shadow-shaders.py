#!/usr/bin/env python3
"""Writes the engine's light pre-pass lighting shader, the screen-space shadow collector and the
two screen-space shadow blurs, each with its OpenGL ES 2.0 and 3.0 programs.

The lighting shader has one variant per light keyword and shadow keyword, and two passes: pass 0
multiplies 2^-light into a light buffer cleared to white (low dynamic range), pass 1 adds the
light itself into a buffer cleared to black (the camera renders in HDR).

The screen-space shadow texture holds the shadow term in red and the pixel's linear depth
(0..1 of the far distance) in green (high byte) and blue (low byte), so that the blur can keep
to one surface.

Run from this directory: python3 generate-shadow-shaders.py
"""

import os

HERE = os.path.dirname(os.path.abspath(__file__))


def es3_text(text):
    """The GLSL ES 3.00 form of a GLSL ES 1.00 program body."""
    out = []
    stage = None
    for line in text.split("\n"):
        if line.startswith("#ifdef VERTEX"):
            stage = "v"
        elif line.startswith("#ifdef FRAGMENT"):
            stage = "f"
        if line.startswith("attribute "):
            line = "in " + line[len("attribute "):]
        elif line.startswith("varying "):
            line = ("out " if stage == "v" else "in ") + line[len("varying "):]
        line = line.replace("texture2D(", "texture(").replace("textureCube(", "texture(")
        line = line.replace("gl_FragColor", "_glesFragData")
        out.append(line)
        if stage == "f" and line.startswith("precision highp float;"):
            out.append("out mediump vec4 _glesFragData;")
    return "\n".join(out)


def sub_program(api, keywords, defines, body):
    head = ' { Keywords { ' + " ".join('"%s"' % k for k in keywords) + ' }' if keywords else " {"
    text = "!!GLES\n" if api == "gles" else "!!GLES3\n#version 300 es\n"
    text += "".join("#define %s 1\n" % d for d in defines)
    text += body if api == "gles" else es3_text(body)
    text = text.rstrip("\n")
    return ('                SubProgram "%s "%s\n"%s\n"\n                }\n' %
            (api, head, text))


# --- the pre-pass lighting -------------------------------------------------------------------

LIGHTING_VERTEX = """#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform mat4 glstate_matrix_mvp;
uniform mat4 glstate_matrix_modelview0;
uniform float _LightAsQuad;
varying highp vec4 xlv_SCREEN;
varying highp vec3 xlv_RAY;
void main() {
    vec4 clip = glstate_matrix_mvp * _glesVertex;
    gl_Position = clip;
    xlv_SCREEN = clip;
    vec3 ray = (glstate_matrix_modelview0 * _glesVertex).xyz * vec3(1.0, 1.0, -1.0);
    xlv_RAY = mix(ray, _glesNormal, _LightAsQuad);
}
#endif
"""

LIGHTING_FRAGMENT = """#ifdef FRAGMENT
precision highp float;
uniform highp sampler2D _CameraDepthTexture;
uniform sampler2D _CameraNormalsTexture;
uniform sampler2D _LightTexture0;
#if defined(CUBE_SHADOWS)
uniform highp samplerCube _ShadowMapTexture;
uniform vec4 _LightPositionRange;
#else
uniform highp sampler2D _ShadowMapTexture;
#endif
uniform vec4 _LightPos;
uniform vec4 _LightDir;
uniform vec4 _LightColor;
uniform vec4 _ProjectionParams;
uniform vec4 _ZBufferParams;
uniform vec4 _LightShadowData;
uniform mat4 _CameraToWorld;
uniform mat4 _LightMatrix0;
uniform mat4 _World2Shadow;
varying highp vec4 xlv_SCREEN;
varying highp vec3 xlv_RAY;
float Attenuate(float x) {
    float a = 1.0 / (1.0 + 25.0 * x);
    if (x < 0.64000005) return a;
    if (x > 1.0) return 0.0;
    return a * ((x - 0.64000005) / -0.35999998 + 1.0);
}
#if defined(CUBE_SHADOWS)
// The casters wrote their distance to the light over the range, packed into four bytes.
float DecodeDistance(vec4 bytes) {
    return dot(bytes, vec4(1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0));
}
#endif
void main() {
    vec2 uv = xlv_SCREEN.xy / xlv_SCREEN.w * 0.5 + 0.5;
    float d = texture2D(_CameraDepthTexture, uv).r;
    float depth01 = 1.0 / (_ZBufferParams.x * d + _ZBufferParams.y);
    vec3 ray = xlv_RAY * (_ProjectionParams.z / xlv_RAY.z);
    vec3 world = (_CameraToWorld * vec4(ray * depth01, 1.0)).xyz;
    vec3 n = normalize(texture2D(_CameraNormalsTexture, uv).rgb * 2.0 - 1.0);
#if defined(DIRECTIONAL)
    vec3 l = -_LightDir.xyz;
    float atten = 1.0;
#if defined(COOKIE)
    atten *= texture2D(_LightTexture0, (_LightMatrix0 * vec4(world, 1.0)).xy).w;
#endif
#if defined(SCREEN_SHADOWS)
    atten *= texture2D(_ShadowMapTexture, uv).r;
#endif
#else
    vec3 toLight = _LightPos.xyz - world;
    vec3 l = normalize(toLight);
    float atten = Attenuate(dot(toLight, toLight) * _LightPos.w);
#if defined(SPOT)
    vec4 lp = _LightMatrix0 * vec4(world, 1.0);
    atten *= lp.w < 0.0 ? texture2D(_LightTexture0, lp.xy / lp.w).w : 0.0;
#endif
#if defined(DEPTH_SHADOWS)
    vec4 sc = _World2Shadow * vec4(world, 1.0);
    float stored = texture2D(_ShadowMapTexture, sc.xy / sc.w).r;
    atten *= sc.z / sc.w <= stored + 0.005 ? 1.0 : _LightShadowData.x;
#endif
#if defined(CUBE_SHADOWS)
    vec3 fromLight = world - _LightPositionRange.xyz;
    float stored = DecodeDistance(textureCube(_ShadowMapTexture, fromLight));
    atten *= length(fromLight) * _LightPositionRange.w <= stored + 0.01 ? 1.0 : _LightShadowData.x;
#endif
#endif
    vec3 light = _LightColor.rgb * max(0.0, dot(n, l)) * atten;
#if defined(HDR_PASS)
    gl_FragColor = vec4(light, 0.0);
#else
    gl_FragColor = vec4(exp2(-light), 1.0);
#endif
}
#endif
"""

LIGHT_VARIANTS = [
    (["POINT", "SHADOWS_OFF"], []),
    (["POINT", "SHADOWS_CUBE"], ["CUBE_SHADOWS"]),
    (["POINT_COOKIE", "SHADOWS_OFF"], []),
    (["POINT_COOKIE", "SHADOWS_CUBE"], ["CUBE_SHADOWS"]),
    (["SPOT", "SHADOWS_OFF"], ["SPOT"]),
    (["SPOT", "SHADOWS_DEPTH"], ["SPOT", "DEPTH_SHADOWS"]),
    (["DIRECTIONAL", "SHADOWS_OFF"], ["DIRECTIONAL"]),
    (["DIRECTIONAL", "SHADOWS_SCREEN"], ["DIRECTIONAL", "SCREEN_SHADOWS"]),
    (["DIRECTIONAL_COOKIE", "SHADOWS_OFF"], ["DIRECTIONAL", "COOKIE"]),
    (["DIRECTIONAL_COOKIE", "SHADOWS_SCREEN"], ["DIRECTIONAL", "COOKIE", "SCREEN_SHADOWS"]),
]


def lighting_shader():
    text = """// Generated by generate-shadow-shaders.py: edit that script, not this file.
// The engine's light pre-pass lighting: one light's diffuse term for every pixel of its volume,
// from the depth and normals of the base stage. Pass 0: the light buffer holds 2^-light per
// channel and the lights multiply into it, so that a pixel no light reached stays white; the
// final passes read -log2 of it back. Pass 1 (a camera rendering in HDR): the lights add their
// light into a buffer cleared to black. Point lights read their cube shadow map (distance to
// the light over the range, packed into four bytes).
Shader "Hidden/Internal-PrePassLighting" {
    SubShader {
"""
    for hdr in (False, True):
        text += "        Pass {\n            ZWrite Off\n"
        text += "            Blend One One\n" if hdr else "            Blend DstColor Zero\n"
        text += "            Fog { Mode Off }\n            Program \"vp\" {\n"
        for api in ("gles", "gles3"):
            for keywords, defines in LIGHT_VARIANTS:
                text += sub_program(api, keywords, defines + (["HDR_PASS"] if hdr else []),
                                    LIGHTING_VERTEX + LIGHTING_FRAGMENT)
        text += "            }\n        }\n"
    text += "    }\n    Fallback Off\n}\n"
    return text


# --- the screen-space collector --------------------------------------------------------------

COLLECT = """#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
varying highp vec2 xlv_TEXCOORD0;
varying highp vec3 xlv_RAY;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
    xlv_RAY = _glesNormal;
}
#endif
#ifdef FRAGMENT
precision highp float;
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2D _ShadowMapTexture;
uniform vec4 _ZBufferParams;
uniform vec4 _LightShadowData;
uniform mat4 _CameraToWorld;
uniform mat4 _World2Shadow;
uniform mat4 _World2Shadow1;
uniform mat4 _World2Shadow2;
uniform mat4 _World2Shadow3;
uniform vec4 _LightSplitsNear;
uniform vec4 _LightSplitsFar;
varying highp vec2 xlv_TEXCOORD0;
varying highp vec3 xlv_RAY;
void main() {
    float d = texture2D(_CameraDepthTexture, xlv_TEXCOORD0).r;
    float depth01 = 1.0 / (_ZBufferParams.x * d + _ZBufferParams.y);
    vec3 world = (_CameraToWorld * vec4(xlv_RAY * depth01, 1.0)).xyz;
    // The cascade whose view-depth slice holds the pixel (the rays end on the far plane, so
    // their z is the far distance); beyond the last slice no cascade: no shadow.
    float z = xlv_RAY.z * depth01;
    vec4 cascade = vec4(greaterThanEqual(vec4(z), _LightSplitsNear)) *
                   vec4(lessThan(vec4(z), _LightSplitsFar));
    vec4 w = vec4(world, 1.0);
    vec4 sc = (_World2Shadow * w) * cascade.x + (_World2Shadow1 * w) * cascade.y +
              (_World2Shadow2 * w) * cascade.z + (_World2Shadow3 * w) * cascade.w;
    float stored = texture2D(_ShadowMapTexture, sc.xy).r;
    float shadow = sc.z <= stored + 0.005 ? 1.0 : _LightShadowData.x;
    // The depth in two bytes, for the blur.
    float scaled = clamp(depth01, 0.0, 1.0) * 255.0;
    float high = floor(scaled);
    gl_FragColor = vec4(shadow, high / 255.0, scaled - high, 1.0);
}
#endif
"""


def collect_shader():
    text = """// Generated by generate-shadow-shaders.py: edit that script, not this file.
// The engine's screen-space shadow collection: for every pixel of the camera, its position from
// the depth texture and the far-plane ray, compared with the directional light's shadow map in
// the cascade whose view-depth slice holds it. Red holds the shadow term; green and blue the linear depth (high and low byte) for the blur.
Shader "Hidden/Internal-PrePassCollectShadows" {
    SubShader {
        Pass {
            ZWrite Off
            ZTest Always
            Cull Off
            Fog { Mode Off }
            Program "vp" {
"""
    for api in ("gles", "gles3"):
        text += sub_program(api, [], [], COLLECT)
    text += "            }\n        }\n    }\n    Fallback Off\n}\n"
    return text


# --- the blurs -------------------------------------------------------------------------------

BLUR = """#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
varying highp vec2 xlv_TEXCOORD0;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
precision highp float;
uniform sampler2D _MainTex;
uniform vec4 _BlurOffsets0;
uniform vec4 _BlurOffsets1;
uniform vec4 _BlurOffsets2;
uniform vec4 _BlurOffsets3;
uniform vec4 _BlurOffsets4;
uniform vec4 _BlurOffsets5;
uniform vec4 _BlurOffsets6;
uniform vec4 _BlurOffsets7;
uniform vec4 ondra_ShadowBlurParams;
varying highp vec2 xlv_TEXCOORD0;
float Depth(vec4 texel) {
    return texel.g + texel.b / 255.0;
}
// A tap counts when it lies on the centre's surface: its depth is within 0.2 units (x of the
// blur parameters, over the far distance), widening with the distance by the softness fade (y).
vec2 Tap(vec2 uv, vec2 offset, float centre, float tolerance) {
    vec4 texel = texture2D(_MainTex, uv + offset);
    float weight = abs(Depth(texel) - centre) <= tolerance ? 1.0 : 0.0;
    return vec2(texel.r * weight, weight);
}
void main() {
    vec4 centreTexel = texture2D(_MainTex, xlv_TEXCOORD0);
    float centre = Depth(centreTexel);
    float tolerance = ondra_ShadowBlurParams.x + ondra_ShadowBlurParams.y * centre;
#if defined(ROTATED)
    // A per-pixel turn of the kernel from a 4 x 4 pattern: the eight taps of neighbouring
    // pixels fall on different texels, which hides the kernel's shape.
    vec2 cell = mod(floor(gl_FragCoord.xy), 4.0);
    float angle = (cell.x * 4.0 + cell.y) * 0.39269908;
    mat2 turn = mat2(cos(angle), sin(angle), -sin(angle), cos(angle));
#define OFFSET(o) (turn * (o).xy)
#else
#define OFFSET(o) ((o).xy)
#endif
    vec2 sum = vec2(centreTexel.r, 1.0);
    sum += Tap(xlv_TEXCOORD0, OFFSET(_BlurOffsets0), centre, tolerance);
    sum += Tap(xlv_TEXCOORD0, OFFSET(_BlurOffsets1), centre, tolerance);
    sum += Tap(xlv_TEXCOORD0, OFFSET(_BlurOffsets2), centre, tolerance);
    sum += Tap(xlv_TEXCOORD0, OFFSET(_BlurOffsets3), centre, tolerance);
    sum += Tap(xlv_TEXCOORD0, OFFSET(_BlurOffsets4), centre, tolerance);
    sum += Tap(xlv_TEXCOORD0, OFFSET(_BlurOffsets5), centre, tolerance);
    sum += Tap(xlv_TEXCOORD0, OFFSET(_BlurOffsets6), centre, tolerance);
    sum += Tap(xlv_TEXCOORD0, OFFSET(_BlurOffsets7), centre, tolerance);
    gl_FragColor = vec4(sum.x / sum.y, centreTexel.gba);
}
#endif
"""


def blur_shader(rotated):
    name = "Hidden/Shadow-ScreenBlurRotated" if rotated else "Hidden/Shadow-ScreenBlur"
    what = ("the kernel turned per pixel" if rotated else "the kernel as it is")
    text = """// Generated by generate-shadow-shaders.py: edit that script, not this file.
// The engine's screen-space shadow blur (%s): the shadow term averaged over the
// centre and eight kernel taps that lie on the centre's surface; the depth passes through.
Shader "%s" {
    SubShader {
        Pass {
            ZWrite Off
            ZTest Always
            Cull Off
            Fog { Mode Off }
            Program "vp" {
""" % (what, name)
    for api in ("gles", "gles3"):
        text += sub_program(api, [], ["ROTATED"] if rotated else [], BLUR)
    text += "            }\n        }\n    }\n    Fallback Off\n}\n"
    return text


def main():
    files = {
        "Internal-PrePassLighting.shader": lighting_shader(),
        "Internal-PrePassCollectShadows.shader": collect_shader(),
        "Shadow-ScreenBlur.shader": blur_shader(False),
        "Shadow-ScreenBlurRotated.shader": blur_shader(True),
    }
    for name, text in files.items():
        with open(os.path.join(HERE, name), "w") as out:
            out.write(text)


if __name__ == "__main__":
    main()
