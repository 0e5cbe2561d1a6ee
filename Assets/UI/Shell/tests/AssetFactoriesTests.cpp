// The readable mapper: it signals with its source and maps on every read.
#include "EngineApiTest.h"
#include "UI/Shell/Common/AssetFactories.h"
#include "ferrox/runtime/Runtime.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace Vorn::Tarnwick::UIIoC::Game::Common::Asset {
namespace TARNWICK_TEST_UNIT {

using UIIoC::Common::ViewModels::ValueChangedHandler;
using UIIoC::Common::ViewModels::ValueHolder;

class MapperTest : public EngineApiTest {};

// The source holds integers and the mapper turns each into text such as "#4". Two counters tell
// the halves of the behaviour apart: one counts the signals that reach a listener, the other
// counts runs of the mapping function. The signal carries no value, so a listener has to read the
// mapper to learn the new text.
TEST_F(MapperTest, TheMapperSignalsWithItsSourceAndMapsOnEveryRead) {
    try {
        // The counters are static locals so that the lambdas below can change them without a
        // capture; an automatic local would need one.
        static int maps = 0;
        static int signals = 0;
        // Static locals keep their values when the test runs again in the same process, so the
        // exact counts below need them set back to zero first.
        maps = signals = 0;
        auto source = ValueHolder<std::int32_t>::New(1);
        // The argument orders differ: the mapper names the source type first and the result
        // second, while Func names its result first.
        auto mapper = ReadableValueMapper<std::int32_t, ferrox::StringRef>::New(
            source, System::Func<ferrox::StringRef, std::int32_t>::Static([](std::int32_t v) {
                ++maps;
                return ferrox::NewString("#" + std::to_string(v));
            }));
        // The delegate is kept in a local because the same object is handed to the removal further
        // down.
        auto listener = ValueChangedHandler::Static([] { ++signals; });
        mapper->add_onValueChanged(listener);
        // Each value differs from the one held before it (1, then 2, 3 and 4), so every step is a
        // real change and the count of three does not depend on how setting an equal value is
        // treated.
        for (std::int32_t v : {2, 3, 4})
            source->set_value(v);
        EXPECT_EQ(signals, 3);
        EXPECT_EQ(maps, 0); // nothing is mapped until read
        // Only the latest value counts at a read: 2 and 3 were signalled but never mapped, so the
        // first text seen is "#4".
        EXPECT_EQ(Text(mapper->get_value()), "#4");
        EXPECT_EQ(Text(mapper->get_value()), "#4");
        // Two reads of an unchanged source ran the function twice, so the mapper keeps no cached
        // text. A costly mapping function is therefore paid for at each read.
        EXPECT_EQ(maps, 2);
        mapper->remove_onValueChanged(listener);
        // With the listener gone the signal count stays at 3, yet the read below still gives "#5":
        // the mapped value comes from the source itself and does not depend on anybody listening.
        source->set_value(5);
        EXPECT_EQ(signals, 3);
        EXPECT_EQ(Text(mapper->get_value()), "#5");
    } catch (const ferrox::ScriptException& e) {
        // A script exception is turned into an ordinary test failure that shows its class and
        // message.
        FAIL() << e.Get()->GetClass()->FullName() << " "
               << ferrox::ToUtf8(e.Get()->m_message.Get());
    }
}

} // namespace TARNWICK_TEST_UNIT
} // namespace Vorn::Tarnwick::UIIoC::Game::Common::Asset

namespace Vorn::Tarnwick::UIIoC::Game::Common {
namespace TARNWICK_TEST_UNIT {

class CatalogueTest : public EngineApiTest {};

// Screens resolve the catalogue's types by their script names.
TEST_F(CatalogueTest, TheCatalogueTypesAreScriptClassesUnderTheirNames) {
    // Names are gathered from every loaded image, so the check does not care which image a class
    // was registered in.
    std::set<std::string> names;
    for (ferrox::Image* image : ferrox::Images())
        for (const ferrox::Class& cls : image->classes)
            names.insert(cls.FullName());
    // The names are plain strings, so renaming a class or its namespace still compiles and shows
    // up only here. The check runs one way: a class missing from the images fails, while a
    // registered class missing from this list goes unnoticed. EXPECT rather than ASSERT lets one
    // run report all the missing names.
    for (const char* name : {
             "Vorn.Tarnwick.UIIoC.Game.Common.ConfirmationDialogCommand",
             "Vorn.Tarnwick.UIIoC.Game.Common.MessageDialogCommand",
             "Vorn.Tarnwick.UIIoC.Game.Common.NotEnoughResourcesDialogCommand",
             "Vorn.Tarnwick.UIIoC.Game.Common.SmallDialogAppearanceFactory",
             "Vorn.Tarnwick.UIIoC.Game.Common.TweenedStackedDialogAppearanceFactory",
             "Vorn.Tarnwick.UIIoC.Game.Common.UpTweenedStackedDialogAppearanceFactory",
             "Vorn.Tarnwick.UIIoC.Game.Common.UpTweenedStackedSmallDialogAppearanceFactory",
             "Vorn.Tarnwick.UIIoC.Game.Common.EnableScreenCommand",
             "Vorn.Tarnwick.UIIoC.Game.Common.EnableInputCommand",
             "Vorn.Tarnwick.UIIoC.Game.Common.EnableDragEvents",
             "Vorn.Tarnwick.UIIoC.Game.Common.DisableDragEvents",
             "Vorn.Tarnwick.UIIoC.Game.Common.OnDialogAppearing",
             "Vorn.Tarnwick.UIIoC.Game.Common.IsUIStartedDelegate",
             "Vorn.Tarnwick.UIIoC.Game.Common.ShowTutorialDialogCommand",
             "Vorn.Tarnwick.UIIoC.Game.Common.ShowTutorialArrowCommand",
             "Vorn.Tarnwick.UIIoC.Game.Common.ShowTutorialBlinkCommand",
             "Vorn.Tarnwick.UIIoC.Game.Common.ShowTutorialTextboxCommand",
             "Vorn.Tarnwick.UIIoC.Game.Common.HideTutorialTextboxCommand",
             "Vorn.Tarnwick.UIIoC.Game.Common.Dialogs.ITweenedAppearance",
             "Vorn.Tarnwick.UIIoC.Game.Common.Dialogs.TweenedDialogAppearance",
             "Vorn.Tarnwick.UIIoC.Game.Common.Dialogs.UpTweenedDialogAppearance",
             "Vorn.Tarnwick.UIIoC.Game.RegionLocked.ShowRegionLockedDialogCommand",
             "Vorn.Tarnwick.UIIoC.Game.RegionLocked.ExitFromRegionLockedDialogCommand",
             "Vorn.Tarnwick.UIIoC.Game.Common.SimpleItems.SimpleItemViewModelFactory",
             "Vorn.Tarnwick.UIIoC.Game.Common.SimpleItems.SimpleAgentItemViewModelFactory",
             "Vorn.Tarnwick.UIIoC.Game.Common.SimpleItems.SimpleGearItemViewModelFactory",
             "Vorn.Tarnwick.UIIoC.Game.Common.SimpleItems.SimpleItemViewFactory",
             "Vorn.Tarnwick.UIIoC.Game.Common.Asset.TextAssetFactory",
             "Vorn.Tarnwick.UIIoC.Game.Common.Asset.IconAssetFactory",
             "Vorn.Tarnwick.UIIoC.Game.Common.Asset.IconServiceAssetFactory",
             "Vorn.Tarnwick.UIIoC.Game.Common.Asset.TextureBindingFactory",
             "Vorn.Tarnwick.UIIoC.Game.Common.Asset.IconBindingFactory",
             "Vorn.Tarnwick.UIIoC.Game.Common.Asset.AgentIconBindingFactory",
             "Vorn.Tarnwick.UIIoC.Game.Common.Asset.CharactersIconBindingWithShiftingFactory",
             "Vorn.Tarnwick.UIIoC.Game.Common.Asset.AgentBackgroundBindingFactory",
             "Vorn.Tarnwick.UIIoC.Game.Common.Asset.MissionsIconBindingFactory",
             "Vorn.Tarnwick.UIIoC.Game.Common.Asset.IconArrayBindingFactory",
             "Vorn.Tarnwick.UIIoC.Game.Common.Asset.CharactersArrayIconBindingFactory",
             "Vorn.Tarnwick.UIIoC.Game.Common.Asset.IconSetterFactory",
             "Vorn.Tarnwick.UIIoC.Game.Common.Asset.SetIconToTexture",
             "Vorn.Tarnwick.UIIoC.Game.Common.Mappers.CoreStatMapper",
             "Vorn.Tarnwick.UIIoC.Game.Common.Mappers.RarityToColor",
             "Vorn.Tarnwick.Registry.UIShellRegistration",
         })
        EXPECT_TRUE(names.count(name)) << name;
}

} // namespace TARNWICK_TEST_UNIT
} // namespace Vorn::Tarnwick::UIIoC::Game::Common
