// The camera depth-normals texture: the view normal (stereographic, two channels) and the
// view depth (two channels) of opaque objects.
Shader "Hidden/Camera-DepthNormalTexture" {
    SubShader {
        Tags { "RenderType" = "Opaque" }
        Pass {
            Fog { Mode Off }
            Program "vp" {
                SubProgram "gles " {
                    "!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform mat4 glstate_matrix_mvp;
uniform mat4 glstate_matrix_modelview0;
uniform mat4 glstate_matrix_invtrans_modelview0;
uniform vec4 _ProjectionParams;
varying highp vec4 xlv_NORMALDEPTH;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_NORMALDEPTH.xyz = normalize((glstate_matrix_invtrans_modelview0 * vec4(_glesNormal, 0.0)).xyz);
    xlv_NORMALDEPTH.w = -(glstate_matrix_modelview0 * _glesVertex).z * _ProjectionParams.w;
}
#endif
#ifdef FRAGMENT
varying highp vec4 xlv_NORMALDEPTH;
void main() {
    highp vec3 n = normalize(xlv_NORMALDEPTH.xyz);
    highp vec2 enc = n.xy / (n.z + 1.0) / 1.7777 * 0.5 + 0.5;
    highp vec2 depth = fract(vec2(1.0, 255.0) * clamp(xlv_NORMALDEPTH.w, 0.0, 0.999999));
    depth.x -= depth.y / 255.0;
    gl_FragColor = vec4(enc, depth);
}
#endif
"
                }
            }
        }
    }
    Fallback Off
}
