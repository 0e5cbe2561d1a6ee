// The bloom's bright pass: what lies above "_BloomBlackThreshold", scaled by "_BloomScale",
// its saturation set by "_BloomSaturation" (rgb: the luminance weights; w: 0 grey, 1 as is).
Shader "Kelmira/Post Effect/Brightness" {
    Properties {
        _MainTex ("_MainTex", 2D) = "white" {}
    }
    SubShader {
        Pass {
            ZTest Always Cull Off ZWrite Off
            Fog { Mode Off }
            Program "vp" {
                SubProgram "gles " {
                    Bind "vertex" Vertex
                    Bind "texcoord" TexCoord0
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
uniform sampler2D _MainTex;
uniform vec4 _MainTex_ST;
uniform vec4 _BloomSaturation;
uniform float _BloomBlackThreshold;
uniform float _BloomScale;
varying highp vec2 xlv_TEXCOORD0;
// A cell of a packed texture: st = (scale x, scale y, offset x, offset y).
highp vec2 Cell(highp vec4 st, highp vec2 local) { return local * st.xy + st.zw; }
void main() {
    vec4 c = texture2D(_MainTex, Cell(_MainTex_ST, xlv_TEXCOORD0));
    vec3 bright = max(c.rgb - vec3(_BloomBlackThreshold), vec3(0.0)) * _BloomScale;
    float luminance = dot(bright, _BloomSaturation.rgb);
    gl_FragColor = vec4(mix(vec3(luminance), bright, _BloomSaturation.w), c.a);
}
#endif
"
                }
                SubProgram "gles3 " {
                    Bind "vertex" Vertex
                    Bind "texcoord" TexCoord0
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
uniform sampler2D _MainTex;
uniform vec4 _MainTex_ST;
uniform vec4 _BloomSaturation;
uniform float _BloomBlackThreshold;
uniform float _BloomScale;
in highp vec2 xlv_TEXCOORD0;
// A cell of a packed texture: st = (scale x, scale y, offset x, offset y).
highp vec2 Cell(highp vec4 st, highp vec2 local) { return local * st.xy + st.zw; }
void main() {
    vec4 c = texture(_MainTex, Cell(_MainTex_ST, xlv_TEXCOORD0));
    vec3 bright = max(c.rgb - vec3(_BloomBlackThreshold), vec3(0.0)) * _BloomScale;
    float luminance = dot(bright, _BloomSaturation.rgb);
    _glesFragData = vec4(mix(vec3(luminance), bright, _BloomSaturation.w), c.a);
}
#endif
"
                }
            }
        }
    }
    Fallback Off
}
