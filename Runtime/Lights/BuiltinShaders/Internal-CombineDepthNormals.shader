// The engine's depth-normals combination for the light pre-pass: the view-space normal of the
// normals buffer (stereographically packed in red and green) and the linear depth (two bytes in
// blue and alpha), as the depth-normals texture of the forward path stores them.
Shader "Hidden/Internal-CombineDepthNormals" {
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
uniform highp sampler2D _CameraDepthTexture;
uniform sampler2D _CameraNormalsTexture;
uniform vec4 _ZBufferParams;
uniform mat4 _WorldToCamera;
uniform mat4 _CameraToWorld;
varying highp vec2 xlv_TEXCOORD0;
vec2 EncodeFloatRG(float v) {
    vec2 enc = vec2(1.0, 255.0) * v;
    enc = fract(enc);
    enc.x -= enc.y * (1.0 / 255.0);
    return enc;
}
void main() {
    float d = texture2D(_CameraDepthTexture, xlv_TEXCOORD0).r;
    float depth01 = 1.0 / (_ZBufferParams.x * d + _ZBufferParams.y);
    vec3 n = texture2D(_CameraNormalsTexture, xlv_TEXCOORD0).rgb * 2.0 - 1.0;
    n = (_WorldToCamera * vec4(n, 0.0)).xyz;
    n.z = -n.z;
    vec2 packed = n.xy / (n.z + 1.0) * (1.0 / 1.7777) * 0.5 + 0.5;
    gl_FragColor = depth01 < 1.0 ? vec4(packed, EncodeFloatRG(depth01)) : vec4(0.5, 0.5, 1.0, 1.0);
}
#endif
"
                }
                SubProgram "gles3 " {
"!!GLES3
#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
in vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
out highp vec2 xlv_TEXCOORD0;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
precision highp float;
out mediump vec4 _glesFragData;
uniform highp sampler2D _CameraDepthTexture;
uniform sampler2D _CameraNormalsTexture;
uniform vec4 _ZBufferParams;
uniform mat4 _WorldToCamera;
uniform mat4 _CameraToWorld;
in highp vec2 xlv_TEXCOORD0;
vec2 EncodeFloatRG(float v) {
    vec2 enc = vec2(1.0, 255.0) * v;
    enc = fract(enc);
    enc.x -= enc.y * (1.0 / 255.0);
    return enc;
}
void main() {
    float d = texture(_CameraDepthTexture, xlv_TEXCOORD0).r;
    float depth01 = 1.0 / (_ZBufferParams.x * d + _ZBufferParams.y);
    vec3 n = texture(_CameraNormalsTexture, xlv_TEXCOORD0).rgb * 2.0 - 1.0;
    n = (_WorldToCamera * vec4(n, 0.0)).xyz;
    n.z = -n.z;
    vec2 packed = n.xy / (n.z + 1.0) * (1.0 / 1.7777) * 0.5 + 0.5;
    _glesFragData = depth01 < 1.0 ? vec4(packed, EncodeFloatRG(depth01)) : vec4(0.5, 0.5, 1.0, 1.0);
}
#endif
"
                }
            }
        }
    }
    Fallback Off
}
