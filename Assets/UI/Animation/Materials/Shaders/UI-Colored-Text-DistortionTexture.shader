// A label pushed about by a distortion texture, as "Pelt/UI/UI-Colored-DistortionTexture" does
// pictures: the font texture gives the alpha, the vertex green carries the place across the text
// (0 at its left edge, 1 at its right; the textured label writes it), so the distortion texture
// lies over the whole text rather than over each glyph. The vertex colour's green is not a tint.
Shader "Pelt/UI/UI-Colored-Text-DistortionTexture" {
    Properties {
        _MainTex ("Base (RGB), Alpha (A)", 2D) = "white" {}
        _DistortionTex ("Distortion (RG)", 2D) = "gray" {}
        _DistortionFactor ("Distortion (x, y)", Vector) = (0, 0, 0, 0)
        _TextureShift ("Distortion shift (x, y)", Vector) = (0, 0, 0, 0)
        _TextureProjection ("Distortion projection (x, y)", Vector) = (1, 1, 0, 0)
        _TextureRotation ("Distortion rotation (degrees)", Float) = 0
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
                SubProgram "gles " { Keywords { "DISTORTION_OFF" }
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
void main() {
    gl_FragColor = vec4(xlv_COLOR.r, 1.0, xlv_COLOR.b, xlv_COLOR.a * texture2D(_MainTex, xlv_TEXCOORD0).a);
}
#endif
"
                }
                SubProgram "gles " { Keywords { "DISTORTION_ON" }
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
uniform highp vec4 _TextureShift;
uniform highp vec4 _TextureProjection;
uniform highp float _TextureRotation;
varying highp vec2 xlv_DISTORTION;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_COLOR = _glesColor;
    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
    // The distortion texture over the widget: projected, turned, then shifted.
    highp float a = radians(_TextureRotation);
    highp vec2 p = vec2(_glesColor.g, _glesMultiTexCoord0.y) * _TextureProjection.xy;
    xlv_DISTORTION = vec2(p.x * cos(a) - p.y * sin(a), p.x * sin(a) + p.y * cos(a)) + _TextureShift.xy;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
varying lowp vec4 xlv_COLOR;
varying mediump vec2 xlv_TEXCOORD0;
uniform sampler2D _DistortionTex;
uniform highp vec4 _DistortionFactor;
varying highp vec2 xlv_DISTORTION;
void main() {
    highp vec2 push = (texture2D(_DistortionTex, xlv_DISTORTION).rg - vec2(0.5)) * _DistortionFactor.xy;
    lowp float coverage = texture2D(_MainTex, xlv_TEXCOORD0 + push).a;
    gl_FragColor = vec4(xlv_COLOR.r, 1.0, xlv_COLOR.b, xlv_COLOR.a * coverage);
}
#endif
"
                }
            }
        }
    }
    Fallback Off
}
