#pragma once
// The lit test shader of the lights' pictures and benchmarks: every light mode's pass for the
// OpenGL ES 2.0 and 3.0 programs, lit by the formula the picture tests compute in doubles
// (ambient x 2 plus N.L times the 1 / (1 + 25 d) attenuation with its end fade).

#include <string>

namespace lights_test {

inline std::string Program(bool es3, const std::string& vertexBody,
                           const std::string& fragmentBody) {
    const std::string in = es3 ? "in" : "attribute";
    const std::string vout = es3 ? "out" : "varying";
    const std::string fin = es3 ? "in" : "varying";
    std::string text = es3 ? "\"!!GLES3\n#version 300 es\n" : "\"!!GLES\n";
    text += "#ifdef VERTEX\n" + in + " vec4 _glesVertex;\n" + in + " vec3 _glesNormal;\n" + vout +
            " highp vec3 vNormal;\n" + vout + " highp vec3 vWorld;\n" + vout +
            " lowp vec4 vColor;\n" + vertexBody +
            "\n#endif\n#ifdef FRAGMENT\nprecision highp float;\n" + fin + " highp vec3 vNormal;\n" +
            fin + " highp vec3 vWorld;\n" + fin + " lowp vec4 vColor;\n" +
            (es3 ? "out mediump vec4 _glesFragData;\n" : "") + fragmentBody + "\n#endif\n\"";
    if (es3) {
        std::string::size_type at;
        while ((at = text.find("gl_FragColor")) != std::string::npos)
            text.replace(at, 12, "_glesFragData");
        while ((at = text.find("texture2D(")) != std::string::npos)
            text.replace(at, 10, "texture(");
    }
    return text;
}

inline const char* const kWorldVertex = R"(uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    vWorld = (_Object2World * _glesVertex).xyz;
    vNormal = (_Object2World * vec4(_glesNormal, 0.0)).xyz;
    vColor = vec4(0.0);
})";

inline const char* const kPixelLight = R"(uniform vec4 _LightColor0;
uniform vec4 _WorldSpaceLightPos0;
uniform vec4 glstate_lightmodel_ambient;
uniform vec4 _Color;
uniform mat4 _LightMatrix0;
float Attenuate(float x) {
    float a = 1.0 / (1.0 + 25.0 * x);
    if (x < 0.64000005) return a;
    if (x > 1.0) return 0.0;
    return a * ((x - 0.64000005) / -0.35999998 + 1.0);
}
vec3 Lit() {
    vec3 n = normalize(vNormal);
    vec3 l = _WorldSpaceLightPos0.xyz;
    float at = 1.0;
    if (_WorldSpaceLightPos0.w != 0.0) {
        l = normalize(_WorldSpaceLightPos0.xyz - vWorld);
        vec3 lp = (_LightMatrix0 * vec4(vWorld, 1.0)).xyz;
        at = Attenuate(dot(lp, lp));
    }
    return _Color.rgb * _LightColor0.rgb * max(0.0, dot(n, l)) * at;
})";

inline const char* const kVertexLitVertex = R"(uniform mat4 glstate_matrix_mvp;
uniform mat4 glstate_matrix_modelview0;
uniform vec4 glstate_lightmodel_ambient;
uniform vec4 _Color;
uniform vec4 ondra_LightPosition0;
uniform vec4 ondra_LightColor0;
uniform vec4 ondra_LightAtten0;
uniform vec4 ondra_LightPosition1;
uniform vec4 ondra_LightColor1;
uniform vec4 ondra_LightAtten1;
vec3 One(vec3 p, vec3 n, vec4 pos, vec4 color, vec4 atten) {
    vec3 l = pos.xyz - p * pos.w;
    float d2 = dot(l, l);
    float at = 1.0 / (1.0 + d2 * atten.z);
    return color.rgb * max(0.0, dot(n, normalize(l))) * at;
}
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    vec3 p = (glstate_matrix_modelview0 * _glesVertex).xyz;
    vec3 n = normalize(mat3(glstate_matrix_modelview0) * _glesNormal);
    vec3 c = glstate_lightmodel_ambient.rgb * 2.0;
    c += One(p, n, ondra_LightPosition0, ondra_LightColor0, ondra_LightAtten0);
    c += One(p, n, ondra_LightPosition1, ondra_LightColor1, ondra_LightAtten1);
    vColor = vec4(_Color.rgb * c, 1.0);
    vWorld = vec3(0.0);
    vNormal = vec3(0.0);
})";

inline const char* const kShadowSample = R"(uniform sampler2D _ShadowMapTexture;
uniform mat4 _World2Shadow;
uniform vec4 _LightShadowData;
float Shadow() {
    vec4 sc = _World2Shadow * vec4(vWorld, 1.0);
    float d = texture2D(_ShadowMapTexture, sc.xy).r;
    return sc.z <= d + 0.005 ? 1.0 : _LightShadowData.x;
})";

// The lit shader; with `shadowed`, its base pass reads the main light's shadow map and a
// shadow-caster pass writes depth. With `screenShadows` as well, a shadow-collector pass writes
// the shadow term into the screen-space texture, and the base pass reads that texture at its
// pixel instead of the map.
inline std::string LitShader(bool shadowed = false, bool screenShadows = false) {
    std::string text = std::string("Shader \"Test/Lit") + (shadowed ? "Shadowed" : "") +
                       (screenShadows ? "Screen" : "") +
                       "\" {\nProperties { _Color (\"c\", Color) = (1, 1, 1, 1) }\n"
                       "SubShader {\n";
    // `hdrFragment`: a second variant for the keyword "HDR_LIGHT_PREPASS_ON".
    auto pass = [&](const char* tags, const char* state, const std::string& fragment,
                    const std::string& vertex, const std::string& hdrFragment = {}) {
        text += std::string("Pass { Tags { \"LightMode\" = \"") + tags + "\" } " + state +
                " Cull Off Program \"vp\" {\n";
        for (bool es3 : {false, true}) {
            text += std::string("SubProgram \"") + (es3 ? "gles3 " : "gles ") + "\" {\n" +
                    Program(es3, vertex, fragment) + "\n}\n";
            if (!hdrFragment.empty())
                text += std::string("SubProgram \"") + (es3 ? "gles3 " : "gles ") +
                        "\" { Keywords { \"HDR_LIGHT_PREPASS_ON\" }\n" +
                        Program(es3, vertex, hdrFragment) + "\n}\n";
        }
        text += "}\n}\n";
    };
    if (shadowed && screenShadows) {
        pass("ForwardBase", "", std::string(kPixelLight) + R"(uniform sampler2D _ShadowMapTexture;
uniform vec4 _ScreenParams;
void main() {
    float shadow = texture2D(_ShadowMapTexture, gl_FragCoord.xy / _ScreenParams.xy).r;
    gl_FragColor = vec4(_Color.rgb * glstate_lightmodel_ambient.rgb * 2.0 + Lit() * shadow, 1.0);
})",
             kWorldVertex);
        pass("ShadowCollector", "", std::string(kShadowSample) + R"(
void main() { gl_FragColor = vec4(Shadow()); })",
             kWorldVertex);
    } else if (shadowed)
        pass("ForwardBase", "", std::string(kPixelLight) + kShadowSample + R"(
void main() {
    gl_FragColor = vec4(_Color.rgb * glstate_lightmodel_ambient.rgb * 2.0 + Lit() * Shadow(), 1.0);
})",
             kWorldVertex);
    else
        pass("ForwardBase", "", std::string(kPixelLight) + R"(
void main() {
    gl_FragColor = vec4(_Color.rgb * glstate_lightmodel_ambient.rgb * 2.0 + Lit(), 1.0);
})",
             kWorldVertex);
    // Depth maps keep only the depth; a point light's cube map keeps the distance to the
    // light over its range, packed into four bytes.
    if (shadowed)
        pass("ShadowCaster", "", R"(uniform vec4 _LightPositionRange;
void main() {
    float v = min(length(vWorld - _LightPositionRange.xyz) * _LightPositionRange.w, 0.999);
    vec4 bytes = fract(vec4(1.0, 255.0, 65025.0, 16581375.0) * v);
    gl_FragColor = bytes - bytes.yzww * vec4(1.0 / 255.0, 1.0 / 255.0, 1.0 / 255.0, 0.0);
})",
             kWorldVertex);
    pass("ForwardAdd", "Blend One One ZWrite Off", std::string(kPixelLight) + R"(
void main() {
    gl_FragColor = vec4(Lit(), 1.0);
})",
         kWorldVertex);
    pass("Vertex", "", "void main() { gl_FragColor = vColor; }", kVertexLitVertex);
    // The light pre-pass: world normals into the normals buffer, then the albedo times the
    // ambient (band 0 of the spherical harmonics) and half the light buffer's -log2.
    pass("PrePassBase", "",
         "void main() { gl_FragColor = vec4(normalize(vNormal) * 0.5 + 0.5, 0.0); }", kWorldVertex);
    pass("PrePassFinal", "", R"(uniform sampler2D _LightBuffer;
uniform vec4 _ScreenParams;
uniform vec4 _Color;
uniform vec4 ondra_SHAr;
uniform vec4 ondra_SHAg;
uniform vec4 ondra_SHAb;
void main() {
    vec3 light = -log2(max(texture2D(_LightBuffer, gl_FragCoord.xy / _ScreenParams.xy).rgb, vec3(1.0 / 4096.0)));
    vec3 ambient = vec3(ondra_SHAr.w, ondra_SHAg.w, ondra_SHAb.w);
    gl_FragColor = vec4(_Color.rgb * (ambient + light * 0.5), 1.0);
})",
         kWorldVertex, R"(uniform sampler2D _LightBuffer;
uniform vec4 _ScreenParams;
uniform vec4 _Color;
uniform vec4 ondra_SHAr;
uniform vec4 ondra_SHAg;
uniform vec4 ondra_SHAb;
void main() {
    vec3 light = texture2D(_LightBuffer, gl_FragCoord.xy / _ScreenParams.xy).rgb;
    vec3 ambient = vec3(ondra_SHAr.w, ondra_SHAg.w, ondra_SHAb.w);
    gl_FragColor = vec4(_Color.rgb * (ambient + light * 0.5), 1.0);
})");
    text += "}\n}\n";
    return text;
}

} // namespace lights_test
