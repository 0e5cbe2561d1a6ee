// The scripted war the war screens' pictures and the post-attack dialog's host test show: the
// war screens' test world (the real war digest over the war, alliance and play rules, the
// alliance digests, orders and timer its doubles), the shell's commands recorded, and the map
// view models with their markers as the screens' registrations make them.
#pragma once

#include "AllianceBastionTestSupport.h"

#include "UI/Screens/AllianceNew/AllianceBastion/BastionViews/BastionSubViewModels.h"

namespace Screenshots {

struct ScriptedWarScene {
    Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion::Tests::BastionWorld world;
    Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion::Tests::Markers markers;
    ferrox::Ref<Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion::Tests::MarkerFactory>
        markerFactory;
    ferrox::Ref<Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion::Tests::ShellLog> log;

    // `war`: the war has started; the crowded world either way.
    explicit ScriptedWarScene(bool war);
    ScriptedWarScene(const ScriptedWarScene&) = delete;
    ScriptedWarScene& operator=(const ScriptedWarScene&) = delete;

    ferrox::Ref<
        Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion::BastionMapViewModelFactory>
    Maps();
    ferrox::Ref<Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion::
                    BastionPreparationViewModelFactory>
    Preparation();
    ferrox::Ref<
        Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion::BastionWarViewModelFactory>
    War();
};

} // namespace Screenshots
