/*
 * Gives the alliance push classes their runtime descriptions, their New functions and their
 * registration. The kinds come from one macro list that is expanded twice, so a kind added to that
 * list is described and registered together.
 */
#include "Game/Rules/AllianceRules/AlliancePushes.h"

#include "Foundation/Plexa/Collections/Generic/LinqDictionary.h"
#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "Game/Model/Reference/Alliances/AllianceRefs.h"
#include "Game/Model/State/Durables/Durables.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::Game::Model::Alliances::Pushes {

FERROX_DESCRIBE(AlliancePush) {
    VORN_ALLIANCEPUSH_FIELDS(FERROX_RECORD_FIELD)
}

// Set the timestamp before calling this. Later timestamps give higher revisions, and equal
// timestamps give equal ones.
void AlliancePush::GenerateRevision() {
    revision = timestamp.Ticks();
}

// Expands to the description and New for one kind; New creates the object and passes the player on
// to Ctor.
#define VORN_ALLIANCE_PUSH_BODY(Name_, FIELDS_)                                                    \
    FERROX_DESCRIBE(Name_){FIELDS_(FERROX_RECORD_FIELD)} ferrox::Ref<Name_> Name_::New(            \
        ferrox::StringRef player) {                                                                \
        ferrox::Ref<Name_> push = ferrox::New<Name_>();                                            \
        push->Ctor(std::move(player));                                                             \
        return push;                                                                               \
    }
VORN_ALLIANCE_PUSH_KINDS(VORN_ALLIANCE_PUSH_BODY)
#undef VORN_ALLIANCE_PUSH_BODY

void RegisterAlliancePushClasses(ferrox::Image& image) {
    constexpr const char* ns = "Vorn.Tarnwick.Game.Model.Alliances.Pushes";
    ferrox::RegisterClass<AlliancePush>(image, ns);
// Uses the local ns, so it is expanded inside this function and undefined right after.
#define VORN_ALLIANCE_PUSH_REGISTER(Name_, FIELDS_) ferrox::RegisterClass<Name_>(image, ns);
    VORN_ALLIANCE_PUSH_KINDS(VORN_ALLIANCE_PUSH_REGISTER)
#undef VORN_ALLIANCE_PUSH_REGISTER
}

} // namespace Vorn::Tarnwick::Game::Model::Alliances::Pushes
