#include "SampleLevel.h"

#include "Core/BaseObject/ClassIDs.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/Log/ConsoleCallbackAccess.h"
#include "Ferrox/FerroxBehaviour.h"
#include "Ferrox/FerroxScript.h"
#include "Persistence/PersistentManager.h"
#include "Scene/Transform.h"
#include "UI/Shell/Common/ShellComponents.h"

#include <type_traits>

namespace sample_content {
namespace {

namespace shellCommon = Vorn::Tarnwick::UIIoC::Game::Common;

// Every field of the class is a string: the writer writes only strings.
#define SAMPLE_LEVELSTART_STRING_FIELD(type_, name_, flags_)                                       \
    static_assert(std::is_same_v<type_, ferrox::StringRef>, "LevelStart field " #name_);
VORN_LEVELSTART_FIELDS(SAMPLE_LEVELSTART_STRING_FIELD)
#undef SAMPLE_LEVELSTART_STRING_FIELD

#define SAMPLE_LEVELSTART_FIELD_NAME(type_, name_, flags_) #name_,
constexpr const char* kClassFields[] = {VORN_LEVELSTART_FIELDS(SAMPLE_LEVELSTART_FIELD_NAME)};
#undef SAMPLE_LEVELSTART_FIELD_NAME

void LevelAppendInt32(std::vector<uint8_t>& bytes, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// A string field: its length, its bytes, padding to 4.
void LevelAppendString(std::vector<uint8_t>& bytes, const std::string& text) {
    LevelAppendInt32(bytes, static_cast<uint32_t>(text.size()));
    bytes.insert(bytes.end(), text.begin(), text.end());
    while (bytes.size() % 4 != 0)
        bytes.push_back(0);
}

} // namespace

std::vector<std::pair<std::string, std::string>> LevelStartFields() {
    return {{"awakeInjection", kLevelStartAwakeInjection},
            {"startInjection", kLevelStartStartInjection}};
}

bool LevelStartFieldBytes(const std::vector<std::pair<std::string, std::string>>& fields,
                          std::vector<uint8_t>& bytes, std::string& error) {
    bytes.clear();
    const size_t count = std::size(kClassFields);
    for (size_t i = 0; i < std::max(count, fields.size()); ++i) {
        const std::string declared = i < fields.size() ? fields[i].first : "(none)";
        const std::string inClass = i < count ? kClassFields[i] : "(none)";
        if (declared != inClass) {
            error = "LevelStart field " + std::to_string(i) + " is " + inClass +
                    " in the class but " + declared + " in the sample";
            bytes.clear();
            return false;
        }
        LevelAppendString(bytes, fields[i].second);
    }
    return true;
}

// The script assets are made first so that each behaviour can be bound to its own; where they sit
// in the file is the declaration's choice.
void AddScriptedObject(const data_folder_writer::DataFolderSpec::CreateObject& create,
                       const ScriptedObject& declared, const std::string& assembly) {
    std::vector<FerroxScript*> scripts;
    for (const auto& behaviour : declared.behaviours) {
        auto* script = static_cast<FerroxScript*>(create(behaviour.script, FerroxScript::kClassID));
        if (script == nullptr)
            return;
        script->SetName(behaviour.className);
        script->Init(std::string(), behaviour.className, behaviour.nameSpace, assembly, false);
        scripts.push_back(script);
    }
    auto* go = static_cast<GameObject*>(create(declared.gameObject, ClassID_GameObject));
    auto* transform = static_cast<Transform*>(create(declared.transform, Transform::kClassID));
    if (go == nullptr || transform == nullptr)
        return;
    go->SetName(declared.name);
    go->SetSelfActiveInternal(true);
    go->AddComponentInternal(transform);
    for (size_t i = 0; i < declared.behaviours.size(); ++i) {
        auto* behaviour = static_cast<FerroxBehaviour*>(
            create(declared.behaviours[i].behaviour, FerroxBehaviour::kClassID));
        if (behaviour == nullptr)
            return;
        go->AddComponentInternal(behaviour);
        behaviour->SetEnabledFlagInternal(true);
        // The writer has no script image of the game: binding the script reports it missing,
        // which says nothing about the file written (the player binds it from the game's image).
        const ConsoleCallback previous = GetConsoleCallback();
        SetConsoleCallback([](int, const char*, va_list) { return 0; });
        behaviour->SetScript(scripts[i]->GetInstanceID());
        SetConsoleCallback(previous);
    }
}

bool AddLevelStart(data_folder_writer::DataFolderSpec& spec, std::string& error) {
    if (spec.scriptAssemblies.empty()) {
        error = "the level start needs the game's script assembly";
        return false;
    }
    std::vector<uint8_t> fields;
    if (!LevelStartFieldBytes(LevelStartFields(), fields, error))
        return false;
    spec.levelZeroScriptFields.emplace_back(kLevelStartBehaviourPathID, std::move(fields));
    // The launcher carries the build tag.
    spec.levelZeroBuildTag = false;
    const std::string assembly = spec.buildTagAssembly;
    const ScriptedObject start{kLevelStartPathID,
                               kLevelStartTransformPathID,
                               kLevelStartName,
                               {{kLevelStartScriptPathID, kLevelStartBehaviourPathID,
                                 kLevelStartName, shellCommon::kShellNamespace}}};
    const ScriptedObject launcher{kEnvLauncherPathID,
                                  kEnvLauncherTransformPathID,
                                  kEnvLauncherName,
                                  {{kEnvLauncherQualityScriptPathID, kEnvLauncherQualityPathID,
                                    kQualityManagerClass, kQualityManagerNamespace},
                                   {kEnvLauncherBuildTagScriptPathID, kEnvLauncherBuildTagPathID,
                                    kBuildTagClass, kBuildTagNamespace}}};
    auto scene = std::move(spec.levelZeroScene);
    spec.levelZeroScene = [scene, assembly, start, launcher](
                              const data_folder_writer::DataFolderSpec::CreateObject& create) {
        if (scene)
            scene(create);
        AddScriptedObject(create, start, assembly);
        AddScriptedObject(create, launcher, assembly);
    };
    return true;
}

} // namespace sample_content
