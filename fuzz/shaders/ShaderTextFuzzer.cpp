// Shader texts from downloaded bundles: scanned, parsed and built into run-time shaders on
// the headless device. Any input ends in a tree or a recorded error, never a fault.
#include "Shaders/Glazework/Parser.h"
#include "Shaders/Glazework/RuntimeShader.h"
#include "Shaders/Glazework/ShaderBuild.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

namespace {

// Texts covering every construct of the grammar.
const char* const kSeeds[] = {
    "Shader \"A\" { Properties { [HideInInspector] _C (\"c\", Color) = (1, 0.5, 0, 1) "
    "_F (\"f\", Float) = 0.5 _V (\"v\", Vector) = (1, 2, 3) _R (\"r\", Range (0, 1)) = 0.5 "
    "_T (\"t\", 2D) = \"white\" { TexGen EyeLinear Matrix [_M] LightmapMode } } "
    "SubShader { Tags { Queue = Transparent+1 } LOD 200 Pass { Name \"base\" "
    "Blend SrcAlpha OneMinusSrcAlpha, One Zero BlendOp Add ZWrite Off ZTest LEqual Cull Off "
    "ColorMask RGB AlphaTest Greater [_F] Offset -1, -1 Color [_C] Lighting On "
    "SeparateSpecular On ColorMaterial Emission Material { Diffuse (1, 1, 1, 1) Shininess 0.5 } "
    "Fog { Mode Exp2 Density 0.1 Range 0, 1 Color (0, 0, 0, 0) } "
    "Stencil { Ref 1 Comp Always Pass Replace ReadMask 255 WriteMask 255 FailBack Keep } "
    "BindChannels { Bind \"vertex\", vertex Bind \"texcoord\", texcoord0 } "
    "SetTexture [_T] { Combine Texture * Primary Double, Texture ConstantColor (1, 1, 1, 1) } "
    "SetTexture [_T] { Combine Previous Lerp (Texture) Constant } } "
    "GrabPass { \"_Grab\" Name \"g\" Tags { A = B } } UsePass \"A/BASE\" } "
    "Fallback \"B\", 1 Dependency \"D\" = \"E\" CustomEditor \"X\" }",
    "Shader \"P\" { Category { ZWrite Off SubShader { Pass { Program \"vp\" { "
    "SubProgram \"gles \" { Keywords { \"SPOT\" \"POINT\" } Bind \"vertex\" Vertex "
    "Vector 0 [_Color] Matrix 1 [_M] 3 ScalarInt 2 [_I] ConstBuffer \"CB\" 32 BindCB \"CB\" 0 "
    "SetBuffer 0 [_B] SetTexture 0 [_MainTex] 2D 1 \"!!GLES\" } SubProgram { \"x\" } } "
    "Program \"fp\" { } GpuProgramID 3 } } } Fallback Off }",
    "\xEF\xBB\xBF Shader \"C\" { SubShader { Pass { } } /* nested /* comment */ */ }\n#LINE 7\n",
    "Shader \"D\" { SubShader { Pass { Program \"vp\" { } Program \"vp\" { } Program \"zz\" { } "
    "} } }\n#warning careful\n",
};

// Writes one file per text, seed0 to seed3. The directory must already exist, because ofstream
// creates files but not directories.
void WriteSeeds(const char* directory) {
    int index = 0;
    for (const char* seed : kSeeds) {
        // Binary mode keeps the newlines and the leading byte-order mark of the third text exactly
        // as written.
        std::ofstream out(std::string(directory) + "/seed" + std::to_string(index++),
                          std::ios::binary);
        out << seed;
    }
}

} // namespace

// With TARNWICK_FUZZ_WRITE_SEEDS=<directory> the target writes its seed corpus there and exits.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // With the variable unset, getenv gives null and fuzzing goes ahead as usual.
    if (const char* directory = std::getenv("TARNWICK_FUZZ_WRITE_SEEDS")) {
        WriteSeeds(directory);
        // Ends the process before libFuzzer runs an input, so writing seeds never turns into a
        // fuzzing run.
        std::exit(0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Bounds the time and memory one input can take: 65536 bytes are still parsed, 65537 are
    // skipped.
    if (size > (1u << 16))
        return 0;
    // Fresh for each input, so an error left by an earlier text can't satisfy the check below.
    ShaderErrors errors;
    std::unique_ptr<Glazework::ParserShader> tree;
    // The call reports in three ways: the returned shader, the tree stored through the pointer,
    // and the entries added to errors. The text goes in with its length, as libFuzzer's data has
    // no terminating zero.
    Glazework::RuntimeShader* shader = Glazework::CreateRuntimeShaderFromText(
        reinterpret_cast<const char*>(data), size, nullptr, &tree, errors, 8);
    // Aborts only when all three results are missing. A tree without a shader passes even with no
    // error recorded, and so does a null shader and tree with one entry.
    if (shader == nullptr && tree == nullptr && errors.Entries().empty())
        std::abort(); // a refused text always says why
    // The shader comes back as a raw pointer that this function must free, or each built input
    // would leak. Deleting null does nothing, so refused texts need no branch. The tree is still
    // alive here, and its unique_ptr frees it on return.
    delete shader;
    return 0;
}
