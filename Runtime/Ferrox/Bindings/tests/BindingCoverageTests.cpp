// The waiting list against the registration tables: no name that a binding library of the
// player's boot registers may still be listed as waiting, and every internal call that a
// script class of engine-api names (read from the sources) either resolves to a registered
// body or is listed as waiting for its module.
#include "Animation/ScriptBindings/AnimationBindings.h"
#include "Animator/ScriptBindings/AnimatorBindings.h"
#include "Audio/ScriptBindings/AudioBindings.h"
#include "Camera/ScriptBindings/CameraBindings.h"
#include "Camera/ScriptBindings/GLBindings.h"
#include "Ferrox/Bindings/ScriptBindings.h"
#include "Ferrox/InternalCallRegistration.h"
#include "Lights/ScriptBindings/LightBindings.h"
#include "Meshes/ScriptBindings/MeshBindings.h"
#include "Particles/ScriptBindings/ParticleBindings.h"
#include "Physics/ScriptBindings/PhysicsBindings.h"
#include "RenderTextures/ScriptBindings/RenderTextureBindings.h"
#include "Shaders/ScriptBindings/ShaderBindings.h"
#include "Sprites/ScriptBindings/SpriteBindings.h"
#include "Terrain/ScriptBindings/TerrainBindings.h"
#include "Text/ScriptBindings/TextBindings.h"
#include "Textures/ScriptBindings/TextureBindings.h"
#include "UI/ScriptBindings/UIBindings.h"
#include "engine-api/IMGUI/IMGUIBindings.h"
#include "engine-api/Math/AnimationCurveBindings.h"
#include "engine-api/Math/RectOffsetBindings.h"
#include "ferrox/runtime/InternalCalls.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <span>
#include <sstream>
#include <string>
#include <vector>

namespace TARNWICK_TEST_UNIT {

namespace {

struct Table {
    const char* library;
    std::span<const InternalCallEntry> calls;
};

// Every table the player's boot registers: the bridge's own modules and the engine modules'.
std::vector<Table> BootTables() {
    std::vector<Table> tables;
    for (const ScriptBindingModule& module : ScriptBindingModules())
        tables.push_back({module.name, module.calls});
    tables.push_back({"textures", TextureInternalCalls()});
    tables.push_back({"render textures", RenderTextureInternalCalls()});
    tables.push_back({"shaders", ShaderInternalCalls()});
    tables.push_back({"meshes", MeshInternalCalls()});
    tables.push_back({"cameras", CameraInternalCalls()});
    tables.push_back({"immediate drawing", GLInternalCalls()});
    tables.push_back({"sprites", SpriteInternalCalls()});
    tables.push_back({"lights", LightInternalCalls()});
    tables.push_back({"physics", PhysicsInternalCalls()});
    tables.push_back({"particles", ParticleInternalCalls()});
    tables.push_back({"text", TextInternalCalls()});
    tables.push_back({"immediate-mode GUI", OndraEngine::IMGUIBindingCalls()});
    tables.push_back({"animation curves", OndraEngine::AnimationCurveBindingCalls()});
    tables.push_back({"rect offsets", OndraEngine::RectOffsetBindingCalls()});
    tables.push_back({"rect transforms", RectTransformInternalCalls()});
    tables.push_back({"canvas groups", CanvasGroupInternalCalls()});
    tables.push_back({"canvas renderers", CanvasRendererInternalCalls()});
    tables.push_back({"canvases", CanvasInternalCalls()});
    tables.push_back({"animation", AnimationInternalCalls()});
    tables.push_back({"animator", AnimatorInternalCalls()});
    tables.push_back({"audio", AudioInternalCalls()});
    tables.push_back({"terrain", TerrainInternalCalls()});
    return tables;
}

// The internal-call names of engine-api's script classes: the string literals naming an
// "OndraEngine...::..." call (adjacent literals joined first).
std::set<std::string> ScriptSideNames() {
    std::set<std::string> names;
    const std::regex joined("\"\\s*\"");
    const std::regex call("\"(OndraEngine[A-Za-z0-9_.]*::[^\"]+)\"");
    for (const auto& entry : std::filesystem::recursive_directory_iterator(ONDRA_ENGINE_API_DIR)) {
        const std::string path = entry.path().string();
        if (!entry.is_regular_file() || entry.path().extension() != ".cpp" ||
            path.find("/tests/") != std::string::npos)
            continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        const std::string source = std::regex_replace(text.str(), joined, "");
        for (std::sregex_iterator it(source.begin(), source.end(), call), end; it != end; ++it)
            if (const std::string name = (*it)[1].str(); name.back() != '_')
                names.insert(name); // a name ending in "_" is a prefix a macro completes
    }
    return names;
}

TEST(BindingCoverageTest, NoRegisteredNameIsStillWaiting) {
    for (const Table& table : BootTables())
        for (const InternalCallEntry& entry : table.calls)
            EXPECT_FALSE(IsWaitingInternalCall(entry.name))
                << entry.name << " is registered by the " << table.library
                << " bindings but still listed in WaitingInternalCalls.inc";
}

TEST(BindingCoverageTest, EveryScriptClassCallResolvesOrWaits) {
    for (const Table& table : BootTables())
        RegisterInternalCalls(table.calls);
    const std::set<std::string> names = ScriptSideNames();
    ASSERT_GT(names.size(), 500u) << "the engine-api sources were not found";
    for (const std::string& name : names)
        EXPECT_TRUE(ferrox::ResolveInternalCall(name) != nullptr ||
                    IsWaitingInternalCall(name.c_str()))
            << name << " resolves to no body and is not on the waiting list";
}

// A name registered twice by two tables would make one body silently replace the other.
TEST(BindingCoverageTest, NoNameIsRegisteredByTwoTables) {
    std::set<std::string> seen;
    for (const Table& table : BootTables())
        for (const InternalCallEntry& entry : table.calls)
            EXPECT_TRUE(seen.insert(entry.name).second)
                << entry.name << " is registered again by the " << table.library << " bindings";
}

} // namespace

} // namespace TARNWICK_TEST_UNIT
