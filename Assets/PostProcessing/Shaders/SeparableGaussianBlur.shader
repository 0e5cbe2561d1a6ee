// One step of a separable Gaussian blur of "_MainTex" along "offsets" (horizontal or
// vertical); the bloom, blur and depth-of-field effects alternate the two directions.
Shader "Kelmira/Post Effect/Separable Gaussian Blur" {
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
uniform vec4 offsets;
varying highp vec2 xlv_TEXCOORD0;
// A cell of a packed texture: st = (scale x, scale y, offset x, offset y).
highp vec2 Cell(highp vec4 st, highp vec2 local) { return local * st.xy + st.zw; }
// Five taps along offsets (the step in the cell's own coordinates), binomial weights; taps
// stay half a texel inside the cell so that neighbouring cells never bleed in.
uniform vec4 _MainTex_TexelSize;
vec4 Tap(vec2 local) {
    vec2 edge = 0.5 * _MainTex_TexelSize.xy;
    return texture2D(_MainTex, clamp(Cell(_MainTex_ST, local), _MainTex_ST.zw + edge,
                                   _MainTex_ST.zw + _MainTex_ST.xy - edge));
}
vec4 Blur() {
    vec2 l = xlv_TEXCOORD0;
    vec2 o = offsets.xy;
    return Tap(l - 2.0 * o) * 0.0625 + Tap(l - o) * 0.25 + Tap(l) * 0.375 + Tap(l + o) * 0.25 +
           Tap(l + 2.0 * o) * 0.0625;
}
void main() {
    gl_FragColor = Blur();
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
uniform vec4 offsets;
in highp vec2 xlv_TEXCOORD0;
// A cell of a packed texture: st = (scale x, scale y, offset x, offset y).
highp vec2 Cell(highp vec4 st, highp vec2 local) { return local * st.xy + st.zw; }
// Five taps along offsets (the step in the cell's own coordinates), binomial weights; taps
// stay half a texel inside the cell so that neighbouring cells never bleed in.
uniform vec4 _MainTex_TexelSize;
vec4 Tap(vec2 local) {
    vec2 edge = 0.5 * _MainTex_TexelSize.xy;
    return texture(_MainTex, clamp(Cell(_MainTex_ST, local), _MainTex_ST.zw + edge,
                                   _MainTex_ST.zw + _MainTex_ST.xy - edge));
}
vec4 Blur() {
    vec2 l = xlv_TEXCOORD0;
    vec2 o = offsets.xy;
    return Tap(l - 2.0 * o) * 0.0625 + Tap(l - o) * 0.25 + Tap(l) * 0.375 + Tap(l + o) * 0.25 +
           Tap(l + 2.0 * o) * 0.0625;
}
void main() {
    _glesFragData = Blur();
}
#endif
"
                }
            }
        }
    }
    Fallback Off
}
