// The capture material of rigid objects during the velocity render: the object's motion
// since the previous frame from "_PREV_MVP" (its "RenderType" picks the same program in the
// velocity field's replacement shader).
Shader "Kelmira/Post Effect/Motion Blur (Dummy)" {
    SubShader {
        Tags { "RenderType" = "MotionBlurCapture" }
        Pass {
            Cull Off
            Fog { Mode Off }
            Program "vp" {
                SubProgram "gles " {
                    Bind "vertex" Vertex
                    "!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _PREV_MVP;
varying highp vec4 xlv_NOW;
varying highp vec4 xlv_PREV;
void main() {
    xlv_NOW = glstate_matrix_mvp * _glesVertex;
    xlv_PREV = _PREV_MVP * _glesVertex;
    gl_Position = xlv_NOW;
}
#endif
#ifdef FRAGMENT
precision highp float;
varying highp vec4 xlv_NOW;
varying highp vec4 xlv_PREV;
void main() {
    vec2 motion = (xlv_NOW.xy / xlv_NOW.w - xlv_PREV.xy / xlv_PREV.w) * 0.5;
    gl_FragColor = vec4(motion + vec2(127.0 / 255.0, 0.5), 127.0 / 255.0, 0.5);
}
#endif
"
                }
                SubProgram "gles3 " {
                    Bind "vertex" Vertex
                    "!!GLES3
#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _PREV_MVP;
out highp vec4 xlv_NOW;
out highp vec4 xlv_PREV;
void main() {
    xlv_NOW = glstate_matrix_mvp * _glesVertex;
    xlv_PREV = _PREV_MVP * _glesVertex;
    gl_Position = xlv_NOW;
}
#endif
#ifdef FRAGMENT
precision highp float;
out mediump vec4 _glesFragData;
in highp vec4 xlv_NOW;
in highp vec4 xlv_PREV;
void main() {
    vec2 motion = (xlv_NOW.xy / xlv_NOW.w - xlv_PREV.xy / xlv_PREV.w) * 0.5;
    _glesFragData = vec4(motion + vec2(127.0 / 255.0, 0.5), 127.0 / 255.0, 0.5);
}
#endif
"
                }
            }
        }
    }
    Fallback Off
}
