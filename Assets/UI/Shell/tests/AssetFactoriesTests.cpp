// The readable mapper: it signals with its source and maps on every read.
#include "EngineApiTest.h"
#include "UI/Shell/Common/AssetFactories.h"

#include <gtest/gtest.h>

#include <string>

namespace Vorn::Tarnwick::UIIoC::Game::Common::Asset {
namespace {

using UIIoC::Common::ViewModels::ValueChangedHandler;
using UIIoC::Common::ViewModels::ValueHolder;

class MapperTest : public EngineApiTest {};

TEST_F(MapperTest, TheMapperSignalsWithItsSourceAndMapsOnEveryRead) {
  try {
    static int maps = 0;
    static int signals = 0;
    maps = signals = 0;
    auto source = ValueHolder<std::int32_t>::New(1);
    auto mapper = ReadableValueMapper<std::int32_t, ferrox::StringRef>::New(
        source, System::Func<ferrox::StringRef, std::int32_t>::Static([](std::int32_t v) {
            ++maps;
            return ferrox::NewString("#" + std::to_string(v));
        }));
    auto listener = ValueChangedHandler::Static([] { ++signals; });
    mapper->add_onValueChanged(listener);
    for (std::int32_t v : {2, 3, 4})
        source->set_value(v);
    EXPECT_EQ(signals, 3);
    EXPECT_EQ(maps, 0); // nothing is mapped until read
    EXPECT_EQ(Text(mapper->get_value()), "#4");
    EXPECT_EQ(Text(mapper->get_value()), "#4");
    EXPECT_EQ(maps, 2);
    mapper->remove_onValueChanged(listener);
    source->set_value(5);
    EXPECT_EQ(signals, 3);
    EXPECT_EQ(Text(mapper->get_value()), "#5");
  } catch (const ferrox::ScriptException& e) {
    FAIL() << e.Get()->GetClass()->FullName() << " " << ferrox::ToUtf8(e.Get()->m_message.Get());
  }
}

} // namespace
} // namespace Vorn::Tarnwick::UIIoC::Game::Common::Asset
