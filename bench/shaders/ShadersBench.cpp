/*
 * Times shader property lookup, keyword variant lookup, the parsing and building of shader text,
 * and GLSL compilation by the driver. Each lookup is run twice over the same queries, through the
 * engine's own container and through std::unordered_map, so the item rates can be compared. The
 * lookup fixtures are built ahead of the timed loops, while the parsing benchmarks create and free
 * their results inside them, so that cost counts. Names put in the global sheet outlast the
 * benchmark that set them. The driver benchmark needs an OpenGL ES context and reuses one that
 * already exists.
 */
#include "Core/Log/LogMessage.h"
#include "GfxDevice/GLES/GLESDispatch.h"
#include "GfxDevice/GLES/HeadlessEGLContext.h"
#include "GfxDevice/ShaderProperties.h"
#include "Shaders/Glazework/Program.h"
#include "Shaders/Glazework/RuntimeShader.h"
#include "Shaders/Glazework/ShaderBuild.h"
#include "Shaders/Glazework/ShaderKeywords.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

struct Vector4f {
    float x, y, z, w;
};

// Turns a name into the integer index by which both the sheet and the map are keyed, so no string
// handling is left in the timed lookups.
int PropertyID(const std::string& name) {
    FastPropertyName property;
    property.Init(name.c_str());
    return property.index;
}

// A sheet of n vectors; the lookups ask for them and, as often, for names held by the
// global sheet or the device's built-ins.
struct LookupSet {
    PropertySheet sheet;
    std::unordered_map<int, Vector4f> map;
    std::vector<int> queries;
    // Needs n of at least 1, since the queries take a remainder by the number of own names. The
    // sheet and the map receive the same ids and values.
    explicit LookupSet(int n) {
        std::vector<int> own;
        for (int i = 0; i < n; ++i) {
            // The size is part of the name, so sets of different sizes do not share ids: the
            // fourth vector of the set of 8 is "_Bench8_3".
            const int id = PropertyID("_Bench" + std::to_string(n) + "_" + std::to_string(i));
            const float v[4] = {float(i), 1, 2, 3};
            sheet.SetVector(id, v);
            map[id] = Vector4f{v[0], v[1], v[2], v[3]};
            own.push_back(id);
        }
        std::vector<int> elsewhere;
        // These go into the global sheet and not into this set, so a lookup in the set itself
        // misses. With n = 8 there are four of them beside the four built-ins; with n = 128 there
        // are 64.
        for (int i = 0; i < n / 2; ++i) {
            const int id = PropertyID("_BenchGlobal" + std::to_string(i));
            const float v[4] = {1, 1, 1, 1};
            PropertySheet::Global().SetVector(id, v);
            elsewhere.push_back(id);
        }
        for (const char* builtin : {"_Time", "_SinTime", "_CosTime", "_ProjectionParams"})
            elsewhere.push_back(PropertyID(builtin));
        // The fixed seed gives both lookup benchmarks the same queries. Even positions ask for a
        // vector the set holds and odd ones for a name from elsewhere, 512 of each.
        std::mt19937 random(5);
        for (int i = 0; i < 1024; ++i)
            queries.push_back(i % 2 == 0 ? own[random() % own.size()]
                                         : elsewhere[random() % elsewhere.size()]);
    }
};

void BM_SheetVectorLookup(benchmark::State& state) {
    LookupSet set(int(state.range(0)));
    for (auto _ : state) {
        float sum = 0;
        // Adding up the first components makes each result count, so no lookup can be optimised
        // away. An id missing from the sheet still has to be answered, from the global sheet or
        // the device.
        for (int id : set.queries) {
            int kind = 0;
            sum += set.sheet.GetVectorForShader(id, kind)[0];
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * int64_t(set.queries.size()));
}
BENCHMARK(BM_SheetVectorLookup)->Arg(8)->Arg(32)->Arg(128);

void BM_UnorderedMapVectorLookup(benchmark::State& state) {
    LookupSet set(int(state.range(0)));
    const Vector4f zero{0, 0, 0, 0};
    for (auto _ : state) {
        float sum = 0;
        for (int id : set.queries) {
            const auto found = set.map.find(id);
            // A miss yields the zero vector and looks no further, so half of the queries end here
            // after one probe of the map.
            sum += (found != set.map.end() ? found->second : zero).x;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * int64_t(set.queries.size()));
}
BENCHMARK(BM_UnorderedMapVectorLookup)->Arg(8)->Arg(32)->Arg(128);

// 16 variants over 4 keywords; the requested sets repeat, so the cache answers.
struct VariantSet {
    Glazework::Program program{16, 1};
    std::unordered_map<uint64_t, Glazework::SubProgram*> map;
    std::vector<ShaderKeywordSet> requests;
    ShaderErrors errors;
    VariantSet() {
        const int keywords[4] = {ShaderKeywordMap::GetOrCreate("SPOT"),
                                 ShaderKeywordMap::GetOrCreate("POINT"),
                                 ShaderKeywordMap::GetOrCreate("SHADOWS_SCREEN"),
                                 ShaderKeywordMap::GetOrCreate("LIGHTMAP_ON")};
        // Each bit of the mask stands for one keyword: mask 5 is binary 0101 and enables SPOT and
        // SHADOWS_SCREEN, while mask 0 is the set with no keyword.
        for (int mask = 0; mask < 16; ++mask) {
            ShaderKeywordSet set;
            for (int k = 0; k < 4; ++k)
                if (mask & (1 << k))
                    set.Enable(keywords[k]);
            program.AddSubProgram(new Glazework::SubProgram("", errors), set);
            requests.push_back(set);
        }
        // Runs after all sixteen variants have been added, so each lookup sees the full program.
        // It also means that each requested set has been looked up once before timing starts. The
        // map just borrows the pointers.
        for (const ShaderKeywordSet& set : requests)
            map[set.GetMask()] = program.FindSubProgram(set);
    }
};

void BM_ProgramFindSubProgram(benchmark::State& state) {
    VariantSet set;
    for (auto _ : state)
        for (const ShaderKeywordSet& request : set.requests)
            benchmark::DoNotOptimize(set.program.FindSubProgram(request));
    state.SetItemsProcessed(state.iterations() * int64_t(set.requests.size()));
}
BENCHMARK(BM_ProgramFindSubProgram);

void BM_UnorderedMapVariant(benchmark::State& state) {
    VariantSet set;
    // The result of find is used without a test for end, which holds because the constructor
    // entered the mask of each request.
    for (auto _ : state)
        for (const ShaderKeywordSet& request : set.requests)
            benchmark::DoNotOptimize(set.map.find(request.GetMask())->second);
    state.SetItemsProcessed(state.iterations() * int64_t(set.requests.size()));
}
BENCHMARK(BM_UnorderedMapVariant);

// A fixed-function pass with blending and one texture stage, so it can be parsed and built without
// a GLSL program.
const char* const kShaderText =
    "Shader \"Bench\" { Properties { _Color (\"c\", Color) = (1, 1, 1, 1) _MainTex (\"t\", 2D) = "
    "\"white\" {} } SubShader { Tags { Queue = Transparent } Pass { Blend SrcAlpha "
    "OneMinusSrcAlpha ZWrite Off Color [_Color] SetTexture [_MainTex] { Combine Texture * "
    "Primary Double } } } Fallback Off }";

// The headless device makes no texture combiners: the build's support warnings are dropped.
int Quiet(int, const char*, va_list) {
    return 0;
}

void BM_ParseAndBuild(benchmark::State& state) {
    SetConsoleCallback(&Quiet);
    const std::string text = kShaderText;
    // Errors, tree and shader are new in each iteration. The shader is deleted by hand, and the
    // tree and errors go at the end of the loop body, so freeing them is part of the time.
    for (auto _ : state) {
        ShaderErrors errors;
        std::unique_ptr<Glazework::ParserShader> tree;
        Glazework::RuntimeShader* shader = Glazework::CreateRuntimeShaderFromText(
            text.data(), text.size(), nullptr, &tree, errors, 8);
        benchmark::DoNotOptimize(tree.get());
        delete shader;
    }
}
BENCHMARK(BM_ParseAndBuild);

// The same text and settings as in BM_ParseAndBuild without the build, so the difference between
// the two is roughly the cost of building.
void BM_ParseOnly(benchmark::State& state) {
    const std::string text = kShaderText;
    for (auto _ : state) {
        ShaderErrors errors;
        auto tree = Glazework::ParseShaderText(text.data(), text.size(), 8, errors);
        benchmark::DoNotOptimize(tree.get());
    }
}
BENCHMARK(BM_ParseOnly);

// A shader text whose one pass carries a GLSL program (vertex and fragment parts), and the
// two GLSL texts Mesa compiles for the same program.
const char* const kGlslVertex =
    "attribute vec4 _glesVertex;\nattribute vec4 _glesMultiTexCoord0;\nuniform mat4 "
    "glstate_matrix_mvp;\nvarying mediump vec2 uv;\nvoid main() {\n    gl_Position = "
    "glstate_matrix_mvp * _glesVertex;\n    uv = _glesMultiTexCoord0.xy;\n}\n";
// The factor 2.0 does what Double does in the fixed-function text. The float types carry a
// precision because a GLSL ES fragment shader has no default for them.
const char* const kGlslFragment =
    "uniform lowp vec4 _Color;\nuniform sampler2D _MainTex;\nvarying mediump vec2 uv;\nvoid "
    "main() {\n    gl_FragColor = texture2D(_MainTex, uv) * _Color * 2.0;\n}\n";

// Puts both stages into one program text, parted by the VERTEX and FRAGMENT conditions. A
// preprocessor directive has to start its own line, so the GLSL texts must end in a newline. They
// also must not contain a double quote, which would close the surrounding string.
std::string GlslShaderText() {
    return std::string("Shader \"BenchGLSL\" { Properties { _Color (\"c\", Color) = (1, 1, 1, 1) "
                       "_MainTex (\"t\", 2D) = \"white\" {} } SubShader { Pass { Program \"vp\" "
                       "{ SubProgram \"gles \" { Bind \"vertex\" Vertex Bind \"texcoord\" "
                       "TexCoord0 \"!!GLES\n#ifdef VERTEX\n") +
           kGlslVertex + "#endif\n#ifdef FRAGMENT\n" + kGlslFragment +
           "#endif\n\" } } } } Fallback Off }";
}

// Parsing and building the shader text of a GLSL program: the part of the cost that is ours.
void BM_ParseAndBuildGlslShader(benchmark::State& state) {
    SetConsoleCallback(&Quiet);
    const std::string text = GlslShaderText();
    for (auto _ : state) {
        ShaderErrors errors;
        std::unique_ptr<Glazework::ParserShader> tree;
        Glazework::RuntimeShader* shader = Glazework::CreateRuntimeShaderFromText(
            text.data(), text.size(), nullptr, &tree, errors, 8);
        benchmark::DoNotOptimize(tree.get());
        delete shader;
        // Checked after the shader is deleted, so leaving the loop leaks nothing. Without the
        // check, a text that failed early would be reported as a very quick build.
        if (tree == nullptr || errors.HasErrors()) {
            state.SkipWithError("the shader text did not parse");
            break;
        }
    }
}
BENCHMARK(BM_ParseAndBuildGlslShader);

// Mesa compiling and linking the same program's GLSL (its shader cache off): the driver's part.
void BM_MesaCompileGlsl(benchmark::State& state) {
    // Set before the context is created, since the driver reads its environment as it starts; with
    // a context already there they may come too late. The cache setting replaces an existing
    // value, while the software one leaves a value the user has chosen.
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    if (!HeadlessEGLContext::Get().IsCreated() && !HeadlessEGLContext::Get().Create(2, false)) {
        state.SkipWithError("no headless OpenGL ES context");
        return;
    }
    int iteration = 0;
    for (auto _ : state) {
        // A comment that changes every time keeps any driver-side cache from answering.
        const std::string salt = "// " + std::to_string(iteration++) + "\n";
        const std::string vertex = salt + kGlslVertex;
        const std::string fragment = salt + kGlslFragment;
        // The pointers stay valid because the strings live until the end of the iteration. The
        // null length arrays below tell GL that the texts are null-terminated.
        const char* vertexText = vertex.c_str();
        const char* fragmentText = fragment.c_str();
        const GLuint vs = gGL.glCreateShader(GL_VERTEX_SHADER);
        const GLuint fs = gGL.glCreateShader(GL_FRAGMENT_SHADER);
        gGL.glShaderSource(vs, 1, &vertexText, nullptr);
        gGL.glShaderSource(fs, 1, &fragmentText, nullptr);
        gGL.glCompileShader(vs);
        gGL.glCompileShader(fs);
        const GLuint program = gGL.glCreateProgram();
        gGL.glAttachShader(program, vs);
        gGL.glAttachShader(program, fs);
        gGL.glLinkProgram(program);
        GLint linked = 0;
        // Compile status is not asked for separately, because a stage that failed to compile makes
        // the link fail too. The query also makes a driver that puts off its work finish it within
        // the timed loop.
        gGL.glGetProgramiv(program, GL_LINK_STATUS, &linked);
        benchmark::DoNotOptimize(linked);
        // Deleting the program detaches its shaders, so the two deletes after it can free them at
        // once. All three come before the link check, which may leave the loop.
        gGL.glDeleteProgram(program);
        gGL.glDeleteShader(vs);
        gGL.glDeleteShader(fs);
        if (linked == 0) {
            state.SkipWithError("Mesa did not link the program");
            break;
        }
    }
}
BENCHMARK(BM_MesaCompileGlsl);

} // namespace

BENCHMARK_MAIN();
