// One pass of the dialogs' background blur over "_MainTex": the horizontal material sets
// "_PixelSizeX" (one texel of the picture), the vertical one "_PixelSizeY"; the other stays 0.
Shader "Tarnwick/UI/Blur Background Pass" {
    Properties {
        _MainTex ("_MainTex", 2D) = "white" {}
        _PixelSizeX ("_PixelSizeX", Float) = 0
        _PixelSizeY ("_PixelSizeY", Float) = 0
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
#define SAMPLE texture2D
varying highp vec2 xlv_TEXCOORD0;
uniform sampler2D _MainTex;
uniform vec4 _MainTex_ST;
uniform vec4 _MainTex_TexelSize;
uniform float _PixelSizeX;
uniform float _PixelSizeY;
// A cell of a packed texture: st = (scale x, scale y, offset x, offset y).
highp vec2 Cell(highp vec4 st, highp vec2 local) { return local * st.xy + st.zw; }
// Taps stay half a texel inside the picture, so its edges repeat outwards instead of wrapping.
vec4 Tap(vec2 local) {
    vec2 edge = 0.5 * _MainTex_TexelSize.xy;
    return SAMPLE(_MainTex, clamp(Cell(_MainTex_ST, local), _MainTex_ST.zw + edge,
                                  _MainTex_ST.zw + _MainTex_ST.xy - edge));
}
// Five taps one texel apart along (_PixelSizeX, _PixelSizeY), binomial weights 1 4 6 4 1.
vec4 Blur() {
    vec2 l = xlv_TEXCOORD0;
    vec2 o = vec2(_PixelSizeX, _PixelSizeY);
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
#define SAMPLE texture
out mediump vec4 _glesFragData;
in highp vec2 xlv_TEXCOORD0;
uniform sampler2D _MainTex;
uniform vec4 _MainTex_ST;
uniform vec4 _MainTex_TexelSize;
uniform float _PixelSizeX;
uniform float _PixelSizeY;
// A cell of a packed texture: st = (scale x, scale y, offset x, offset y).
highp vec2 Cell(highp vec4 st, highp vec2 local) { return local * st.xy + st.zw; }
// Taps stay half a texel inside the picture, so its edges repeat outwards instead of wrapping.
vec4 Tap(vec2 local) {
    vec2 edge = 0.5 * _MainTex_TexelSize.xy;
    return SAMPLE(_MainTex, clamp(Cell(_MainTex_ST, local), _MainTex_ST.zw + edge,
                                  _MainTex_ST.zw + _MainTex_ST.xy - edge));
}
// Five taps one texel apart along (_PixelSizeX, _PixelSizeY), binomial weights 1 4 6 4 1.
vec4 Blur() {
    vec2 l = xlv_TEXCOORD0;
    vec2 o = vec2(_PixelSizeX, _PixelSizeY);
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
