// A widget whose picture is pushed about by a distortion texture: with DISTORTION_ON the
// picture is read at its place moved by (red, green - 0.5) of the distortion texture times
// _DistortionFactor; the distortion texture is projected (_TextureProjection), turned
// (_TextureRotation, degrees) and shifted (_TextureShift) over the widget. DISTORTION_OFF
// draws the plain widget.
Shader "Pelt/UI/UI-Colored-DistortionTexture" {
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
    gl_FragColor = texture2D(_MainTex, xlv_TEXCOORD0) * xlv_COLOR;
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
    highp vec2 p = _glesMultiTexCoord0.xy * _TextureProjection.xy;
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
    gl_FragColor = texture2D(_MainTex, xlv_TEXCOORD0 + push) * xlv_COLOR;
}
#endif
"
                }
            }
        }
    }
    Fallback Off
}
