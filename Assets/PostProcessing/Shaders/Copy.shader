// Copies "_MainTex" (a cell of a packed texture or a whole one) into the destination: the
// blur effect's downsampling passes.
Shader "Kelmira/Post Effect/Copy" {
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
varying highp vec2 xlv_TEXCOORD0;
// A cell of a packed texture: st = (scale x, scale y, offset x, offset y).
highp vec2 Cell(highp vec4 st, highp vec2 local) { return local * st.xy + st.zw; }
void main() {
    gl_FragColor = texture2D(_MainTex, Cell(_MainTex_ST, xlv_TEXCOORD0));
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
in highp vec2 xlv_TEXCOORD0;
// A cell of a packed texture: st = (scale x, scale y, offset x, offset y).
highp vec2 Cell(highp vec4 st, highp vec2 local) { return local * st.xy + st.zw; }
void main() {
    _glesFragData = texture(_MainTex, Cell(_MainTex_ST, xlv_TEXCOORD0));
}
#endif
"
                }
            }
        }
    }
    Fallback Off
}
