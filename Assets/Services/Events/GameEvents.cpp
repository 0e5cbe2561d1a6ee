/*
 * Gives the game-event hub its starting state and describes it to the script runtime. The
 * constructor fills twelve callback fields with shared delegates that do nothing, and assigns no
 * other field. The field records come from the same macro list that declares the members in the
 * header, so both follow one order. Registration adds the two enumerations with their constant
 * names and then the hub class itself.
 */
#include "Services/Events/GameEvents.h"

#include "Game/Model/Chat/ChatMessages.h"
#include "Game/Model/Enums/AnalyticCodes.h"
#include "Game/Model/Reference/Items/ItemRefs.h"
#include "Game/Model/State/Infusions/InfusionRecords.h"
#include "Game/Model/Warfare/WarfareRecords.h"
#include "Game/Model/Warfare/WarfareRefs.h"
#include "Game/Rules/Infusions/InfusionOutcome.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Game/Rules/State/MissionRecords.h"
#include "Vornon/Protocol/Messages.h"
#include "ferrox/corlib/System/EnumInfo.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::Services::Analytics {

using namespace GameEventTypes;

FERROX_DESCRIBE(GameEvents){VORN_GAMEEVENTS_FIELDS(FERROX_RECORD_FIELD)}

GameEvents::GameEvents() {
    // One idle delegate is needed per signature, eight in all for twelve fields. As function-local
    // statics they are created on the first construction and shared by every later hub.
    static const ferrox::Ref<None> none = None::Static([] {});
    static const ferrox::Ref<OnBool> noBool = OnBool::Static([](bool) {});
    static const ferrox::Ref<OnText> noText = OnText::Static([](Text) {});
    static const ferrox::Ref<OnTwoTexts> noTwoTexts = OnTwoTexts::Static([](Text, Text) {});
    static const ferrox::Ref<OnTwoTextsError> noTwoTextsError =
        OnTwoTextsError::Static([](Text, Text, Error) {});
    static const ferrox::Ref<OnTextError> noTextError = OnTextError::Static([](Text, Error) {});
    static const ferrox::Ref<OnTwoTextsInt> noTwoTextsInt =
        OnTwoTextsInt::Static([](Text, Text, std::int32_t) {});
    // The error comes before the number here, and the parameter order has to match the alias in
    // the header.
    static const ferrox::Ref<OnTwoTextsErrorInt> noTwoTextsErrorInt =
        OnTwoTextsErrorInt::Static([](Text, Text, Error, std::int32_t) {});
    OnClientLoaded = none;
    OnForceUpdateProcessed = noBool;
    OnConfigLoadStarted = noTwoTexts;
    OnConfigLoadFinished = noTwoTexts;
    OnConfigLoadFinishedWithError = noTwoTextsError;
    OnABTestingResolutionStarted = noText;
    OnABTestingResolutionFinished = noTwoTexts;
    OnABTestingResolutionFinishedWithError = noTextError;
    OnRequestStarted = noTwoTexts;
    OnRequestFinished = noTwoTextsInt;
    OnRequestFinishedWithError = noTwoTextsErrorInt;
    // Shares its delegate object with OnClientLoaded, as both take no arguments.
    OnIntroShown = none;
}

ferrox::Ref<GameEvents> GameEvents::New() {
    return ferrox::New<GameEvents>();
}

void RegisterGameEventsClasses(ferrox::Image& image) {
    constexpr const char* ns = "Vorn.Tarnwick.Services.Analytics";
    ferrox::Class& feature = ferrox::RegisterEnum<GameFeature>(image, ns);
    // These names and values repeat the C++ enumeration by hand. An enumerator added in the header
    // must be added here too, with the same number, or scripts and C++ will disagree on it.
    ferrox::corlib::SetEnumConstants(&feature, {{"SinglePVE", 0},
                                                {"SinglePVP", 1},
                                                {"AW", 2},
                                                {"Boss", 3},
                                                {"Alliance", 4},
                                                {"Facilities", 5},
                                                {"Agents", 6},
                                                {"Gear", 7},
                                                {"Reputation", 8},
                                                {"Q", 9},
                                                {"IAP_Shop", 10},
                                                {"MB_Shop", 11},
                                                {"Special_Shop", 12},
                                                {"Events_Shop", 13},
                                                {"Class_Shop", 14},
                                                {"Guild_Chat", 15},
                                                {"Private_Chat", 16},
                                                {"Global_Chat", 17},
                                                {"Other", 18}});
    ferrox::Class& origin = ferrox::RegisterEnum<IAPOrigin>(image, ns);
    ferrox::corlib::SetEnumConstants(&origin, {{"GAME", 0}, {"STORE", 1}});
    // Registers the hub in the same image and namespace as its enumerations.
    ferrox::RegisterClass<GameEvents>(image, ns);
}

} // namespace Vorn::Tarnwick::Services::Analytics
