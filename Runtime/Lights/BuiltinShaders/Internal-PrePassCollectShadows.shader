// The engine's screen-space shadow collection: for every pixel of the camera, its position from
// the depth texture and the far-plane ray, compared with the directional light's shadow map.
Shader "Hidden/Internal-PrePassCollectShadows" {
    SubShader {
        Pass {
            ZWrite Off
            ZTest Always
            Cull Off
            Fog { Mode Off }
            Program "vp" {
                SubProgram "gles " {
"!!GLES
#ifdef VERTEX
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
varying highp vec2 xlv_TEXCOORD0;
varying highp vec3 xlv_RAY;
void main() {
    float d = texture2D(_CameraDepthTexture, xlv_TEXCOORD0).r;
    float depth01 = 1.0 / (_ZBufferParams.x * d + _ZBufferParams.y);
    vec3 world = (_CameraToWorld * vec4(xlv_RAY * depth01, 1.0)).xyz;
    vec4 sc = _World2Shadow * vec4(world, 1.0);
    float stored = texture2D(_ShadowMapTexture, sc.xy).r;
    float shadow = sc.z <= stored + 0.005 ? 1.0 : _LightShadowData.x;
    gl_FragColor = vec4(shadow);
}
#endif
"
                }
                SubProgram "gles3 " {
"!!GLES3
#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
in vec3 _glesNormal;
in vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
out highp vec2 xlv_TEXCOORD0;
out highp vec3 xlv_RAY;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
    xlv_RAY = _glesNormal;
}
#endif
#ifdef FRAGMENT
precision highp float;
out mediump vec4 _glesFragData;
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2D _ShadowMapTexture;
uniform vec4 _ZBufferParams;
uniform vec4 _LightShadowData;
uniform mat4 _CameraToWorld;
uniform mat4 _World2Shadow;
in highp vec2 xlv_TEXCOORD0;
in highp vec3 xlv_RAY;
void main() {
    float d = texture(_CameraDepthTexture, xlv_TEXCOORD0).r;
    float depth01 = 1.0 / (_ZBufferParams.x * d + _ZBufferParams.y);
    vec3 world = (_CameraToWorld * vec4(xlv_RAY * depth01, 1.0)).xyz;
    vec4 sc = _World2Shadow * vec4(world, 1.0);
    float stored = texture(_ShadowMapTexture, sc.xy).r;
    float shadow = sc.z <= stored + 0.005 ? 1.0 : _LightShadowData.x;
    _glesFragData = vec4(shadow);
}
#endif
"
                }
            }
        }
    }
    Fallback Off
}
