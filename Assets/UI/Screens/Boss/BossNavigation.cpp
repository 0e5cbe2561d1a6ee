/*
 * Describes the boss screens' navigation events, commands and factories to the runtime and
 * registers them in an image under the boss namespace. Each class appears twice: a describe macro
 * at namespace level gives its definition, and RegisterBossNavigationClasses adds it to the image.
 * Some classes are handled through list macros and others are written out by name, so a new class
 * may need an entry in both places.
 */
#include "UI/Screens/Boss/BossNavigation.h"

#include "Game/Model/State/Infusions/InfusionRecords.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::UIIoC::Game::Boss {

// These five events record fields and so are described one by one; the plain events below have
// none to record and share a single macro.
FERROX_DESCRIBE(EvtShowBossCreation){
    VORN_EVTSHOWBOSSCREATION_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(EvtShowBossSettings){
    VORN_EVTSHOWBOSSSETTINGS_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(EvtShowBossRewardList){
    VORN_EVTSHOWBOSSREWARDLIST_FIELDS(
        FERROX_RECORD_FIELD)} FERROX_DESCRIBE(EvtShowBossResultedReward){
    VORN_EVTSHOWBOSSRESULTEDREWARD_FIELDS(
        FERROX_RECORD_FIELD)} FERROX_DESCRIBE(EvtShowBossChooseAction){
    VORN_EVTSHOWBOSSCHOOSEACTION_FIELDS(FERROX_RECORD_FIELD)}
#define VORN_BOSS_DESCRIBE_EVENT(Name_)                                                            \
    FERROX_DESCRIBE(Name_) {}
// The same list is expanded again in the registration, so an event added to it is both described
// and registered. The exit commands differ: their list drives only the describing, and each one is
// registered by name further down.
VORN_BOSS_PLAIN_EVENTS(VORN_BOSS_DESCRIBE_EVENT)
#undef VORN_BOSS_DESCRIBE_EVENT

    VORN_DESCRIBE_SHELL_DELEGATE(ShowBossCreation) VORN_DESCRIBE_SHELL_DELEGATE(ShowBossSettings)
        VORN_DESCRIBE_SHELL_DELEGATE(ShowBossRewardList)
            VORN_DESCRIBE_SHELL_DELEGATE(ShowBossResultedReward)
                VORN_DESCRIBE_SHELL_DELEGATE(ShowBossRefillStamina)
                    VORN_DESCRIBE_SHELL_DELEGATE(ShowBossHPRestoration)
#define VORN_BOSS_DESCRIBE_EXIT(Name_, Event_) VORN_DESCRIBE_SHELL_DELEGATE(Name_)
                        VORN_BOSS_EXIT_COMMANDS(VORN_BOSS_DESCRIBE_EXIT)
#undef VORN_BOSS_DESCRIBE_EXIT
                            VORN_DESCRIBE_SHELL_DELEGATE(BossDigestFactory)
                                VORN_DESCRIBE_SHELL_DELEGATE(BossFightViewModelFactory)

                                    void RegisterBossNavigationClasses(ferrox::Image& image) {
    ferrox::RegisterClass<EvtShowBossCreation>(image, kBossNamespace);
    ferrox::RegisterClass<EvtShowBossSettings>(image, kBossNamespace);
    ferrox::RegisterClass<EvtShowBossRewardList>(image, kBossNamespace);
    ferrox::RegisterClass<EvtShowBossResultedReward>(image, kBossNamespace);
    ferrox::RegisterClass<EvtShowBossChooseAction>(image, kBossNamespace);
// The helper macro exists only for the next expansion and is undefined straight after it.
#define VORN_BOSS_REGISTER_EVENT(Name_) ferrox::RegisterClass<Name_>(image, kBossNamespace);
    VORN_BOSS_PLAIN_EVENTS(VORN_BOSS_REGISTER_EVENT)
#undef VORN_BOSS_REGISTER_EVENT
    // The registration's nested commands.
#define VORN_BOSS_REGISTER_NESTED(Name_)                                                           \
    ferrox::RegisterClass<Name_>(image, kBossNamespace, "BossScreenRegistration/" #Name_);
    VORN_BOSS_REGISTER_NESTED(ShowBossCreation)
    VORN_BOSS_REGISTER_NESTED(ShowBossSettings)
    VORN_BOSS_REGISTER_NESTED(ShowBossRewardList)
    VORN_BOSS_REGISTER_NESTED(ShowBossResultedReward)
    VORN_BOSS_REGISTER_NESTED(ShowBossRefillStamina)
    VORN_BOSS_REGISTER_NESTED(ShowBossHPRestoration)
    VORN_BOSS_REGISTER_NESTED(ExitBossCreation)
    VORN_BOSS_REGISTER_NESTED(ExitBossSettings)
    VORN_BOSS_REGISTER_NESTED(ExitBossRewardList)
    VORN_BOSS_REGISTER_NESTED(ExitBossResultedReward)
    VORN_BOSS_REGISTER_NESTED(ExitBossRefillStamina)
    VORN_BOSS_REGISTER_NESTED(ExitBossHPRestoration)
    VORN_BOSS_REGISTER_NESTED(BossFightViewModelFactory)
#undef VORN_BOSS_REGISTER_NESTED
    ferrox::RegisterClass<ExitBossChooseAction>(image, kBossNamespace);
    // Registered under its own name, like ExitBossChooseAction above, whereas the nested commands
    // get a prefixed one: ShowBossCreation becomes "BossScreenRegistration/ShowBossCreation".
    ferrox::RegisterClass<BossDigestFactory>(image, kBossNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Boss
