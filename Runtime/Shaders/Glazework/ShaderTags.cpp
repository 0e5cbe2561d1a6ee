/*
 * Interns tag texts into one case-insensitive table and resolves names and tag values through it.
 */
#include "Shaders/Glazework/ShaderTags.h"

#include <strings.h>

#include <string>

namespace Glazework {

namespace {

struct CaseInsensitiveLess {
    bool operator()(const std::string& a, const std::string& b) const {
        return strcasecmp(a.c_str(), b.c_str()) < 0;
    }
};

std::map<std::string, int, CaseInsensitiveLess>& TagTable() {
    static std::map<std::string, int, CaseInsensitiveLess> table;
    return table;
}

} // namespace

int GetShaderTagID(const char* text) {
    if (text == nullptr)
        text = "";
    auto& table = TagTable();
    // Taken before the insertion: with two texts held, a new third one gets 2, while a known text
    // keeps its old ID.
    const int next = int(table.size());
    return table.try_emplace(text, next).first->second;
}

const char* GetShaderTagName(int id) {
    for (const auto& [text, tagID] : TagTable())
        if (tagID == id)
            return text.c_str();
    return "<unknown tag>";
}

// Looking up a key also registers it when the table does not hold it yet.
int FindTag(const TagMap& tags, const char* key) {
    auto it = tags.find(GetShaderTagID(key));
    return it != tags.end() ? it->second : -1;
}

void CleanupShaderTags() {
    TagTable().clear();
}

} // namespace Glazework
