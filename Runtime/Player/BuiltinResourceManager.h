#pragma once
// The engine's own assets in the built-in resource file, found by class and name: a fixed
// list compiled into the engine, filled once by graphics initialisation. Main thread only.

#include "Core/Seams/ScriptingHandles.h"

#include <cstdint>
#include <string>
#include <vector>

class Object;

class BuiltinResourceManager {
public:
    static constexpr const char* kResourcePath = "Library/ondra default resources";

    struct Entry {
        const char* name = nullptr;
        int32_t classID = 0;
        int32_t localIdentifier = 0;
        int32_t instanceID = 0;
        // Shaders: the name the shader's text gives it, or null.
        const char* shaderName = nullptr;
    };

    // Fills the list (instance IDs from the persistent manager) and sorts it.
    void RegisterBuiltinResources();
    // The built-in object, or null (silently for an unknown pair; logged when a listed one
    // cannot be loaded or has another class).
    Object* GetResource(int classID, const char* name);
    // The listed shader whose text names it `shaderName`, or null. Nothing is loaded.
    const Entry* FindByShaderName(const std::string& shaderName) const;
    const std::vector<Entry>& GetEntries() const { return m_Entries; }
    const std::string& GetResourcePath() const { return m_ResourcePath; }
    void Clear();

private:
    std::string m_ResourcePath;
    std::vector<Entry> m_Entries; // by name (strcmp), then class ID
};

BuiltinResourceManager& GetBuiltinResourceManager();
// Body of the internal call Resources.GetBuiltinResource: the script wrapper of the built-in
// object of that script type, or null; an empty name raises "Invalid path".
ScriptingObjectPtr GetBuiltinResource(ScriptingClassPtr scriptType, const std::string& name);
