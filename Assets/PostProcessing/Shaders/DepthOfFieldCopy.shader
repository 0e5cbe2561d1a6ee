// The depth of field's first pass. Pass 0: the frame with its blur amount in alpha, from the
// eye depth of "_CameraDepthTexture" against "_DoFParams" (focus distance, 0, near plane -
// focus, far plane - focus): 0 at the focus, 1 at the near and far planes and beyond.
// Pass 1 (no depth texture): the frame with a blur amount of 0.
Shader "Kelmira/Post Effect/Depth Of Field Copy" {
    Properties {
        _MainTex ("_MainTex", 2D) = "white" {}
        _CameraDepthTexture ("_CameraDepthTexture", 2D) = "white" {}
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
uniform sampler2D _CameraDepthTexture;
uniform vec4 _CameraDepthTexture_ST;
uniform vec4 _DoFParams;
uniform vec4 _ZBufferParams;
varying highp vec2 xlv_TEXCOORD0;
// A cell of a packed texture: st = (scale x, scale y, offset x, offset y).
highp vec2 Cell(highp vec4 st, highp vec2 local) { return local * st.xy + st.zw; }
void main() {
    vec4 c = texture2D(_MainTex, Cell(_MainTex_ST, xlv_TEXCOORD0));
    float z = texture2D(_CameraDepthTexture, Cell(_CameraDepthTexture_ST, xlv_TEXCOORD0)).r;
    float eye = 1.0 / (_ZBufferParams.z * z + _ZBufferParams.w);
    float d = eye - _DoFParams.x;
    float amount = d < 0.0 ? clamp(d / min(_DoFParams.z, -0.0001), 0.0, 1.0)
                           : clamp(d / max(_DoFParams.w, 0.0001), 0.0, 1.0);
    gl_FragColor = vec4(c.rgb, amount);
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
uniform sampler2D _CameraDepthTexture;
uniform vec4 _CameraDepthTexture_ST;
uniform vec4 _DoFParams;
uniform vec4 _ZBufferParams;
in highp vec2 xlv_TEXCOORD0;
// A cell of a packed texture: st = (scale x, scale y, offset x, offset y).
highp vec2 Cell(highp vec4 st, highp vec2 local) { return local * st.xy + st.zw; }
void main() {
    vec4 c = texture(_MainTex, Cell(_MainTex_ST, xlv_TEXCOORD0));
    float z = texture(_CameraDepthTexture, Cell(_CameraDepthTexture_ST, xlv_TEXCOORD0)).r;
    float eye = 1.0 / (_ZBufferParams.z * z + _ZBufferParams.w);
    float d = eye - _DoFParams.x;
    float amount = d < 0.0 ? clamp(d / min(_DoFParams.z, -0.0001), 0.0, 1.0)
                           : clamp(d / max(_DoFParams.w, 0.0001), 0.0, 1.0);
    _glesFragData = vec4(c.rgb, amount);
}
#endif
"
                }
            }
        }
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
    gl_FragColor = vec4(texture2D(_MainTex, Cell(_MainTex_ST, xlv_TEXCOORD0)).rgb, 0.0);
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
    _glesFragData = vec4(texture(_MainTex, Cell(_MainTex_ST, xlv_TEXCOORD0)).rgb, 0.0);
}
#endif
"
                }
            }
        }
    }
    Fallback Off
}
