#pragma once
// Tags of sub-shaders and passes: key and value texts interned case-insensitively into one
// process-wide table and compared as integers.

#include <map>

namespace Glazework {

// Tag key ID -> tag value ID.
using TagMap = std::map<int, int>;

// The ID of a text (ASCII letters folded): new texts get 0, 1, 2, ... in order of first use.
int GetShaderTagID(const char* text);
// The text as first registered, or "<unknown tag>".
const char* GetShaderTagName(int id);
// The value ID of a key text in a tag map, or -1.
int FindTag(const TagMap& tags, const char* key);
// Empties the table; IDs handed out afterwards start again from 0.
void CleanupShaderTags();

} // namespace Glazework
