#pragma once
// CGProgram (class 109): a text asset kept for shader program sources. Serialized exactly as
// a text asset ("m_Script", "m_PathName"); two further strings are not serialized, the
// second answering the script-name query. The text-asset fields are kept here, as for
// `Shader`, because the text-asset class sits in the scripting layer above this one.

#include "Core/BaseObject/NamedObject.h"
#include "Serialize/TransferDeclare.h"

#include <string>

class CGProgram : public NamedObject {
public:
    static constexpr int kClassID = 109;
    static const char* GetClassStringStatic() { return "CGProgram"; }

    CGProgram(MemLabelId label, ObjectCreationMode mode) : NamedObject(label, mode) {}
    int GetClassID() const override { return kClassID; }
    void AwakeFromLoad(AwakeFromLoadMode) override {}
    DECLARE_OBJECT_SERIALIZE();
    static void RegisterClass();

    const std::string& GetScript() const { return m_Script; }
    void SetScript(const std::string& text) { m_Script = text; }
    const std::string& GetScriptClassName() const { return m_ClassName; }

private:
    std::string m_PathName;
    std::string m_Script;
    std::string m_FirstExtra;
    std::string m_ClassName;
};

template <class TransferFunction> void CGProgram::Transfer(TransferFunction& transfer) {
    NamedObject::Transfer(transfer);
    transfer.Transfer(m_Script, "m_Script");
    transfer.Align();
    transfer.Transfer(m_PathName, "m_PathName");
    transfer.Align();
}
