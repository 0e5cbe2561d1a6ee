// Feeds arbitrary text to the readers of the boss texts the server sends: a fight-log line
// (mode byte bit 0 set) and a full boss id (bit 0 clear; bits 1-2 pick the scope, 3 being an
// unknown one). A script exception is an accepted answer; a crash, a leak, a sanitizer report
// or a line that does not read back the same once written again is a fault.
#include "Foundation/Plexa/PlexaRegistration.h"
#include "Game/Model/State/Dynamics/StateDynamics.h"
#include "Game/Model/State/Infusions/InfusionRecords.h"
#include "Game/Rules/Infusions/InfusionRules.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/testing/RuntimeStart.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>

namespace {

using Vorn::Tarnwick::Game::Model::Infusions::InfusionRules;
using Vorn::Tarnwick::Game::Model::State::Infusions::InfusionScope;

void RegisterBossTextImage(ferrox::Image& image) {
    Vorn::Plexa::RegisterPlexaClasses(image);
    Vorn::Tarnwick::Game::Model::State::Dynamics::RegisterDynamicsClasses(image);
    Vorn::Tarnwick::Game::Model::State::Infusions::RegisterInfusionClasses(image);
}

void WriteSeed(const std::string& path, std::uint8_t mode, std::string_view text) {
    std::ofstream out(path, std::ios::binary);
    out.put(static_cast<char>(mode));
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        std::exit(1);
    }
}

// Lines as the rules write them and ids of the three scopes, so the readers' deeper paths are
// reached from the start.
void WriteSeeds(const std::string& directory) {
    const std::string line = ferrox::ToUtf8(
        InfusionRules::GetLogString(ferrox::NewString("p1"), 2, 3, 40, -5, 61000).Get());
    WriteSeed(directory + "/log-0", 1, line);
    WriteSeed(directory + "/log-1", 1, "p_1_2_3_4_5");
    WriteSeed(directory + "/id-personal", 0 << 1,
              "_#playerId_p1_#shareTime_1700000000123_#infRefId_boss");
    WriteSeed(directory + "/id-alliance", 1 << 1, "a-7_#playerId_p1_#shareTime_5_#infRefId_boss");
    WriteSeed(directory + "/id-public", 2 << 1,
              "#public__#playerId_p_2_#shareTime_-1_#infRefId_boss");
}

void CheckLogLine(const ferrox::StringRef& text) {
    auto item = InfusionRules::ParseLogItem(text);
    if (!item)
        return;
    // What was read is written again by the rules' own form and must read back the same.
    auto again = InfusionRules::ParseLogItem(
        InfusionRules::GetLogString(item->playerId, item->stageId, item->targetId, item->bossDamage,
                                    item->playerDamage, item->timeMS));
    if (!again || again->stageId != item->stageId || again->targetId != item->targetId ||
        again->bossDamage != item->bossDamage || again->playerDamage != item->playerDamage ||
        again->timeMS != item->timeMS) {
        std::fprintf(stderr, "a fight-log line does not read back the same\n");
        std::abort();
    }
}

} // namespace

// With TARNWICK_FUZZ_WRITE_SEEDS=<directory> the target writes its seed corpus there and exits.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static const ferrox::ImageDefinition images[] = {{"Vorn.Game", &RegisterBossTextImage}};
    ferrox::harness::StartRuntimeOrAbort(images, ferrox::harness::ClassLibrary::CoreAndServices);
    if (const char* directory = std::getenv("TARNWICK_FUZZ_WRITE_SEEDS")) {
        WriteSeeds(directory);
        std::exit(0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const std::uint8_t mode = data[0];
    ferrox::StringRef text =
        ferrox::NewString(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
    try {
        if (mode & 1)
            CheckLogLine(text);
        else
            InfusionRules::ParseFullBossId(text, static_cast<InfusionScope>((mode >> 1) & 3));
    } catch (const ferrox::ScriptException&) {
    }
    return 0;
}
