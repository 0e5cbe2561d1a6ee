#pragma once
// A script asset (class 115): names a script class by assembly, namespace and class name and
// holds the shared method cache of that class.

#include "Ferrox/FerroxScriptCache.h"
#include "Ferrox/TextAsset.h"

#include <cstdint>
#include <string>

class FerroxScript : public TextAsset {
public:
    static constexpr int kClassID = 115;
    static constexpr int kVersion = 4;
    static const char* GetClassStringStatic() { return "FerroxScript"; }

    FerroxScript(MemLabelId label, ObjectCreationMode mode) : TextAsset(label, mode) {}
    ~FerroxScript() override;
    int GetClassID() const override { return kClassID; }
    bool IsContainerLike() const override { return true; }
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void AwakeFromLoadThreaded() override;
    DECLARE_OBJECT_SERIALIZE();
    static void RegisterClass();
    const std::string& GetScriptClassName() const override { return m_ClassName; }

    void Init(const std::string& text, const std::string& className, const std::string& ns,
              const std::string& assemblyName, bool isEditorScript);
    void RebuildCache();
    void SetClass(ScriptingClassPtr klass);
    ScriptingClassPtr GetClass() const;
    ScriptCache* GetCache() const { return m_Cache; }
    std::string GetFullClassName() const;

    const std::string& GetNamespace() const { return m_Namespace; }
    const std::string& GetAssemblyName() const { return m_AssemblyName; }
    int GetExecutionOrder() const { return m_ExecutionOrder; }
    void SetExecutionOrder(int order) { m_ExecutionOrder = order; }
    bool IsEditorScript() const { return m_IsEditorScript; }
    // The serialization hash of the script's fields, as written with the script.
    std::uint32_t GetPropertiesHash() const { return m_PropertiesHash; }
    void SetPropertiesHash(std::uint32_t hash) { m_PropertiesHash = hash; }

private:
    std::int32_t m_ExecutionOrder = 0;
    std::uint32_t m_PropertiesHash = 0;
    ScriptCache* m_Cache = nullptr;
    std::string m_ClassName;
    std::string m_Namespace;
    std::string m_AssemblyName;
    bool m_IsEditorScript = false;
};

// The script asset of a class added at run time (awoken with mode 4).
FerroxScript* CreateFerroxScript(ScriptingClassPtr klass);
int GetScriptTypeOfCache(const FerroxScript& script);
