// A widget with a highlight band swept across it: the plain widget colour plus _Color, times
// _Multiplier, where the band is. The band runs along (_TimeDelayX, _TimeDelayY) in picture
// space; _TimeShift 0 puts it before the widget, 1 past it.
Shader "Pelt/UI/UI-Colored-Highlight" {
    Properties {
        _MainTex ("Base (RGB), Alpha (A)", 2D) = "white" {}
        _Multiplier ("Highlight strength", Float) = 1
        _TimeDelayX ("Sweep along x", Float) = 1
        _TimeDelayY ("Sweep along y", Float) = 1
        _TimeShift ("Sweep position (0..1)", Float) = 0
        _Color ("Highlight colour", Color) = (1, 1, 1, 1)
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
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_COLOR = _glesColor;
    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
varying lowp vec4 xlv_COLOR;
varying mediump vec2 xlv_TEXCOORD0;
uniform highp float _Multiplier;
uniform highp float _TimeDelayX;
uniform highp float _TimeDelayY;
uniform highp float _TimeShift;
uniform lowp vec4 _Color;
// Where the band stands over this point: 0 ahead of the sweep, 1 at its centre.
highp float Band(highp vec2 uv, highp float shift) {
    highp float span = max(abs(_TimeDelayX) + abs(_TimeDelayY), 0.0001);
    highp float along = (uv.x * _TimeDelayX + uv.y * _TimeDelayY) / span;
    // The band travels from before the widget (shift 0) to past it (shift 1).
    highp float centre = mix(-0.25, 1.25, shift);
    return clamp(1.0 - abs(along - centre) * 4.0, 0.0, 1.0);
}
void main() {
    lowp vec4 base = texture2D(_MainTex, xlv_TEXCOORD0) * xlv_COLOR;
    highp float band = Band(xlv_TEXCOORD0, _TimeShift) * _Multiplier * _Color.a;
    gl_FragColor = vec4(base.rgb + _Color.rgb * band, base.a);
}
#endif
"
                }
            }
        }
    }
    Fallback Off
}
