#include "Ferrox/TextAsset.h"

#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Serialize/TransferMacros.h"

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
