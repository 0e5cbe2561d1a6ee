// The fixture of the view tests: a game object bearing an ItemView, and two view models.
#pragma once

#include "EngineApiTest.h"
#include "ViewsTestClasses.h"
#include "engine-api/Objects/GameObject.h"

#include <string>
#include <vector>

namespace Vorn::Tarnwick::UIIoC::Common::Views::Tests {

using Strings = std::vector<std::string>;

class ViewTest : public EngineApiTest {
protected:
    void SetUp() override {
        EngineApiTest::SetUp();
        go = OndraEngine::GameObject::New(S("View").Get());
        view = go->AddComponent<ItemView>();
        a = ItemViewModel::New("A");
        b = ItemViewModel::New("B");
        Log().clear();
    }
    void TearDown() override {
        if (OndraEngine::IsAlive(go))
            OndraEngine::Object::DestroyImmediate(go.Get());
        EngineApiTest::TearDown();
    }
    ferrox::Ref<OndraEngine::GameObject> go;
    ferrox::Ref<ItemView> view;
    ferrox::Ref<ItemViewModel> a, b;
};

} // namespace Vorn::Tarnwick::UIIoC::Common::Views::Tests
