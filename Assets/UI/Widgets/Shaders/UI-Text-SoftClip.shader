// The labels' shader inside a panel with a soft clip region: the text shader's colour, its
// alpha ramping from 1 at the softness inside the edge to 0 at the edge (_ClipRange0 maps panel
// space to -1..1 across the region, _ClipArgs0 turns the distance to the edge into softnesses).
Shader "Unlit/Text (SoftClip)" {
    Properties {
        _MainTex ("Alpha (A)", 2D) = "white" {}
        _ClipRange0 ("Clip region (offset, scale)", Vector) = (0, 0, 1, 1)
        _ClipArgs0 ("Clip softness (edge to softness)", Vector) = (1000, 1000, 0, 0)
    }
    SubShader {
        Tags { "Queue" = "Transparent" "IgnoreProjector" = "True" "RenderType" = "Transparent" }
        Pass {
            Cull Off
            Lighting Off
            ZWrite Off
            Fog { Mode Off }
            Offset -1, -1
            Blend SrcAlpha OneMinusSrcAlpha
            Program "vp" {
                SubProgram "gles " {
                    Bind "vertex" Vertex
                    Bind "color" Color
                    Bind "texcoord" TexCoord0
                    "!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesColor;
attribute vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
varying lowp vec4 xlv_COLOR;
varying mediump vec2 xlv_TEXCOORD0;
uniform highp vec4 _ClipRange0;
varying highp vec2 xlv_CLIP;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_COLOR = _glesColor;
    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
    xlv_CLIP = _glesVertex.xy * _ClipRange0.zw + _ClipRange0.xy;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
varying lowp vec4 xlv_COLOR;
varying mediump vec2 xlv_TEXCOORD0;
uniform highp vec4 _ClipArgs0;
varying highp vec2 xlv_CLIP;
void main() {
    highp vec2 factor = (vec2(1.0) - abs(xlv_CLIP)) * _ClipArgs0.xy;
    gl_FragColor = vec4(xlv_COLOR.rgb, xlv_COLOR.a * texture2D(_MainTex, xlv_TEXCOORD0).a);
    gl_FragColor.a *= clamp(min(factor.x, factor.y), 0.0, 1.0);
}
#endif
"
                }
                SubProgram "gles3 " {
                    Bind "vertex" Vertex
                    Bind "color" Color
                    Bind "texcoord" TexCoord0
                    "!!GLES3
#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
in vec4 _glesColor;
in vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
out lowp vec4 xlv_COLOR;
out mediump vec2 xlv_TEXCOORD0;
uniform highp vec4 _ClipRange0;
out highp vec2 xlv_CLIP;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_COLOR = _glesColor;
    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
    xlv_CLIP = _glesVertex.xy * _ClipRange0.zw + _ClipRange0.xy;
}
#endif
#ifdef FRAGMENT
precision mediump float;
out mediump vec4 _glesFragData;
uniform sampler2D _MainTex;
in lowp vec4 xlv_COLOR;
in mediump vec2 xlv_TEXCOORD0;
uniform highp vec4 _ClipArgs0;
in highp vec2 xlv_CLIP;
void main() {
    highp vec2 factor = (vec2(1.0) - abs(xlv_CLIP)) * _ClipArgs0.xy;
    _glesFragData = vec4(xlv_COLOR.rgb, xlv_COLOR.a * texture(_MainTex, xlv_TEXCOORD0).a);
    _glesFragData.a *= clamp(min(factor.x, factor.y), 0.0, 1.0);
}
#endif
"
                }
            }
        }
    }
    Fallback Off
}
