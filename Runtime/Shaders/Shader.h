#pragma once
// Shader (class 48): the asset holding a shader's text and, once parsed and built for the
// current device, its run-time form. A shader that cannot run uses the shared error form:
// the run-time form of the built-in default shader, which no other shader owns.
//
// The text-asset fields ("m_Script", "m_PathName") are kept here: the text-asset class sits
// in the scripting layer above this one, and the stream form is the same.

#include "Core/BaseObject/NamedObject.h"
#include "Core/BaseObject/PPtr.h"
#include "GfxDevice/ShaderProperties.h"
#include "Serialize/TransferDeclare.h"
#include "seams/ServiceSlot.h"

#include <string>
#include <vector>

namespace Glazework {
class RuntimeShader;
class Pass;
} // namespace Glazework

class Shader : public NamedObject {
public:
    static constexpr int kClassID = 48;
    static const char* GetClassStringStatic() { return "Shader"; }

    Shader(MemLabelId label, ObjectCreationMode mode);
    ~Shader() override;
    int GetClassID() const override { return kClassID; }
    bool CleanupBeforeDelete() override;
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    // The shader name read from the text.
    const char* GetName() const override { return m_ShaderName.c_str(); }
    DECLARE_OBJECT_SERIALIZE();
    static void RegisterClass();

    // Replaces the text and rebuilds; true when the shader can run.
    bool SetScript(const std::string& text);
    const std::string& GetScript() const { return m_Script; }
    const std::string& GetScriptClassName() const { return m_ShaderName; }
    void SetPathName(const std::string& path) { m_PathName = path; }
    const std::string& GetPathName() const { return m_PathName; }

    void ParseAndPostLoad(const char* text, size_t length);
    void FindShadowPasses();
    // The first pass, over the sub-shaders and their passes in order, whose "LIGHTMODE" tag
    // value is that name in any case ("SHADOWCASTER"), or null.
    Glazework::Pass* FindPassByLightMode(const char* lightMode) const;
    // True unless the shader uses the shared error form.
    bool IsSupported() const;
    Glazework::RuntimeShader* GetRuntimeShader() const { return m_Runtime; }
    Glazework::Pass* GetShadowCasterPass(int subShaderIndex) const;
    Glazework::Pass* GetShadowCollectorPass(int subShaderIndex) const;
    Glazework::Pass* GetCachedShadowCasterPass() const { return m_ShadowCasterPass; }
    Glazework::Pass* GetCachedShadowCollectorPass() const { return m_ShadowCollectorPass; }
    int GetActiveSubShaderIndex() const;
    int GetSubShaderWithTagValue(int tagID, int valueID) const;
    Shader* GetDependency(const std::string& name);
    // When the run-time form is the shared error form: drop it and parse again on next use.
    void DropErrorForm();
    bool NeedsParse() const { return m_NeedsParse; }
    // The errors and warnings of the latest build.
    const ShaderErrors& GetErrors() const { return m_Errors; }

    std::vector<PPtr<Shader>>& GetDependencies() { return m_Dependencies; }
    bool IsBaked() const { return m_ShaderIsBaked; }

    static void QueuePendingUnsupported(Shader* shader);
    static void ProcessPendingUnsupported();
    static int GetPendingUnsupportedCount();
    static void ReloadAll();

private:
    void UseErrorForm();
    void DeleteRuntimeForm();

    std::string m_PathName;
    std::string m_Script;
    Glazework::RuntimeShader* m_Runtime = nullptr;
    Glazework::Pass* m_ShadowCasterPass = nullptr;
    Glazework::Pass* m_ShadowCollectorPass = nullptr;
    std::string m_ShaderName;
    std::vector<PPtr<Shader>> m_Dependencies;
    bool m_ShaderIsBaked = false;
    bool m_NeedsParse = false;
    ShaderErrors m_Errors;
};

template <class TransferFunction> void Shader::Transfer(TransferFunction& transfer) {
    NamedObject::Transfer(transfer);
    transfer.Transfer(m_Script, "m_Script");
    transfer.Align();
    transfer.Transfer(m_PathName, "m_PathName");
    transfer.Align();
    transfer.Transfer(m_Dependencies, "m_Dependencies");
    if constexpr (TransferFunction::IsWriting()) {
        bool baked = true; // the writer always marks the dependency list complete
        transfer.Transfer(baked, "m_ShaderIsBaked");
    } else {
        transfer.Transfer(m_ShaderIsBaked, "m_ShaderIsBaked");
    }
    transfer.Align();
}

// Where the built-in shaders come from: the player's built-in resource file. Until it is
// installed there are none, so there is no default shader and no shared error form.
class BuiltinShaderSource {
public:
    virtual ~BuiltinShaderSource() = default;
    // The built-in shader of that resource file name ("Internal-ErrorShader.shader"), or null.
    virtual Shader* GetBuiltinShader(const char* fileName) = 0;
    // The built-in shader whose text gives it that name ("Hidden/BlitCopy"), or null (also
    // when the resource file does not hold it).
    virtual Shader* FindBuiltinShaderByName(const std::string& shaderName) {
        (void)shaderName;
        return nullptr;
    }
};
class NullBuiltinShaderSource final : public BuiltinShaderSource {
public:
    Shader* GetBuiltinShader(const char*) override { return nullptr; }
};
ServiceSlot<BuiltinShaderSource>& BuiltinShaderSourceSlot();

// The default shader "Internal-ErrorShader.shader", fetched on first use; its run-time form
// becomes the shared error form. Null while the built-in source has none.
Shader* GetDefaultShader();
void InitializeDefaultShader();
// "Internal-Clear.shader", fetched once.
Shader* GetClearShader();
// The shader with that name among the loaded shaders, or null.
Shader* FindShaderByName(const std::string& name);

// Every shader name lookup used while building (fallbacks, UsePass, dependencies): with
// `baked` only the dependency list answers (old names by their current names); otherwise
// the script mapper (the loaded shaders when there is none), and the list gains the shader.
Shader* FindShaderForDependency(const std::string& name, std::vector<PPtr<Shader>>& dependencies,
                                bool baked);

namespace Glazework {
// Shutdown: the shared error form and the shader system's globals.
void CleanupAll();
} // namespace Glazework
