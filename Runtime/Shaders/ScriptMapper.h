#pragma once
// ScriptMapper (class 94, manager slot 4): the project's shaders by name, read from the
// main data file. Every lookup of a shader by name goes through it; old shader names are
// mapped to their current names.

#include "Core/BaseObject/GameManager.h"
#include "Core/BaseObject/PPtr.h"
#include "Serialize/TransferDeclare.h"

#include <map>
#include <string>
#include <vector>

class Shader;

class ScriptMapper : public GlobalGameManager {
public:
    static constexpr int kClassID = 94;
    static const char* GetClassStringStatic() { return "ScriptMapper"; }

    ScriptMapper(MemLabelId label, ObjectCreationMode mode) : GlobalGameManager(label, mode) {}
    int GetClassID() const override { return kClassID; }
    bool IsContainerLike() const override { return true; }
    DECLARE_OBJECT_SERIALIZE();
    static void RegisterClass();

    // The last ordinary shader of that name that resolves (a hidden built-in one only when
    // no other came before it), else the engine's built-in shader of that name (the built-in
    // resource file's, which the main data does not list), else the same for the name's
    // current form, else null.
    Shader* FindShader(const std::string& name) const;
    // Adds an entry (a reference keeps its first name) and indexes it.
    void AddShader(Shader* shader, const std::string& name);
    size_t GetShaderCount() const { return m_ObjectToName.size(); }

private:
    Shader* FindInIndex(const std::string& name) const;
    Shader* FindIndexedOrBuiltin(const std::string& name) const;
    void RebuildIndex();

    std::map<int, std::string> m_ObjectToName; // by shader instance ID
    std::multimap<std::string, PPtr<Shader>> m_NameIndex;
};

// The manager in slot 4, or null.
ScriptMapper* GetScriptMapper();
// The current name of an old shader name, or null.
const char* FindShaderAlias(const std::string& oldName);
