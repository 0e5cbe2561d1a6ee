#pragma once
// The font engine: the one FreeType library of the process (made on the engine's memory
// callbacks under the font memory label), the per-font face caches, the search for a face that
// can show a character (own data, fallback fonts, system fonts, the built-in "Arial.ttf") and
// the load flags per rendering mode. Main thread only.

#include "Fonts/Font.h"

#include <cstdint>
#include <string>
#include <vector>

struct FT_LibraryRec_;
struct FT_MemoryRec_;
using FontLibrary = FT_LibraryRec_*;

// Creates the library on a copy of the memory record (allocated under the font label), adds
// the default modules. FreeType's error code; 0 on success.
int InitializeFontEngine(FontLibrary* library, const FT_MemoryRec_* memory);
void ShutdownFontEngine(FontLibrary library);
// The memory record of the engine (callbacks under the font memory label).
const FT_MemoryRec_* GetFontEngineMemoryRecord();
// The process's library (null before Font::InitializeClass or after a failed start).
FontLibrary GetFontEngineLibrary();
bool IsFontEngineInitialized();

int32_t GetFreeTypeLoadFlags(int renderingMode);

// Closes every face of a cache (while the library lives) and empties it. After the library
// closed (which closes every face) the entries are only dropped.
void FontFaceCacheClear(FontFaceCache& cache);
// Stores a face under a key, closing the face it replaces.
void FontFaceCacheStore(FontFaceCache& cache, const FontFaceKey& key, FontFace face);
// Caches of live fonts, so that the library's shutdown can drop their faces.
void RegisterFontFaceCache(FontFaceCache& cache);
void UnregisterFontFaceCache(FontFaceCache& cache);

// The engine style of a face: 1 when FreeType marks it bold, plus 2 when italic.
int GetFontFaceStyle(FontFace face);
