#pragma once
// The program binary cache: each linked GLSL program variant is kept as one file (4-byte
// little-endian binary format, then the driver's program binary) under the temporary cache
// path's "/OndraShaderCache/" folder and loaded instead of compiling next time. A pure
// speed-up: every miss or failure compiles from source.
//
// A file is named by the SHA-256 of the program's texts, its variant and the driver's
// renderer and version texts, so a binary reaches the driver only for the very program and
// driver it came from; files are written to a temporary name and renamed into place, so a
// half-written file is never read; a file above kMaxProgramBinaryFileSize is a miss.

#include <functional>
#include <string>

struct GraphicsCapabilities;

enum : long { kMaxProgramBinaryFileSize = 64L * 1024 * 1024 };

// The enable step: false for the "Immersion"/"GC1000" renderers, without the two entry
// points or without binary formats; otherwise sets up the folder and answers true.
bool InitializeProgramBinaryCache(const GraphicsCapabilities& caps);
// The folder set up by the enable step (empty before).
const std::string& GetProgramBinaryCacheFolder();
// Replaces the folder (tests; the enable step sets it from the temporary cache path).
void SetProgramBinaryCacheFolder(const std::string& folder);

// The cache-file path of a program variant (folder + hex SHA-256 + ".bin").
std::string ProgramBinaryCachePath(const std::string& vertexText, const std::string& fragmentText,
                                   int variant);

// Loads the file into `program`: `prepareAttributes` binds the attribute locations first
// (false discards the data). True when the program linked from the binary.
bool LoadProgramBinary(unsigned program, const std::string& path,
                       const std::function<bool()>& prepareAttributes);
// Writes the linked program's binary to the file (temporary file, then rename).
void StoreProgramBinary(unsigned program, const std::string& path);
