// The engine's light pre-pass lighting: one light's diffuse term for every pixel of its volume,
// from the depth and normals of the base stage. The light buffer holds 2^-light per channel and
// the lights multiply into it, so that a pixel no light reached stays white; the final passes
// read -log2 of it back.
Shader "Hidden/Internal-PrePassLighting" {
    SubShader {
        Pass {
            ZWrite Off
            Blend DstColor Zero
            Fog { Mode Off }
            Program "vp" {
                SubProgram "gles " { Keywords { "POINT" "SHADOWS_OFF" }
"!!GLES
#ifdef VERTEX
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
#ifdef FRAGMENT
precision highp float;
uniform highp sampler2D _CameraDepthTexture;
uniform sampler2D _CameraNormalsTexture;
uniform sampler2D _LightTexture0;
uniform highp sampler2D _ShadowMapTexture;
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
#endif
    vec3 light = _LightColor.rgb * max(0.0, dot(n, l)) * atten;
    gl_FragColor = vec4(exp2(-light), 1.0);
}
#endif
"
                }
                SubProgram "gles " { Keywords { "POINT_COOKIE" "SHADOWS_OFF" }
"!!GLES
#ifdef VERTEX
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
#ifdef FRAGMENT
precision highp float;
uniform highp sampler2D _CameraDepthTexture;
uniform sampler2D _CameraNormalsTexture;
uniform sampler2D _LightTexture0;
uniform highp sampler2D _ShadowMapTexture;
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
#endif
    vec3 light = _LightColor.rgb * max(0.0, dot(n, l)) * atten;
    gl_FragColor = vec4(exp2(-light), 1.0);
}
#endif
"
                }
                SubProgram "gles " { Keywords { "SPOT" "SHADOWS_OFF" }
"!!GLES
#define SPOT 1
#ifdef VERTEX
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
#ifdef FRAGMENT
precision highp float;
uniform highp sampler2D _CameraDepthTexture;
uniform sampler2D _CameraNormalsTexture;
uniform sampler2D _LightTexture0;
uniform highp sampler2D _ShadowMapTexture;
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
#endif
    vec3 light = _LightColor.rgb * max(0.0, dot(n, l)) * atten;
    gl_FragColor = vec4(exp2(-light), 1.0);
}
#endif
"
                }
                SubProgram "gles " { Keywords { "SPOT" "SHADOWS_DEPTH" }
"!!GLES
#define SPOT 1
#define DEPTH_SHADOWS 1
#ifdef VERTEX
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
#ifdef FRAGMENT
precision highp float;
uniform highp sampler2D _CameraDepthTexture;
uniform sampler2D _CameraNormalsTexture;
uniform sampler2D _LightTexture0;
uniform highp sampler2D _ShadowMapTexture;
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
#endif
    vec3 light = _LightColor.rgb * max(0.0, dot(n, l)) * atten;
    gl_FragColor = vec4(exp2(-light), 1.0);
}
#endif
"
                }
                SubProgram "gles " { Keywords { "DIRECTIONAL" "SHADOWS_OFF" }
"!!GLES
#define DIRECTIONAL 1
#ifdef VERTEX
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
#ifdef FRAGMENT
precision highp float;
uniform highp sampler2D _CameraDepthTexture;
uniform sampler2D _CameraNormalsTexture;
uniform sampler2D _LightTexture0;
uniform highp sampler2D _ShadowMapTexture;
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
#endif
    vec3 light = _LightColor.rgb * max(0.0, dot(n, l)) * atten;
    gl_FragColor = vec4(exp2(-light), 1.0);
}
#endif
"
                }
                SubProgram "gles " { Keywords { "DIRECTIONAL" "SHADOWS_SCREEN" }
"!!GLES
#define DIRECTIONAL 1
#define SCREEN_SHADOWS 1
#ifdef VERTEX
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
#ifdef FRAGMENT
precision highp float;
uniform highp sampler2D _CameraDepthTexture;
uniform sampler2D _CameraNormalsTexture;
uniform sampler2D _LightTexture0;
uniform highp sampler2D _ShadowMapTexture;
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
#endif
    vec3 light = _LightColor.rgb * max(0.0, dot(n, l)) * atten;
    gl_FragColor = vec4(exp2(-light), 1.0);
}
#endif
"
                }
                SubProgram "gles " { Keywords { "DIRECTIONAL_COOKIE" "SHADOWS_OFF" }
"!!GLES
#define DIRECTIONAL 1
#define COOKIE 1
#ifdef VERTEX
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
#ifdef FRAGMENT
precision highp float;
uniform highp sampler2D _CameraDepthTexture;
uniform sampler2D _CameraNormalsTexture;
uniform sampler2D _LightTexture0;
uniform highp sampler2D _ShadowMapTexture;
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
#endif
    vec3 light = _LightColor.rgb * max(0.0, dot(n, l)) * atten;
    gl_FragColor = vec4(exp2(-light), 1.0);
}
#endif
"
                }
                SubProgram "gles " { Keywords { "DIRECTIONAL_COOKIE" "SHADOWS_SCREEN" }
"!!GLES
#define DIRECTIONAL 1
#define COOKIE 1
#define SCREEN_SHADOWS 1
#ifdef VERTEX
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
#ifdef FRAGMENT
precision highp float;
uniform highp sampler2D _CameraDepthTexture;
uniform sampler2D _CameraNormalsTexture;
uniform sampler2D _LightTexture0;
uniform highp sampler2D _ShadowMapTexture;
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
#endif
    vec3 light = _LightColor.rgb * max(0.0, dot(n, l)) * atten;
    gl_FragColor = vec4(exp2(-light), 1.0);
}
#endif
"
                }
                SubProgram "gles3 " { Keywords { "POINT" "SHADOWS_OFF" }
"!!GLES3
#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
in vec3 _glesNormal;
uniform mat4 glstate_matrix_mvp;
uniform mat4 glstate_matrix_modelview0;
uniform float _LightAsQuad;
out highp vec4 xlv_SCREEN;
out highp vec3 xlv_RAY;
void main() {
    vec4 clip = glstate_matrix_mvp * _glesVertex;
    gl_Position = clip;
    xlv_SCREEN = clip;
    vec3 ray = (glstate_matrix_modelview0 * _glesVertex).xyz * vec3(1.0, 1.0, -1.0);
    xlv_RAY = mix(ray, _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
precision highp float;
out mediump vec4 _glesFragData;
uniform highp sampler2D _CameraDepthTexture;
uniform sampler2D _CameraNormalsTexture;
uniform sampler2D _LightTexture0;
uniform highp sampler2D _ShadowMapTexture;
uniform vec4 _LightPos;
uniform vec4 _LightDir;
uniform vec4 _LightColor;
uniform vec4 _ProjectionParams;
uniform vec4 _ZBufferParams;
uniform vec4 _LightShadowData;
uniform mat4 _CameraToWorld;
uniform mat4 _LightMatrix0;
uniform mat4 _World2Shadow;
in highp vec4 xlv_SCREEN;
in highp vec3 xlv_RAY;
float Attenuate(float x) {
    float a = 1.0 / (1.0 + 25.0 * x);
    if (x < 0.64000005) return a;
    if (x > 1.0) return 0.0;
    return a * ((x - 0.64000005) / -0.35999998 + 1.0);
}
void main() {
    vec2 uv = xlv_SCREEN.xy / xlv_SCREEN.w * 0.5 + 0.5;
    float d = texture(_CameraDepthTexture, uv).r;
    float depth01 = 1.0 / (_ZBufferParams.x * d + _ZBufferParams.y);
    vec3 ray = xlv_RAY * (_ProjectionParams.z / xlv_RAY.z);
    vec3 world = (_CameraToWorld * vec4(ray * depth01, 1.0)).xyz;
    vec3 n = normalize(texture(_CameraNormalsTexture, uv).rgb * 2.0 - 1.0);
#if defined(DIRECTIONAL)
    vec3 l = -_LightDir.xyz;
    float atten = 1.0;
#if defined(COOKIE)
    atten *= texture(_LightTexture0, (_LightMatrix0 * vec4(world, 1.0)).xy).w;
#endif
#if defined(SCREEN_SHADOWS)
    atten *= texture(_ShadowMapTexture, uv).r;
#endif
#else
    vec3 toLight = _LightPos.xyz - world;
    vec3 l = normalize(toLight);
    float atten = Attenuate(dot(toLight, toLight) * _LightPos.w);
#if defined(SPOT)
    vec4 lp = _LightMatrix0 * vec4(world, 1.0);
    atten *= lp.w < 0.0 ? texture(_LightTexture0, lp.xy / lp.w).w : 0.0;
#endif
#if defined(DEPTH_SHADOWS)
    vec4 sc = _World2Shadow * vec4(world, 1.0);
    float stored = texture(_ShadowMapTexture, sc.xy / sc.w).r;
    atten *= sc.z / sc.w <= stored + 0.005 ? 1.0 : _LightShadowData.x;
#endif
#endif
    vec3 light = _LightColor.rgb * max(0.0, dot(n, l)) * atten;
    _glesFragData = vec4(exp2(-light), 1.0);
}
#endif
"
                }
                SubProgram "gles3 " { Keywords { "POINT_COOKIE" "SHADOWS_OFF" }
"!!GLES3
#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
in vec3 _glesNormal;
uniform mat4 glstate_matrix_mvp;
uniform mat4 glstate_matrix_modelview0;
uniform float _LightAsQuad;
out highp vec4 xlv_SCREEN;
out highp vec3 xlv_RAY;
void main() {
    vec4 clip = glstate_matrix_mvp * _glesVertex;
    gl_Position = clip;
    xlv_SCREEN = clip;
    vec3 ray = (glstate_matrix_modelview0 * _glesVertex).xyz * vec3(1.0, 1.0, -1.0);
    xlv_RAY = mix(ray, _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
precision highp float;
out mediump vec4 _glesFragData;
uniform highp sampler2D _CameraDepthTexture;
uniform sampler2D _CameraNormalsTexture;
uniform sampler2D _LightTexture0;
uniform highp sampler2D _ShadowMapTexture;
uniform vec4 _LightPos;
uniform vec4 _LightDir;
uniform vec4 _LightColor;
uniform vec4 _ProjectionParams;
uniform vec4 _ZBufferParams;
uniform vec4 _LightShadowData;
uniform mat4 _CameraToWorld;
uniform mat4 _LightMatrix0;
uniform mat4 _World2Shadow;
in highp vec4 xlv_SCREEN;
in highp vec3 xlv_RAY;
float Attenuate(float x) {
    float a = 1.0 / (1.0 + 25.0 * x);
    if (x < 0.64000005) return a;
    if (x > 1.0) return 0.0;
    return a * ((x - 0.64000005) / -0.35999998 + 1.0);
}
void main() {
    vec2 uv = xlv_SCREEN.xy / xlv_SCREEN.w * 0.5 + 0.5;
    float d = texture(_CameraDepthTexture, uv).r;
    float depth01 = 1.0 / (_ZBufferParams.x * d + _ZBufferParams.y);
    vec3 ray = xlv_RAY * (_ProjectionParams.z / xlv_RAY.z);
    vec3 world = (_CameraToWorld * vec4(ray * depth01, 1.0)).xyz;
    vec3 n = normalize(texture(_CameraNormalsTexture, uv).rgb * 2.0 - 1.0);
#if defined(DIRECTIONAL)
    vec3 l = -_LightDir.xyz;
    float atten = 1.0;
#if defined(COOKIE)
    atten *= texture(_LightTexture0, (_LightMatrix0 * vec4(world, 1.0)).xy).w;
#endif
#if defined(SCREEN_SHADOWS)
    atten *= texture(_ShadowMapTexture, uv).r;
#endif
#else
    vec3 toLight = _LightPos.xyz - world;
    vec3 l = normalize(toLight);
    float atten = Attenuate(dot(toLight, toLight) * _LightPos.w);
#if defined(SPOT)
    vec4 lp = _LightMatrix0 * vec4(world, 1.0);
    atten *= lp.w < 0.0 ? texture(_LightTexture0, lp.xy / lp.w).w : 0.0;
#endif
#if defined(DEPTH_SHADOWS)
    vec4 sc = _World2Shadow * vec4(world, 1.0);
    float stored = texture(_ShadowMapTexture, sc.xy / sc.w).r;
    atten *= sc.z / sc.w <= stored + 0.005 ? 1.0 : _LightShadowData.x;
#endif
#endif
    vec3 light = _LightColor.rgb * max(0.0, dot(n, l)) * atten;
    _glesFragData = vec4(exp2(-light), 1.0);
}
#endif
"
                }
                SubProgram "gles3 " { Keywords { "SPOT" "SHADOWS_OFF" }
"!!GLES3
#version 300 es
#define SPOT 1
#ifdef VERTEX
in vec4 _glesVertex;
in vec3 _glesNormal;
uniform mat4 glstate_matrix_mvp;
uniform mat4 glstate_matrix_modelview0;
uniform float _LightAsQuad;
out highp vec4 xlv_SCREEN;
out highp vec3 xlv_RAY;
void main() {
    vec4 clip = glstate_matrix_mvp * _glesVertex;
    gl_Position = clip;
    xlv_SCREEN = clip;
    vec3 ray = (glstate_matrix_modelview0 * _glesVertex).xyz * vec3(1.0, 1.0, -1.0);
    xlv_RAY = mix(ray, _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
precision highp float;
out mediump vec4 _glesFragData;
uniform highp sampler2D _CameraDepthTexture;
uniform sampler2D _CameraNormalsTexture;
uniform sampler2D _LightTexture0;
uniform highp sampler2D _ShadowMapTexture;
uniform vec4 _LightPos;
uniform vec4 _LightDir;
uniform vec4 _LightColor;
uniform vec4 _ProjectionParams;
uniform vec4 _ZBufferParams;
uniform vec4 _LightShadowData;
uniform mat4 _CameraToWorld;
uniform mat4 _LightMatrix0;
uniform mat4 _World2Shadow;
in highp vec4 xlv_SCREEN;
in highp vec3 xlv_RAY;
float Attenuate(float x) {
    float a = 1.0 / (1.0 + 25.0 * x);
    if (x < 0.64000005) return a;
    if (x > 1.0) return 0.0;
    return a * ((x - 0.64000005) / -0.35999998 + 1.0);
}
void main() {
    vec2 uv = xlv_SCREEN.xy / xlv_SCREEN.w * 0.5 + 0.5;
    float d = texture(_CameraDepthTexture, uv).r;
    float depth01 = 1.0 / (_ZBufferParams.x * d + _ZBufferParams.y);
    vec3 ray = xlv_RAY * (_ProjectionParams.z / xlv_RAY.z);
    vec3 world = (_CameraToWorld * vec4(ray * depth01, 1.0)).xyz;
    vec3 n = normalize(texture(_CameraNormalsTexture, uv).rgb * 2.0 - 1.0);
#if defined(DIRECTIONAL)
    vec3 l = -_LightDir.xyz;
    float atten = 1.0;
#if defined(COOKIE)
    atten *= texture(_LightTexture0, (_LightMatrix0 * vec4(world, 1.0)).xy).w;
#endif
#if defined(SCREEN_SHADOWS)
    atten *= texture(_ShadowMapTexture, uv).r;
#endif
#else
    vec3 toLight = _LightPos.xyz - world;
    vec3 l = normalize(toLight);
    float atten = Attenuate(dot(toLight, toLight) * _LightPos.w);
#if defined(SPOT)
    vec4 lp = _LightMatrix0 * vec4(world, 1.0);
    atten *= lp.w < 0.0 ? texture(_LightTexture0, lp.xy / lp.w).w : 0.0;
#endif
#if defined(DEPTH_SHADOWS)
    vec4 sc = _World2Shadow * vec4(world, 1.0);
    float stored = texture(_ShadowMapTexture, sc.xy / sc.w).r;
    atten *= sc.z / sc.w <= stored + 0.005 ? 1.0 : _LightShadowData.x;
#endif
#endif
    vec3 light = _LightColor.rgb * max(0.0, dot(n, l)) * atten;
    _glesFragData = vec4(exp2(-light), 1.0);
}
#endif
"
                }
                SubProgram "gles3 " { Keywords { "SPOT" "SHADOWS_DEPTH" }
"!!GLES3
#version 300 es
#define SPOT 1
#define DEPTH_SHADOWS 1
#ifdef VERTEX
in vec4 _glesVertex;
in vec3 _glesNormal;
uniform mat4 glstate_matrix_mvp;
uniform mat4 glstate_matrix_modelview0;
uniform float _LightAsQuad;
out highp vec4 xlv_SCREEN;
out highp vec3 xlv_RAY;
void main() {
    vec4 clip = glstate_matrix_mvp * _glesVertex;
    gl_Position = clip;
    xlv_SCREEN = clip;
    vec3 ray = (glstate_matrix_modelview0 * _glesVertex).xyz * vec3(1.0, 1.0, -1.0);
    xlv_RAY = mix(ray, _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
precision highp float;
out mediump vec4 _glesFragData;
uniform highp sampler2D _CameraDepthTexture;
uniform sampler2D _CameraNormalsTexture;
uniform sampler2D _LightTexture0;
uniform highp sampler2D _ShadowMapTexture;
uniform vec4 _LightPos;
uniform vec4 _LightDir;
uniform vec4 _LightColor;
uniform vec4 _ProjectionParams;
uniform vec4 _ZBufferParams;
uniform vec4 _LightShadowData;
uniform mat4 _CameraToWorld;
uniform mat4 _LightMatrix0;
uniform mat4 _World2Shadow;
in highp vec4 xlv_SCREEN;
in highp vec3 xlv_RAY;
float Attenuate(float x) {
    float a = 1.0 / (1.0 + 25.0 * x);
    if (x < 0.64000005) return a;
    if (x > 1.0) return 0.0;
    return a * ((x - 0.64000005) / -0.35999998 + 1.0);
}
void main() {
    vec2 uv = xlv_SCREEN.xy / xlv_SCREEN.w * 0.5 + 0.5;
    float d = texture(_CameraDepthTexture, uv).r;
    float depth01 = 1.0 / (_ZBufferParams.x * d + _ZBufferParams.y);
    vec3 ray = xlv_RAY * (_ProjectionParams.z / xlv_RAY.z);
    vec3 world = (_CameraToWorld * vec4(ray * depth01, 1.0)).xyz;
    vec3 n = normalize(texture(_CameraNormalsTexture, uv).rgb * 2.0 - 1.0);
#if defined(DIRECTIONAL)
    vec3 l = -_LightDir.xyz;
    float atten = 1.0;
#if defined(COOKIE)
    atten *= texture(_LightTexture0, (_LightMatrix0 * vec4(world, 1.0)).xy).w;
#endif
#if defined(SCREEN_SHADOWS)
    atten *= texture(_ShadowMapTexture, uv).r;
#endif
#else
    vec3 toLight = _LightPos.xyz - world;
    vec3 l = normalize(toLight);
    float atten = Attenuate(dot(toLight, toLight) * _LightPos.w);
#if defined(SPOT)
    vec4 lp = _LightMatrix0 * vec4(world, 1.0);
    atten *= lp.w < 0.0 ? texture(_LightTexture0, lp.xy / lp.w).w : 0.0;
#endif
#if defined(DEPTH_SHADOWS)
    vec4 sc = _World2Shadow * vec4(world, 1.0);
    float stored = texture(_ShadowMapTexture, sc.xy / sc.w).r;
    atten *= sc.z / sc.w <= stored + 0.005 ? 1.0 : _LightShadowData.x;
#endif
#endif
    vec3 light = _LightColor.rgb * max(0.0, dot(n, l)) * atten;
    _glesFragData = vec4(exp2(-light), 1.0);
}
#endif
"
                }
                SubProgram "gles3 " { Keywords { "DIRECTIONAL" "SHADOWS_OFF" }
"!!GLES3
#version 300 es
#define DIRECTIONAL 1
#ifdef VERTEX
in vec4 _glesVertex;
in vec3 _glesNormal;
uniform mat4 glstate_matrix_mvp;
uniform mat4 glstate_matrix_modelview0;
uniform float _LightAsQuad;
out highp vec4 xlv_SCREEN;
out highp vec3 xlv_RAY;
void main() {
    vec4 clip = glstate_matrix_mvp * _glesVertex;
    gl_Position = clip;
    xlv_SCREEN = clip;
    vec3 ray = (glstate_matrix_modelview0 * _glesVertex).xyz * vec3(1.0, 1.0, -1.0);
    xlv_RAY = mix(ray, _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
precision highp float;
out mediump vec4 _glesFragData;
uniform highp sampler2D _CameraDepthTexture;
uniform sampler2D _CameraNormalsTexture;
uniform sampler2D _LightTexture0;
uniform highp sampler2D _ShadowMapTexture;
uniform vec4 _LightPos;
uniform vec4 _LightDir;
uniform vec4 _LightColor;
uniform vec4 _ProjectionParams;
uniform vec4 _ZBufferParams;
uniform vec4 _LightShadowData;
uniform mat4 _CameraToWorld;
uniform mat4 _LightMatrix0;
uniform mat4 _World2Shadow;
in highp vec4 xlv_SCREEN;
in highp vec3 xlv_RAY;
float Attenuate(float x) {
    float a = 1.0 / (1.0 + 25.0 * x);
    if (x < 0.64000005) return a;
    if (x > 1.0) return 0.0;
    return a * ((x - 0.64000005) / -0.35999998 + 1.0);
}
void main() {
    vec2 uv = xlv_SCREEN.xy / xlv_SCREEN.w * 0.5 + 0.5;
    float d = texture(_CameraDepthTexture, uv).r;
    float depth01 = 1.0 / (_ZBufferParams.x * d + _ZBufferParams.y);
    vec3 ray = xlv_RAY * (_ProjectionParams.z / xlv_RAY.z);
    vec3 world = (_CameraToWorld * vec4(ray * depth01, 1.0)).xyz;
    vec3 n = normalize(texture(_CameraNormalsTexture, uv).rgb * 2.0 - 1.0);
#if defined(DIRECTIONAL)
    vec3 l = -_LightDir.xyz;
    float atten = 1.0;
#if defined(COOKIE)
    atten *= texture(_LightTexture0, (_LightMatrix0 * vec4(world, 1.0)).xy).w;
#endif
#if defined(SCREEN_SHADOWS)
    atten *= texture(_ShadowMapTexture, uv).r;
#endif
#else
    vec3 toLight = _LightPos.xyz - world;
    vec3 l = normalize(toLight);
    float atten = Attenuate(dot(toLight, toLight) * _LightPos.w);
#if defined(SPOT)
    vec4 lp = _LightMatrix0 * vec4(world, 1.0);
    atten *= lp.w < 0.0 ? texture(_LightTexture0, lp.xy / lp.w).w : 0.0;
#endif
#if defined(DEPTH_SHADOWS)
    vec4 sc = _World2Shadow * vec4(world, 1.0);
    float stored = texture(_ShadowMapTexture, sc.xy / sc.w).r;
    atten *= sc.z / sc.w <= stored + 0.005 ? 1.0 : _LightShadowData.x;
#endif
#endif
    vec3 light = _LightColor.rgb * max(0.0, dot(n, l)) * atten;
    _glesFragData = vec4(exp2(-light), 1.0);
}
#endif
"
                }
                SubProgram "gles3 " { Keywords { "DIRECTIONAL" "SHADOWS_SCREEN" }
"!!GLES3
#version 300 es
#define DIRECTIONAL 1
#define SCREEN_SHADOWS 1
#ifdef VERTEX
in vec4 _glesVertex;
in vec3 _glesNormal;
uniform mat4 glstate_matrix_mvp;
uniform mat4 glstate_matrix_modelview0;
uniform float _LightAsQuad;
out highp vec4 xlv_SCREEN;
out highp vec3 xlv_RAY;
void main() {
    vec4 clip = glstate_matrix_mvp * _glesVertex;
    gl_Position = clip;
    xlv_SCREEN = clip;
    vec3 ray = (glstate_matrix_modelview0 * _glesVertex).xyz * vec3(1.0, 1.0, -1.0);
    xlv_RAY = mix(ray, _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
precision highp float;
out mediump vec4 _glesFragData;
uniform highp sampler2D _CameraDepthTexture;
uniform sampler2D _CameraNormalsTexture;
uniform sampler2D _LightTexture0;
uniform highp sampler2D _ShadowMapTexture;
uniform vec4 _LightPos;
uniform vec4 _LightDir;
uniform vec4 _LightColor;
uniform vec4 _ProjectionParams;
uniform vec4 _ZBufferParams;
uniform vec4 _LightShadowData;
uniform mat4 _CameraToWorld;
uniform mat4 _LightMatrix0;
uniform mat4 _World2Shadow;
in highp vec4 xlv_SCREEN;
in highp vec3 xlv_RAY;
float Attenuate(float x) {
    float a = 1.0 / (1.0 + 25.0 * x);
    if (x < 0.64000005) return a;
    if (x > 1.0) return 0.0;
    return a * ((x - 0.64000005) / -0.35999998 + 1.0);
}
void main() {
    vec2 uv = xlv_SCREEN.xy / xlv_SCREEN.w * 0.5 + 0.5;
    float d = texture(_CameraDepthTexture, uv).r;
    float depth01 = 1.0 / (_ZBufferParams.x * d + _ZBufferParams.y);
    vec3 ray = xlv_RAY * (_ProjectionParams.z / xlv_RAY.z);
    vec3 world = (_CameraToWorld * vec4(ray * depth01, 1.0)).xyz;
    vec3 n = normalize(texture(_CameraNormalsTexture, uv).rgb * 2.0 - 1.0);
#if defined(DIRECTIONAL)
    vec3 l = -_LightDir.xyz;
    float atten = 1.0;
#if defined(COOKIE)
    atten *= texture(_LightTexture0, (_LightMatrix0 * vec4(world, 1.0)).xy).w;
#endif
#if defined(SCREEN_SHADOWS)
    atten *= texture(_ShadowMapTexture, uv).r;
#endif
#else
    vec3 toLight = _LightPos.xyz - world;
    vec3 l = normalize(toLight);
    float atten = Attenuate(dot(toLight, toLight) * _LightPos.w);
#if defined(SPOT)
    vec4 lp = _LightMatrix0 * vec4(world, 1.0);
    atten *= lp.w < 0.0 ? texture(_LightTexture0, lp.xy / lp.w).w : 0.0;
#endif
#if defined(DEPTH_SHADOWS)
    vec4 sc = _World2Shadow * vec4(world, 1.0);
    float stored = texture(_ShadowMapTexture, sc.xy / sc.w).r;
    atten *= sc.z / sc.w <= stored + 0.005 ? 1.0 : _LightShadowData.x;
#endif
#endif
    vec3 light = _LightColor.rgb * max(0.0, dot(n, l)) * atten;
    _glesFragData = vec4(exp2(-light), 1.0);
}
#endif
"
                }
                SubProgram "gles3 " { Keywords { "DIRECTIONAL_COOKIE" "SHADOWS_OFF" }
"!!GLES3
#version 300 es
#define DIRECTIONAL 1
#define COOKIE 1
#ifdef VERTEX
in vec4 _glesVertex;
in vec3 _glesNormal;
uniform mat4 glstate_matrix_mvp;
uniform mat4 glstate_matrix_modelview0;
uniform float _LightAsQuad;
out highp vec4 xlv_SCREEN;
out highp vec3 xlv_RAY;
void main() {
    vec4 clip = glstate_matrix_mvp * _glesVertex;
    gl_Position = clip;
    xlv_SCREEN = clip;
    vec3 ray = (glstate_matrix_modelview0 * _glesVertex).xyz * vec3(1.0, 1.0, -1.0);
    xlv_RAY = mix(ray, _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
precision highp float;
out mediump vec4 _glesFragData;
uniform highp sampler2D _CameraDepthTexture;
uniform sampler2D _CameraNormalsTexture;
uniform sampler2D _LightTexture0;
uniform highp sampler2D _ShadowMapTexture;
uniform vec4 _LightPos;
uniform vec4 _LightDir;
uniform vec4 _LightColor;
uniform vec4 _ProjectionParams;
uniform vec4 _ZBufferParams;
uniform vec4 _LightShadowData;
uniform mat4 _CameraToWorld;
uniform mat4 _LightMatrix0;
uniform mat4 _World2Shadow;
in highp vec4 xlv_SCREEN;
in highp vec3 xlv_RAY;
float Attenuate(float x) {
    float a = 1.0 / (1.0 + 25.0 * x);
    if (x < 0.64000005) return a;
    if (x > 1.0) return 0.0;
    return a * ((x - 0.64000005) / -0.35999998 + 1.0);
}
void main() {
    vec2 uv = xlv_SCREEN.xy / xlv_SCREEN.w * 0.5 + 0.5;
    float d = texture(_CameraDepthTexture, uv).r;
    float depth01 = 1.0 / (_ZBufferParams.x * d + _ZBufferParams.y);
    vec3 ray = xlv_RAY * (_ProjectionParams.z / xlv_RAY.z);
    vec3 world = (_CameraToWorld * vec4(ray * depth01, 1.0)).xyz;
    vec3 n = normalize(texture(_CameraNormalsTexture, uv).rgb * 2.0 - 1.0);
#if defined(DIRECTIONAL)
    vec3 l = -_LightDir.xyz;
    float atten = 1.0;
#if defined(COOKIE)
    atten *= texture(_LightTexture0, (_LightMatrix0 * vec4(world, 1.0)).xy).w;
#endif
#if defined(SCREEN_SHADOWS)
    atten *= texture(_ShadowMapTexture, uv).r;
#endif
#else
    vec3 toLight = _LightPos.xyz - world;
    vec3 l = normalize(toLight);
    float atten = Attenuate(dot(toLight, toLight) * _LightPos.w);
#if defined(SPOT)
    vec4 lp = _LightMatrix0 * vec4(world, 1.0);
    atten *= lp.w < 0.0 ? texture(_LightTexture0, lp.xy / lp.w).w : 0.0;
#endif
#if defined(DEPTH_SHADOWS)
    vec4 sc = _World2Shadow * vec4(world, 1.0);
    float stored = texture(_ShadowMapTexture, sc.xy / sc.w).r;
    atten *= sc.z / sc.w <= stored + 0.005 ? 1.0 : _LightShadowData.x;
#endif
#endif
    vec3 light = _LightColor.rgb * max(0.0, dot(n, l)) * atten;
    _glesFragData = vec4(exp2(-light), 1.0);
}
#endif
"
                }
                SubProgram "gles3 " { Keywords { "DIRECTIONAL_COOKIE" "SHADOWS_SCREEN" }
"!!GLES3
#version 300 es
#define DIRECTIONAL 1
#define COOKIE 1
#define SCREEN_SHADOWS 1
#ifdef VERTEX
in vec4 _glesVertex;
in vec3 _glesNormal;
uniform mat4 glstate_matrix_mvp;
uniform mat4 glstate_matrix_modelview0;
uniform float _LightAsQuad;
out highp vec4 xlv_SCREEN;
out highp vec3 xlv_RAY;
void main() {
    vec4 clip = glstate_matrix_mvp * _glesVertex;
    gl_Position = clip;
    xlv_SCREEN = clip;
    vec3 ray = (glstate_matrix_modelview0 * _glesVertex).xyz * vec3(1.0, 1.0, -1.0);
    xlv_RAY = mix(ray, _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
precision highp float;
out mediump vec4 _glesFragData;
uniform highp sampler2D _CameraDepthTexture;
uniform sampler2D _CameraNormalsTexture;
uniform sampler2D _LightTexture0;
uniform highp sampler2D _ShadowMapTexture;
uniform vec4 _LightPos;
uniform vec4 _LightDir;
uniform vec4 _LightColor;
uniform vec4 _ProjectionParams;
uniform vec4 _ZBufferParams;
uniform vec4 _LightShadowData;
uniform mat4 _CameraToWorld;
uniform mat4 _LightMatrix0;
uniform mat4 _World2Shadow;
in highp vec4 xlv_SCREEN;
in highp vec3 xlv_RAY;
float Attenuate(float x) {
    float a = 1.0 / (1.0 + 25.0 * x);
    if (x < 0.64000005) return a;
    if (x > 1.0) return 0.0;
    return a * ((x - 0.64000005) / -0.35999998 + 1.0);
}
void main() {
    vec2 uv = xlv_SCREEN.xy / xlv_SCREEN.w * 0.5 + 0.5;
    float d = texture(_CameraDepthTexture, uv).r;
    float depth01 = 1.0 / (_ZBufferParams.x * d + _ZBufferParams.y);
    vec3 ray = xlv_RAY * (_ProjectionParams.z / xlv_RAY.z);
    vec3 world = (_CameraToWorld * vec4(ray * depth01, 1.0)).xyz;
    vec3 n = normalize(texture(_CameraNormalsTexture, uv).rgb * 2.0 - 1.0);
#if defined(DIRECTIONAL)
    vec3 l = -_LightDir.xyz;
    float atten = 1.0;
#if defined(COOKIE)
    atten *= texture(_LightTexture0, (_LightMatrix0 * vec4(world, 1.0)).xy).w;
#endif
#if defined(SCREEN_SHADOWS)
    atten *= texture(_ShadowMapTexture, uv).r;
#endif
#else
    vec3 toLight = _LightPos.xyz - world;
    vec3 l = normalize(toLight);
    float atten = Attenuate(dot(toLight, toLight) * _LightPos.w);
#if defined(SPOT)
    vec4 lp = _LightMatrix0 * vec4(world, 1.0);
    atten *= lp.w < 0.0 ? texture(_LightTexture0, lp.xy / lp.w).w : 0.0;
#endif
#if defined(DEPTH_SHADOWS)
    vec4 sc = _World2Shadow * vec4(world, 1.0);
    float stored = texture(_ShadowMapTexture, sc.xy / sc.w).r;
    atten *= sc.z / sc.w <= stored + 0.005 ? 1.0 : _LightShadowData.x;
#endif
#endif
    vec3 light = _LightColor.rgb * max(0.0, dot(n, l)) * atten;
    _glesFragData = vec4(exp2(-light), 1.0);
}
#endif
"
                }
            }
        }
    }
    Fallback Off
}
