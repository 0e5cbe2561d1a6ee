// The highlight band sweeping by itself: every _Duration seconds (shifted by _TimeShift) the
// band crosses the widget in _BlinkDuration seconds, then waits for the next round.
Shader "Pelt/UI/UI-Colored-HighlightAnimated" {
    Properties {
        _MainTex ("Base (RGB), Alpha (A)", 2D) = "white" {}
        _Multiplier ("Highlight strength", Float) = 1
        _TimeDelayX ("Sweep along x", Float) = 1
        _TimeDelayY ("Sweep along y", Float) = 1
        _TimeShift ("Sweep position (0..1)", Float) = 0
        _Color ("Highlight colour", Color) = (1, 1, 1, 1)
        _Duration ("Round length (s)", Float) = 1
        _BlinkDuration ("Sweep length (s)", Float) = 0.5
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
uniform highp float _Duration;
uniform highp float _BlinkDuration;
uniform highp vec4 _Time;
void main() {
    lowp vec4 base = texture2D(_MainTex, xlv_TEXCOORD0) * xlv_COLOR;
    highp float period = max(_Duration, 0.0001);
    highp float t = mod(_Time.y + _TimeShift, period);
    highp float shift = t / max(_BlinkDuration, 0.0001);
    highp float band = shift <= 1.0 ? Band(xlv_TEXCOORD0, shift) : 0.0;
    band *= _Multiplier * _Color.a;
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
