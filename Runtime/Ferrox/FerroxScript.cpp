/*
 * Stores the names that identify a script class and ties the asset to the shared method cache of
 * that class. Waking an asset resolves its names through the script manager and builds or finds
 * the cache, on which the asset then holds one counted reference. An asset made at run time takes
 * the same path: names first, then registration with the manager, then waking.
 */
#include "Ferrox/FerroxScript.h"

#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Ferrox/FerroxManager.h"
#include "Player/SettingsTransfer.h"
#include "Serialize/TransferMacros.h"
#include "ferrox/runtime/Class.h"

template <class TransferFunction> void FerroxScript::Transfer(TransferFunction& transfer) {
    TransferNamedObjectFields(transfer);
    SetTransferVersion(transfer, kVersion);
    transfer.Transfer(m_ExecutionOrder, "m_ExecutionOrder");
    transfer.Transfer(m_PropertiesHash, "m_PropertiesHash");
    transfer.Transfer(m_ClassName, "m_ClassName");
    // Strings have variable length, so the stream is aligned after each one and the next field
    // starts on a boundary.
    transfer.Align();
    transfer.Transfer(m_Namespace, "m_Namespace");
    transfer.Align();
    transfer.Transfer(m_AssemblyName, "m_AssemblyName");
    transfer.Align();
    transfer.Transfer(m_IsEditorScript, "m_IsEditorScript");
}

IMPLEMENT_OBJECT_SERIALIZE(FerroxScript)

void FerroxScript::RegisterClass() {
    // The text asset is the parent in the class registry and has to be recorded first.
    if (FindClassRecord(TextAsset::kClassID) == nullptr)
        TextAsset::RegisterClass();
    ::RegisterClass(kClassID, TextAsset::kClassID, "FerroxScript", sizeof(FerroxScript),
                    &ProduceObject<FerroxScript>, false);
}

FerroxScript::~FerroxScript() {
    if (m_Cache != nullptr)
        m_Cache->Release();
}

void FerroxScript::AwakeFromLoad(AwakeFromLoadMode mode) {
    TextAsset::AwakeFromLoad(mode);
    // Bit 2: created from code; the creator sets the class itself.
    if ((static_cast<int>(mode) & 2) == 0)
        RebuildCache();
}

void FerroxScript::AwakeFromLoadThreaded() {
    TextAsset::AwakeFromLoadThreaded();
    // Resolves the class on the loading thread already. The later AwakeFromLoad asks again and
    // then normally gets the same registered cache.
    RebuildCache();
}

void FerroxScript::Init(const std::string& text, const std::string& className,
                        const std::string& ns, const std::string& assemblyName,
                        bool isEditorScript) {
    SetScriptText(text, false);
    m_ClassName = className;
    m_Namespace = ns;
    m_AssemblyName = assemblyName;
    m_ExecutionOrder = 0;
    m_IsEditorScript = isEditorScript;
    // Init sets names only and leaves m_Cache as it was; the class takes effect with the next
    // RebuildCache or SetClass.
    AddFerroxScriptToManager(this);
}

void FerroxScript::RebuildCache() {
    SetClass(FindScriptingClass(m_AssemblyName.c_str(), m_Namespace.c_str(), m_ClassName.c_str()));
}

void FerroxScript::SetClass(ScriptingClassPtr klass) {
    ScriptCache* previous = m_Cache;
    // The new cache is acquired before the old one is released. For an unchanged class with this
    // script as sole user the count goes 2, 3, 2; releasing first would drop it to the registry's
    // 1, free the cache and build it again.
    m_Cache = BuildFerroxScriptCache(klass, GetInstanceID());
    if (previous != nullptr)
        previous->Release();
}

ScriptingClassPtr FerroxScript::GetClass() const {
    return m_Cache != nullptr ? m_Cache->GetClass() : nullptr;
}

std::string FerroxScript::GetFullClassName() const {
    return m_Namespace.empty() ? m_ClassName : m_Namespace + "." + m_ClassName;
}

int GetScriptTypeOfCache(const FerroxScript& script) {
    return script.GetCache() != nullptr ? script.GetCache()->scriptType : kScriptTypeNotInitialized;
}

FerroxScript* CreateFerroxScript(ScriptingClassPtr klass) {
    auto* script = CreateObjectOfClass<FerroxScript>(FerroxScript::kClassID, kMemTextAsset);
    if (script == nullptr)
        return nullptr;
    script->Reset();
    // Image Game becomes Game.dll; without a class or image the name stays empty.
    const std::string assembly =
        klass != nullptr && klass->image != nullptr ? klass->image->name + ".dll" : std::string();
    script->Init(std::string(), klass != nullptr ? klass->name : std::string(),
                 klass != nullptr ? klass->namespaze : std::string(), assembly, false);
    // Mode 4 has bit 2 clear, so AwakeFromLoad resolves the names just set and builds the cache.
    script->AwakeFromLoad(static_cast<AwakeFromLoadMode>(4));
    return script;
}
