/*
 * Registers the text asset class, stores its text and hands that text to scripts. Both script
 * getters read the same m_Script through GetScript, one as a string and one as bytes, and make a
 * new script object on each call.
 */
#include "Ferrox/TextAsset.h"

#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Ferrox/ScriptingWrappers.h"
#include "Serialize/TransferMacros.h"
#include "ferrox/runtime/Runtime.h"

#include <cstring>

void TextAsset::RegisterClass() {
    if (FindClassRecord(ClassID_NamedObject) == nullptr)
        NamedObject::RegisterClass();
    ::RegisterClass(kClassID, ClassID_NamedObject, "TextAsset", sizeof(TextAsset),
                    &ProduceObject<TextAsset>, false);
}

IMPLEMENT_OBJECT_SERIALIZE(TextAsset)

bool TextAsset::SetScriptText(const std::string& text, bool) {
    m_Script = text;
    return true;
}

const std::string& TextAsset::GetScriptClassName() const {
    static const std::string kEmpty;
    return kEmpty;
}

ScriptingObjectPtr TextAssetTextForScripts(const TextAsset& asset) {
    return CreateScriptingString(asset.GetScript().c_str());
}

ScriptingArrayPtr TextAssetBytesForScripts(const TextAsset& asset) {
    ScriptingClassPtr byteClass = ferrox::ClassFromName(ferrox::CorlibImage(), "System", "Byte");
    const std::string& bytes = asset.GetScript();
    ScriptingArrayPtr array =
        CreateScriptingArray(byteClass, static_cast<std::int32_t>(bytes.size()));
    // An empty text skips the copy. The element width of 1 makes the array a plain byte run, so
    // "abc" fills elements 0 to 2.
    if (array != nullptr && !bytes.empty())
        std::memcpy(GetScriptingArrayElementPtr(array, 0, 1), bytes.data(), bytes.size());
    return array;
}
