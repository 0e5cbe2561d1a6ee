/*
 * Interns shader keyword names into small indices and holds the one set of globally enabled
 * keywords. The table is created on first use with the built-in names registered first, so those
 * get the same indices again after a Cleanup. Enabling and disabling both go through registration,
 * so even disabling a new name takes up a slot. The global set stores bits only, which get their
 * meaning from the current table.
 */
#include "Shaders/Glazework/ShaderKeywords.h"

#include "Core/Log/FormatString.h"
#include "Core/Log/LogMessage.h"

#include <map>
#include <memory>
#include <set>
#include <vector>

namespace {

// The position is the index: SPOT is 0, POINT is 3 and HDR_LIGHT_PREPASS_ON is 18.
const char* const kBuiltinKeywords[kBuiltinShaderKeywordCount] = {
    "SPOT",           "DIRECTIONAL",      "DIRECTIONAL_COOKIE",    "POINT",
    "POINT_COOKIE",   "SHADOWS_OFF",      "SHADOWS_DEPTH",         "SHADOWS_SCREEN",
    "SHADOWS_CUBE",   "SHADOWS_SOFT",     "SHADOWS_SPLIT_SPHERES", "SHADOWS_NATIVE",
    "LIGHTMAP_OFF",   "LIGHTMAP_ON",      "DIRLIGHTMAP_OFF",       "DIRLIGHTMAP_ON",
    "VERTEXLIGHT_ON", "SOFTPARTICLES_ON", "HDR_LIGHT_PREPASS_ON"};

struct KeywordMap {
    std::map<std::string, int> indices;
    std::vector<std::string> names;
    std::set<std::string> refused; // names past the 64th, warned about once each
};

std::unique_ptr<KeywordMap>& Map() {
    static std::unique_ptr<KeywordMap> map;
    return map;
}

int Register(KeywordMap& map, const std::string& name) {
    auto found = map.indices.find(name);
    if (found != map.indices.end())
        return found->second;
    // Checked after the lookup, so names already held still resolve when the table is full. After
    // the 19 built-ins 45 more names fit; the next one gets 64.
    if (int(map.names.size()) >= kMaxShaderKeywords) {
        if (map.refused.insert(name).second)
            ONDRA_WARNING_FORMAT("Shader keyword '%s' ignored: at most %d keywords are supported",
                                 name.c_str(), kMaxShaderKeywords);
        return kMaxShaderKeywords;
    }
    const int index = int(map.names.size());
    map.indices.emplace(name, index);
    map.names.push_back(name);
    return index;
}

KeywordMap& GetMap() {
    std::unique_ptr<KeywordMap>& map = Map();
    if (!map) {
        map = std::make_unique<KeywordMap>();
        for (const char* name : kBuiltinKeywords)
            Register(*map, name);
    }
    return *map;
}

} // namespace

int ShaderKeywordMap::GetOrCreate(const std::string& name) {
    return Register(GetMap(), name);
}

const std::string& ShaderKeywordMap::GetName(int index) {
    // Static, so the reference returned for an index out of range stays valid.
    static const std::string kEmpty;
    const KeywordMap& map = GetMap();
    return index >= 0 && index < int(map.names.size()) ? map.names[size_t(index)] : kEmpty;
}

int ShaderKeywordMap::Count() {
    return int(GetMap().names.size());
}

void ShaderKeywordMap::Cleanup() {
    Map().reset();
}

ShaderKeywordSet& GlobalShaderKeywords() {
    static ShaderKeywordSet set;
    return set;
}

void EnableGlobalShaderKeyword(const std::string& name) {
    GlobalShaderKeywords().Enable(ShaderKeywordMap::GetOrCreate(name));
}

void DisableGlobalShaderKeyword(const std::string& name) {
    GlobalShaderKeywords().Disable(ShaderKeywordMap::GetOrCreate(name));
}
