/*
 * Opens the script assemblies listed in the serialized data, answers class look-ups against them
 * and tracks the script assets by instance ID. Loading fills the names and IDs, and waking then
 * opens the images on which the look-ups depend. The free functions reach the manager through its
 * context slot, and most of them yield null while the slot is empty. The run time itself has to be
 * started first, through InitializeScriptingRuntime.
 */
#include "Ferrox/FerroxManager.h"

#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Core/BaseObject/PPtr.h"
#include "Core/Log/FormatString.h"
#include "Core/Log/LogMessage.h"
#include "Ferrox/FerroxScript.h"
#include "Ferrox/InternalCallRegistration.h"
#include "Ferrox/ScriptingExceptions.h"
#include "Player/SettingsTransfer.h"
#include "Serialize/TransferMacros.h"
#include "ferrox/runtime/Runtime.h"

#include <vector>

namespace {

// m_Scripts: a "set" of script references, streamed like a vector.
template <class TransferFunction>
void TransferScriptSet(TransferFunction& transfer, std::set<std::int32_t>& scripts) {
    using Ref = PPtr<FerroxScript>;
    // A type tree describes the layout only, so one sample element stands for the whole set and
    // the IDs in it are never visited.
    if constexpr (std::is_same_v<TransferFunction, TypeTreeBuilder>) {
        transfer.BeginTransfer("m_Scripts", "set", &scripts, 0);
        transfer.BeginArrayTransfer("Array", "Array", nullptr, 0);
        Ref element;
        transfer.Transfer(element, "data");
        transfer.EndArrayTransfer();
        transfer.EndTransfer();
    } else {
        // The stream holds references, not bare IDs, so the set is copied into a temporary vector
        // that reading and remapping can alter. A set cannot be changed in place, since its
        // elements are its sort keys.
        std::vector<Ref> references;
        references.reserve(scripts.size());
        for (std::int32_t id : scripts)
            references.emplace_back(id);
        transfer.Transfer(references, "m_Scripts");
        if constexpr (TransferFunction::IsReading() ||
                      std::is_same_v<TransferFunction, RemapPPtrTransfer>) {
            // Reading (or remapping) replaces the set; a reference read twice counts once.
            scripts.clear();
            for (const Ref& reference : references)
                scripts.insert(reference.GetInstanceID());
        }
    }
}

// One string of m_AssemblyNames: its bytes are padded to a multiple of 4, each on its own.
struct AlignedStreamString {
    std::string text;
    template <class TransferFunction> void Transfer(TransferFunction& transfer) {
        transfer.Transfer(text, "data");
        transfer.Align();
    }
};

// The padding belongs to each element, not to the array, so a plain string vector would give
// another layout. A 5-byte string, for example, is followed by 3 bytes of padding before the next
// one starts. The type-tree branch has to describe the same layout as the wrapper struct streams.
template <class TransferFunction>
void TransferAlignedStrings(TransferFunction& transfer, std::vector<std::string>& strings,
                            const char* name) {
    if constexpr (std::is_same_v<TransferFunction, TypeTreeBuilder>) {
        transfer.BeginTransfer(name, "vector", &strings, 0);
        transfer.BeginArrayTransfer("Array", "Array", nullptr, 0);
        std::string element;
        transfer.Transfer(element, "data");
        transfer.Align();
        transfer.EndArrayTransfer();
        transfer.EndTransfer();
    } else {
        std::vector<AlignedStreamString> items;
        // When reading, the list starts empty and the stream decides its size; when writing, it is
        // filled first from the strings.
        if constexpr (!TransferFunction::IsReading()) {
            items.reserve(strings.size());
            for (const std::string& text : strings)
                items.push_back({text});
        }
        transfer.Transfer(items, name);
        if constexpr (TransferFunction::IsReading()) {
            strings.clear();
            strings.reserve(items.size());
            for (AlignedStreamString& item : items)
                strings.push_back(std::move(item.text));
        }
    }
}

} // namespace

FerroxManager::FerroxManager(MemLabelId label, ObjectCreationMode mode)
    : ScriptingManager(label, mode) {}

FerroxManager::~FerroxManager() {
    // AwakeFromLoad installs the filter; it is taken out here so that the log does not call it
    // once the manager is gone.
    SetLogPreFilterCallback(nullptr);
}

void FerroxManager::RegisterClass() {
    // The base class has to be on record before this class names it as its parent; the check keeps
    // it from being registered twice.
    if (FindClassRecord(ClassID_GlobalGameManager) == nullptr)
        GlobalGameManager::RegisterClass();
    ::RegisterClass(kClassID, ClassID_GlobalGameManager, "FerroxManager", sizeof(FerroxManager),
                    &ProduceObject<FerroxManager>, false);
}

template <class TransferFunction> void FerroxManager::Transfer(TransferFunction& transfer) {
    // The order of these calls is the order of the data in the stream, base fields first, so
    // reordering them changes the format.
    GlobalGameManager::Transfer(transfer);
    SetTransferVersion(transfer, kVersion);
    TransferScriptSet(transfer, m_Scripts);
    TransferAlignedStrings(transfer, m_AssemblyNames, "m_AssemblyNames");
}

IMPLEMENT_OBJECT_SERIALIZE(FerroxManager)

void FerroxManager::AwakeFromLoad(AwakeFromLoadMode mode) {
    ScriptingManager::AwakeFromLoad(mode);
    // Images keep the index of their name, and an empty name leaves a null slot instead of closing
    // the gap: names A, empty, B give image, null, image. Code that walks the images therefore
    // tests for null.
    m_AssemblyImages.assign(m_AssemblyNames.size(), nullptr);
    for (std::size_t i = 0; i < m_AssemblyNames.size(); ++i)
        if (!m_AssemblyNames[i].empty())
            m_AssemblyImages[i] = ferrox::OpenAssembly(m_AssemblyNames[i]);
    // Look-ups by name search m_AssemblyImages, so the images have to be open before the common
    // classes and the class ID table are set up.
    InitCommonClasses();
    RebuildClassIDToScriptingClass();
    SetLogPreFilterCallback(&ScriptLogPreFilter);
}

ScriptingClassPtr FerroxManager::FindClass(const char*, const char* ns,
                                           const char* className) const {
    // The first match wins: a class in the core library hides one of the same namespace and name
    // in the opened assemblies, and an earlier assembly hides a later one.
    if (ScriptingClassPtr cls = ferrox::ClassFromName(ferrox::CorlibImage(), ns, className))
        return cls;
    for (const ferrox::Image* image : m_AssemblyImages)
        if (image != nullptr)
            if (ScriptingClassPtr cls = ferrox::ClassFromName(image, ns, className))
                return cls;
    return nullptr;
}

ScriptingClassPtr FerroxManager::GetEngineClassInNamespace(const char* className, const char* ns,
                                                           bool quiet) const {
    ScriptingClassPtr cls = nullptr;
    // Index 0 is the engine's own library, so the order of m_AssemblyNames matters. With no names
    // loaded, or with that slot null, the class counts as not found.
    if (!m_AssemblyImages.empty() && m_AssemblyImages[0] != nullptr)
        cls = ferrox::ClassFromName(m_AssemblyImages[0], ns, className);
    // The quiet flag only silences the log; null is returned either way, and callers have to be
    // ready for it.
    if (cls == nullptr && !quiet)
        LogMessage(FormatString("Ferrox Class %s couldn't be found! This might lead to random "
                                "crashes later on!",
                                className),
                   0, "", __LINE__, kLogModeError);
    return cls;
}

int FerroxManager::GetAssemblyIndex(const ferrox::Image* image) const {
    for (std::size_t i = 0; i < m_AssemblyImages.size(); ++i)
        if (m_AssemblyImages[i] == image)
            return static_cast<int>(i);
    // -1 says that the image is not among those opened here.
    return -1;
}

// Walks the IDs in ascending order and returns the first script that matches, so with several
// candidates the lowest instance ID wins. The search also prunes the set as it goes, which is why
// it is not const; entries behind the match are not looked at.
template <class Match> FerroxScript* FerroxManager::FindScript(Match match) {
    for (auto it = m_Scripts.begin(); it != m_Scripts.end();) {
        Object* object = ResolveInstanceID(*it);
        auto* script = object != nullptr && object->IsDerivedFrom(FerroxScript::kClassID)
                           ? static_cast<FerroxScript*>(object)
                           : nullptr;
        if (script == nullptr) {
            // A destroyed script asset: drop its entry and go on.
            it = m_Scripts.erase(it);
            continue;
        }
        if (match(*script))
            return script;
        ++it;
    }
    return nullptr;
}

// Compares the bare class name only; of two scripts with the same name in different namespaces,
// the one with the lower instance ID is returned. FindFerroxScriptByFullName tells them apart.
FerroxScript* FerroxManager::FindFerroxScriptByClassName(const char* className) {
    return FindScript(
        [&](const FerroxScript& script) { return script.GetScriptClassName() == className; });
}

FerroxScript* FerroxManager::FindFerroxScriptForClass(ScriptingClassPtr klass) {
    // A script whose class was not found has a cache with a null class, so a null argument would
    // otherwise match such a script.
    if (klass == nullptr)
        return nullptr;
    return FindScript([&](const FerroxScript& script) {
        return script.GetCache() != nullptr && script.GetCache()->GetClass() == klass;
    });
}

FerroxScript* FerroxManager::FindFerroxScriptByFullName(const char* className, const char* ns,
                                                        const char* assemblyName) {
    // All three parts have to be equal, including any extension in the assembly name: a script
    // made by CreateFerroxScript from image Game is stored under Game.dll.
    return FindScript([&](const FerroxScript& script) {
        return script.GetScriptClassName() == className && script.GetNamespace() == ns &&
               script.GetAssemblyName() == assemblyName;
    });
}

bool InitializeScriptingRuntime(std::span<const ferrox::ImageDefinition> images, int argc,
                                const char* const* argv) {
    // Internal calls are registered before the domain is created, so they are in place when the
    // run time starts. If the start fails, the command line is not handed over and the caller gets
    // false.
    RegisterInternalCallsAndModules();
    if (!ferrox::Initialize("Ferrox Root Domain", images))
        return false;
    ferrox::SetCommandLine(argc, argv);
    return true;
}

int ScriptingRuntimeInit(const char* dataFolder, const char* configFolder) {
    // A null folder is passed on as an empty string.
    ferrox::SetDataFolder(dataFolder != nullptr ? dataFolder : "");
    ferrox::SetConfigFolder(configFolder != nullptr ? configFolder : "");
    return 1;
}

FerroxManager* GetFerroxManagerOrNull() {
    Object* manager = GetManagerFromContext(kFerroxManager);
    // The class ID is compared before the cast, so an empty slot or a manager of another class
    // gives null.
    return manager != nullptr && manager->GetClassID() == FerroxManager::kClassID
               ? static_cast<FerroxManager*>(manager)
               : nullptr;
}

FerroxManager* GetFerroxManagerPtr() {
    return GetFerroxManagerOrNull();
}

FerroxManager& GetFerroxManager() {
    // Requires a script manager in the slot. Code that can run before one is loaded, or after it
    // is gone, uses GetFerroxManagerOrNull and tests the result.
    return *GetFerroxManagerOrNull();
}

ScriptingClassPtr FindScriptingClass(const char* assemblyName, const char* ns,
                                     const char* className) {
    FerroxManager* manager = GetFerroxManagerOrNull();
    return manager != nullptr ? manager->FindClass(assemblyName, ns, className) : nullptr;
}

ScriptingClassPtr GetEngineScriptingClass(const char* className, bool quiet) {
    FerroxManager* manager = GetFerroxManagerOrNull();
    return manager != nullptr ? manager->GetEngineClass(className, quiet) : nullptr;
}

ScriptingClassPtr GetEngineScriptingClassInNamespace(const char* className, const char* ns,
                                                     bool quiet) {
    FerroxManager* manager = GetFerroxManagerOrNull();
    return manager != nullptr ? manager->GetEngineClassInNamespace(className, ns, quiet) : nullptr;
}

void AddFerroxScriptToManager(FerroxScript* script) {
    // The set ignores an ID it already holds, so adding a script twice does no harm. Without a
    // manager nothing is recorded.
    if (FerroxManager* manager = GetFerroxManagerOrNull())
        manager->m_Scripts.insert(script != nullptr ? script->GetInstanceID() : 0);
}
