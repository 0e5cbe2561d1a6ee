// A wipe through a mask: the vertex red carries the place across the widget (0 at the left edge,
// 255 at the right; the masked texture writes it), the mask's alpha, projected by
// _TextureProjection, roughens the edge. The widget shows where the place, moved by the mask,
// lies below _Factor1; _Factor2 softens the edge. The vertex colour's red is not a tint.
Shader "Pelt/UI/UI-MaskTransition" {
    Properties {
        _MainTex ("Base (RGB), Alpha (A)", 2D) = "white" {}
        _MaskTex ("Mask (A)", 2D) = "white" {}
        _Factor1 ("Wipe position", Float) = 0
        _Factor2 ("Edge softness", Float) = 0
        _TextureProjection ("Mask projection (x, y)", Vector) = (1, 1, 0, 0)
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
uniform sampler2D _MaskTex;
uniform highp float _Factor1;
uniform highp float _Factor2;
uniform highp vec4 _TextureProjection;
void main() {
    lowp vec4 base = texture2D(_MainTex, xlv_TEXCOORD0) * vec4(1.0, xlv_COLOR.gba);
    highp float place = xlv_COLOR.r;
    highp float mask = texture2D(_MaskTex, xlv_TEXCOORD0 * _TextureProjection.xy).a;
    highp float at = place * 0.5 + mask * 0.5;
    highp float soft = max(_Factor2, 0.004);
    highp float shown = clamp((_Factor1 - at) / soft + 0.5, 0.0, 1.0);
    gl_FragColor = vec4(base.rgb, base.a * shown);
}
#endif
"
                }
            }
        }
    }
    Fallback Off
}
