#pragma once
// A text or binary blob loaded from the game's data (class 49): configuration texts and data
// files scripts read, and the base of the other text-backed assets (script assets, shaders).

#include "Core/BaseObject/NamedObject.h"
#include "Core/Seams/ScriptingHandles.h"
#include "Serialize/TransferDeclare.h"

#include <string>

class TextAsset : public NamedObject {
public:
    static constexpr int kClassID = 49;
    static const char* GetClassStringStatic() { return "TextAsset"; }

    TextAsset(MemLabelId label, ObjectCreationMode mode) : NamedObject(label, mode) {}
    int GetClassID() const override { return kClassID; }
    void AwakeFromLoad(AwakeFromLoadMode) override {}
    DECLARE_OBJECT_SERIALIZE();
    static void RegisterClass();

    virtual bool SetScriptText(const std::string& text, bool flag);
    virtual bool SetScript(const std::string& text) { return SetScriptText(text, false); }
    // The name of what the text defines; a plain text asset answers a shared empty string.
    virtual const std::string& GetScriptClassName() const;
    void SetScriptDirect(const std::string& text) { m_Script = text; }
    const std::string& GetScript() const { return m_Script; }
    const std::string& GetPathName() const { return m_PathName; }
    void SetPathName(const std::string& path) { m_PathName = path; }

protected:
    // The NamedObject fields only (script assets serialize their own fields after them).
    template <class TransferFunction> void TransferNamedObjectFields(TransferFunction& transfer) {
        NamedObject::Transfer(transfer);
    }

private:
    std::string m_PathName;
    std::string m_Script;
};

template <class TransferFunction> void TextAsset::Transfer(TransferFunction& transfer) {
    NamedObject::Transfer(transfer);
    transfer.Transfer(m_Script, "m_Script");
    transfer.Align();
    transfer.Transfer(m_PathName, "m_PathName");
    transfer.Align();
}

// What scripts read (TextAsset.text and TextAsset.bytes): a new script string made from the text
// as a NUL-terminated text (it stops at the first zero byte), and a new array of System.Byte
// holding every byte. The caller owns one count of each.
ScriptingObjectPtr TextAssetTextForScripts(const TextAsset& asset);
ScriptingArrayPtr TextAssetBytesForScripts(const TextAsset& asset);
