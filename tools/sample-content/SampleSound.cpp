/*
 * Builds the sound manager's configuration object for the data folder. SampleSoundConfiguration
 * fills a declaration from the sample's effects, SoundConfigurationBytes checks the field names
 * and turns the declaration into bytes, and SoundConfigurationResource hands those to
 * ScriptedDataResource. That last step is general: the effect definitions go through it too. The
 * engine objects are created only when the returned resource's make is called.
 */
#include "SampleSound.h"

#include "Core/Log/ConsoleCallbackAccess.h"
#include "Ferrox/FerroxBehaviour.h"
#include "Ferrox/FerroxScript.h"
#include "SampleSoundEffects.h"
#include "ScriptFieldBytes.h"
#include "SoundManager/ConfigurationAsset.h"

namespace sample_content {
namespace {

namespace sound = Vorn::SoundManager::Internals;

// Each entry becomes its name as a string and a comma, and a trailing comma is legal in a braced
// list. The vectors are filled during static initialisation, so another file's static initialiser
// must not call SoundConfigurationBytes.
#define SAMPLE_SOUND_FIELD_NAME(type_, name_, flags_) #name_,
const std::vector<std::string> kSoundConfigurationFields = {
    VORN_SOUNDMANAGERCONFIGURATIONDATA_FIELDS(SAMPLE_SOUND_FIELD_NAME)};
const std::vector<std::string> kMapEntryFields = {
    VORN_IDTOASSETPATH_FIELDS(SAMPLE_SOUND_FIELD_NAME)};
const std::vector<std::string> kPoolFields = {VORN_POOLSETTINGS_FIELDS(SAMPLE_SOUND_FIELD_NAME)};
#undef SAMPLE_SOUND_FIELD_NAME

} // namespace

SoundConfigurationDeclaration SampleSoundConfiguration() {
    SoundConfigurationDeclaration declared;
    // The map names every effect the sample defines, at its definition's asset path.
    for (const SoundEffectDeclaration& effect : SampleSoundEffects())
        declared.map.emplace_back(effect.id, effect.assetPath);
    declared.lastFolder = "Assets/Resources/Conf/SoundManager/Effects";
    declared.sharedPools = {{"UI", 4}, {"Music", 1}};
    return declared;
}

// Spelled out by hand, since the names stand for the order SoundConfigurationBytes writes in.
// Taken from the class's macros they would follow a change there, and the check could not notice
// it.
SoundFieldNames SampleSoundFieldNames() {
    return {{"Map", "LastSoundEffectConfigurationCreatedInFolder", "SharedPoolSettings"},
            {"ID", "AssetPath"},
            {"ID", "Size"}};
}

bool SoundConfigurationBytes(const SoundConfigurationDeclaration& declared,
                             const SoundFieldNames& names, std::vector<uint8_t>& bytes,
                             std::string& error) {
    bytes.clear();
    // All three checks run before the first append, so a mismatch leaves bytes empty.
    if (!SameFields(kSoundConfigurationClass, names.configuration, kSoundConfigurationFields,
                    error) ||
        !SameFields("IDtoAssetPath", names.mapEntry, kMapEntryFields, error) ||
        !SameFields("PoolSettings", names.pool, kPoolFields, error))
        return false;
    // A list of records: its count, then each record's fields in order.
    AppendInt32(bytes, static_cast<uint32_t>(declared.map.size()));
    for (const auto& [id, path] : declared.map) {
        AppendString(bytes, id);
        AppendString(bytes, path);
    }
    AppendString(bytes, declared.lastFolder);
    // The sample writes 2, then "UI", 4, "Music", 1; an empty list is just the count 0.
    AppendInt32(bytes, static_cast<uint32_t>(declared.sharedPools.size()));
    for (const auto& [id, size] : declared.sharedPools) {
        AppendString(bytes, id);
        AppendInt32(bytes, static_cast<uint32_t>(size));
    }
    return true;
}

data_folder_writer::DataFolderSpec::ResourceObject
ScriptedDataResource(const std::string& resourcePath, const std::string& name,
                     const char* className, const char* nameSpace, const std::string& assembly,
                     std::vector<uint8_t> fields) {
    data_folder_writer::DataFolderSpec::ResourceObject resource;
    resource.path = resourcePath;
    // name and assembly are copied, but className and nameSpace are captured as bare pointers, so
    // what they point to must outlive the resource.
    resource.make = [name, className, nameSpace,
                     assembly](const data_folder_writer::DataFolderSpec::CreateObject& create,
                               int32_t first) {
        // With first at 40, the object gets 40 and its script 41.
        auto* script = static_cast<FerroxScript*>(
            create(first + kScriptedDataScriptOffset, FerroxScript::kClassID));
        auto* data = static_cast<FerroxBehaviour*>(create(first, FerroxBehaviour::kClassID));
        if (script == nullptr || data == nullptr)
            return;
        script->SetName(className);
        script->Init(std::string(), className, nameSpace, assembly, false);
        data->SetName(name.c_str());
        // The writer has no script image of the game: binding reports the class missing, which
        // says nothing about the file written.
        const ConsoleCallback previous = GetConsoleCallback();
        SetConsoleCallback([](int, const char*, va_list) { return 0; });
        data->SetScript(script->GetInstanceID());
        // Put back right after the binding, so that messages from objects made later are still
        // reported.
        SetConsoleCallback(previous);
    };
    // Key 0 is the object's own place in the block; the script at 1 gets no fields here.
    resource.scriptFields = {{0, std::move(fields)}};
    return resource;
}

bool SoundConfigurationResource(const std::string& assembly,
                                data_folder_writer::DataFolderSpec::ResourceObject& resource,
                                std::string& error) {
    std::vector<uint8_t> bytes;
    if (!SoundConfigurationBytes(SampleSoundConfiguration(), SampleSoundFieldNames(), bytes, error))
        return false;
    resource = ScriptedDataResource(kSoundConfigurationPath, "Config", kSoundConfigurationClass,
                                    kSoundConfigurationNamespace, assembly, std::move(bytes));
    return true;
}

} // namespace sample_content
