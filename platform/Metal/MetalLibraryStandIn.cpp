// The stand-in's shading-language compiler: libraries hold their text; with the recorder's
// clang check on, each text is compiled with clang-14 -fsyntax-only against a stub header of
// the shading language's types, attributes and the few library functions the engine's texts
// use, so generated and patched texts are checked for syntax and types.
#include "platform/Metal/MetalStandIn.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>

// The environment handed on to the clang process; POSIX leaves it to the program to declare this
// variable.
extern char** environ;

namespace {

// Vector types through clang's vector extension (swizzles and component-wise arithmetic),
// matrices as a small struct, textures and samplers as empty types with sample().
const char kStubHeader[] = R"(#pragma once
#define vertex
#define fragment
#define kernel
#define constant const
#define device
#define thread
typedef _Float16 half;
#define VEC(T, N) typedef T T##N __attribute__((ext_vector_type(N)));
VEC(float, 2) VEC(float, 3) VEC(float, 4) VEC(half, 2) VEC(half, 3) VEC(half, 4)
typedef unsigned char uchar;
VEC(uchar, 4) VEC(int, 2) VEC(int, 4)
namespace metal {
struct float4x4 { float4 columns[4]; float4& operator[](int i) { return columns[i]; }
    const float4& operator[](int i) const { return columns[i]; } };
struct float3x3 { float3 columns[3]; float3& operator[](int i) { return columns[i]; }
    const float3& operator[](int i) const { return columns[i]; } };
struct half4x4 { half4 columns[4]; };
inline float4 operator*(const float4x4& m, float4 v) {
    return m.columns[0] * v.x + m.columns[1] * v.y + m.columns[2] * v.z + m.columns[3] * v.w; }
inline float3 operator*(const float3x3& m, float3 v) {
    return m.columns[0] * v.x + m.columns[1] * v.y + m.columns[2] * v.z; }
inline float4x4 operator*(const float4x4& a, const float4x4& b) {
    float4x4 r; for (int i = 0; i < 4; ++i) r.columns[i] = a * b.columns[i]; return r; }
template <typename T> struct id { typedef T type; };
template <typename T> T saturate(T x) { return x; }
template <typename T> T mix(T a, T b, typename id<T>::type t) { return a + (b - a) * t; }
template <typename T> T mix(T a, T b, half t) { return a; }
template <typename T> T mix(T a, T b, float t) { return a; }
template <typename T> T clamp(T x, typename id<T>::type lo, typename id<T>::type hi) { return x; }
float3 clamp(float3 x, float lo, float hi); float4 clamp(float4 x, float lo, float hi);
template <typename T> T max(T a, typename id<T>::type b) { return a; }
template <typename T> T min(T a, typename id<T>::type b) { return a; }
float exp2(float x); float sqrt(float x); float pow(float x, float y);
float dot(float3 a, float3 b); float dot(float4 a, float4 b); half dot(half3 a, half3 b);
float length(float3 v); float3 normalize(float3 v); float4 normalize(float4 v); float3 reflect(float3 i, float3 n);
float rsqrt(float x);
struct sampler {};
template <typename T> struct vec4_of;
template <> struct vec4_of<float> { typedef float4 type; };
template <> struct vec4_of<half> { typedef half4 type; };
template <typename T> struct texture2d {
    typename vec4_of<T>::type sample(sampler, float2) const; };
template <typename T> struct texturecube {
    typename vec4_of<T>::type sample(sampler, float3) const; };
enum class access { sample, read, write };
void discard_fragment();
template <typename T, typename U> T convert(U);
}
using namespace metal;
// Constructors: components, a splat, or a shorter vector with the missing components.
namespace metal {
inline float4 make_float4(float v) { return (float4){v, v, v, v}; }
inline float4 make_float4(float x, float y, float z, float w) { return (float4){x, y, z, w}; }
inline float4 make_float4(float3 v, float w) { return (float4){v.x, v.y, v.z, w}; }
inline float4 make_float4(float2 v, float z, float w) { return (float4){v.x, v.y, z, w}; }
inline float4 make_float4(float4 v) { return v; }
inline float3 make_float3(float v) { return (float3){v, v, v}; }
inline float3 make_float3(float x, float y, float z) { return (float3){x, y, z}; }
inline float3 make_float3(float4 v) { return v.xyz; }
inline float3 make_float3(float3 v) { return v; }
inline float2 make_float2(float v) { return (float2){v, v}; }
inline float2 make_float2(float x, float y) { return (float2){x, y}; }
inline half4 make_half4(half v) { return (half4){v, v, v, v}; }
inline half4 make_half4(half x, half y, half z, half w) { return (half4){x, y, z, w}; }
inline half4 make_half4(half3 v, half w) { return (half4){v.x, v.y, v.z, w}; }
inline half3 make_half3(half x, half y, half z) { return (half3){x, y, z}; }
}
#define float4(...) metal::make_float4(__VA_ARGS__)
#define float3(...) metal::make_float3(__VA_ARGS__)
#define float2(...) metal::make_float2(__VA_ARGS__)
#define half4(...) metal::make_half4(__VA_ARGS__)
#define half3(...) metal::make_half3(__VA_ARGS__)
)";

// Makes a fresh name for one temporary file. mkstemp fills in the X's in place, which is why the
// name is a writable array and not a pointer to a literal. Its own file is closed and removed,
// because only the name is wanted: the caller creates the file with the suffix and has to delete
// it.
std::string TempPath(const char* suffix) {
    char name[] = "/tmp/metal-standin-XXXXXX";
    const int fd = ::mkstemp(name);
    if (fd >= 0)
        ::close(fd);
    std::remove(name);
    return std::string(name) + suffix;
}

// Runs clang-14 -fsyntax-only; returns the empty string on success, else its messages.
std::string CheckWithClang(const std::string& source) {
    const std::string header = TempPath(".h");
    const std::string file = TempPath(".cpp");
    const std::string log = TempPath(".log");
    // The unnamed stream is flushed and closed at the end of the statement, so the header is
    // complete before clang starts. The same holds for the source text below.
    std::ofstream(header) << kStubHeader;
    // The include of the library header is served by the stub.
    std::string text = source;
    // Both lines are cut out wherever they occur, as clang has no metal_stdlib to find and the
    // stub already opens the namespace. Only the words go, not the line break after them, so the
    // line numbers in clang's messages still fit the caller's text.
    for (const char* include : {"#include <metal_stdlib>", "using namespace metal;"})
        for (size_t at; (at = text.find(include)) != std::string::npos;)
            text.erase(at, std::string(include).size());
    std::ofstream(file) << text;
    // Option and path form a single argument, which clang accepts. The string needs a name of its
    // own because `args` holds only pointers into it, and these must stay valid until the spawn.
    const std::string includeFlag = "-include" + header;
    // A target with half-precision arithmetic, as the GPU has (nothing is linked).
    const char* args[] = {"clang-14",
                          "-target",
                          "aarch64-linux-gnu",
                          "-x",
                          "c++",
                          "-std=c++17",
                          "-fsyntax-only",
                          "-Wno-unknown-attributes",
                          "-Wno-ignored-attributes",
                          includeFlag.c_str(),
                          file.c_str(),
                          nullptr};
    // These redirections take effect in the child only: its messages go to the log file, to be
    // read back after it exits, and its standard output is dropped.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    std::string result;
    // posix_spawnp searches PATH and returns an error number, not -1. Where a system reports a
    // missing program only through the child's exit status, the branch below turns that into a
    // failure as well.
    if (posix_spawnp(&pid, "clang-14", &actions, nullptr, const_cast<char**>(args), environ) != 0) {
        result = "clang-14 could not be started";
    } else {
        int status = 0;
        ::waitpid(pid, &status, 0);
        // Success is a normal exit with status 0; a clang ended by a signal counts as a failure
        // too.
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            std::stringstream messages;
            messages << std::ifstream(log).rdbuf();
            // An empty result means success to the caller, so a failure without any messages needs
            // a text of its own.
            result = messages.str().empty() ? "clang-14 failed" : messages.str();
        }
    }
    // Reached whether or not clang started. Removing a log that was never created merely returns
    // an error, which is ignored.
    posix_spawn_file_actions_destroy(&actions);
    std::remove(header.c_str());
    std::remove(file.c_str());
    std::remove(log.c_str());
    return result;
}

} // namespace

// Looks a function up by searching the library's text, with no parsing. The request is recorded
// before the search, so failed lookups show in the record as well. An empty name finds nothing,
// and a miss returns null.
std::shared_ptr<MetalFunction> MetalLibrary::newFunctionWithName(const std::string& name) const {
    GetMetalRecorder().Record("newFunctionWithName: " + name);
    // A function of that name: the name followed by its parameter list.
    bool found = false;
    // Goes on past hits that are not followed by a parameter list. Looking for "shade" in
    // "shade2(a) shade (b)", the first hit is followed by "2" and is passed over; the second is
    // followed by a space and then "(", and ends the search.
    for (size_t at = source.find(name); !name.empty() && at != std::string::npos && !found;
         at = source.find(name, at + 1)) {
        size_t next = at + name.size();
        // Spaces and tabs may stand before the parenthesis, but a line break there means no match.
        while (next < source.size() && (source[next] == ' ' || source[next] == '\t'))
            ++next;
        found = next < source.size() && source[next] == '(';
    }
    if (!found)
        return nullptr;
    return std::make_shared<MetalFunction>(MetalFunction{name, source});
}

// Makes a library from text, or returns null with the reason. The attempt is counted and recorded
// first, so `librariesCompiled` includes texts that fail.
MetalLibraryRef MetalDevice::newLibraryWithSource(const std::string& source, std::string* error) {
    MetalRecorder& recorder = GetMetalRecorder();
    ++recorder.librariesCompiled;
    recorder.Record("newLibraryWithSource:options:error:");
    std::string message;
    // Gives tests a compile failure on demand, even with the clang check off. The words count
    // wherever they stand in the text, and clang is then not run.
    if (source.find("#error") != std::string::npos)
        message = "error: the text asks to fail";
    else if (recorder.checkSourcesWithClang)
        message = CheckWithClang(source);
    // With the clang check off the message stays empty for any text without "#error", and the
    // library is made unchecked. On failure the source is stored behind the message, so the record
    // shows what was refused; `error` may be null and is written only here.
    if (!message.empty()) {
        recorder.compileErrors.push_back(message + "\n" + source);
        if (error)
            *error = message;
        return nullptr;
    }
    return std::make_shared<MetalLibrary>(MetalLibrary{source});
}

// Checks an upload against the texture, records it, and keeps the pixels of the base image so that
// they can be read back. A region outside the texture is reported as a violation and changes
// nothing.
void MetalReplaceRegion(MetalTexture& texture, int x, int y, int width, int height,
                        const void* bytes, int bytesPerRow, int level, int slice, int z) {
    // Each level halves the size, but never below 1: a width of 16 is 4 at level 2 and still 1 at
    // level 5.
    const int levelWidth = std::max(1, texture.width >> level);
    const int levelHeight = std::max(1, texture.height >> level);
    // Depth counts only for type 7, where it shrinks with the level like the sides. Type 5 has six
    // slices whatever its arrayLength says.
    const int levelDepth = texture.type == 7 ? std::max(1, texture.depth >> level) : 1;
    const int slices = texture.type == 5 ? 6 : texture.arrayLength;
    // A region may end exactly at the edge, and an empty one passes.
    if (x < 0 || y < 0 || width < 0 || height < 0 || x + width > levelWidth ||
        y + height > levelHeight || level < 0 || level >= texture.mipmapLevelCount || slice < 0 ||
        slice >= slices || z < 0 || z >= levelDepth) {
        GetMetalRecorder().Violation("replaceRegion: region outside the texture");
        return;
    }
    GetMetalRecorder().Record(
        "replaceRegion:mipmapLevel:slice:withBytes:bytesPerRow: " + std::to_string(x) + " " +
        std::to_string(y) + " " + std::to_string(width) + "x" + std::to_string(height) + " level " +
        std::to_string(level) + " slice " + std::to_string(slice) +
        (texture.type == 7 ? " z " + std::to_string(z) : std::string()) + " rowBytes " +
        std::to_string(bytesPerRow));
    const int bpp = MetalBytesPerPixel(texture.pixelFormat);
    // Uploads to other levels, slices or depth planes are recorded but not stored, and neither are
    // formats whose pixel size is unknown.
    if (bpp == 0 || !bytes || level != 0 || slice != 0 || z != 0)
        return;
    // Stored rows are packed without padding. The resize keeps what earlier uploads wrote, so
    // partial updates add up, and it fills new bytes with zero.
    const size_t rowBytes = size_t(texture.width) * bpp;
    texture.bytes.resize(rowBytes * texture.height);
    // Source rows are `bytesPerRow` apart, stored rows `rowBytes`. For a region at (1, 1) in a
    // texture 4 pixels wide with 4 bytes a pixel, rowBytes is 16, so the first row lands at byte
    // 20 and the next at 36.
    for (int row = 0; row < height; ++row)
        std::memcpy(texture.bytes.data() + (y + row) * rowBytes + size_t(x) * bpp,
                    static_cast<const uint8_t*>(bytes) + size_t(row) * bytesPerRow,
                    size_t(width) * bpp);
}
