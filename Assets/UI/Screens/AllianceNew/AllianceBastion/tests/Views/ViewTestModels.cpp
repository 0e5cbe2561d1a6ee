// The bastion screen's view-model doubles: the map's lists over structure records, the rows'
// and the attack screen's collections, and their classes.
#include "ViewTestModels.h"

#include "Game/Model/Warfare/WarfareRecords.h"
#include "UI/Screens/AllianceNew/AllianceBastion/BastionMap/BastionMapViews.h"
#include "UI/Screens/AllianceNew/AllianceBastion/SelectAttack/SelectAttackViews.h"
#include "UI/Screens/AllianceNew/AllianceBastion/Soldiers/AssignSoldierViews.h"
#include "UI/Widgets/UIScrolling.h"
#include "UI/Widgets/UITweens.h"
#include "UI/Widgets/UIWidget.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <string>

namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion::ViewTests {

namespace Ngui = UIIoC::Common::Views::NguiComponents;

// Supplies the doubles' list properties, registers their classes and gives views something to be
// built from. The list properties hand CacheCollection four callbacks: a query for the source
// list, a comparer on object identity, a factory that makes a row and a remover that is given a
// row to let go. Query and factory are bound to the double itself, so they work on its current
// fields, not on a snapshot. The prefab factory makes plain objects carrying a row view, and the
// closing helpers set up a scroll view and run frames until its spring has ended.
void TestMap::Add(bool opponent, std::int32_t number, const char* id, const char* name) {
    auto info = ferrox::New<Tarnwick::Game::Model::Warfare::StructureInfo>();
    info->structureNumber = number;
    info->structureId = ferrox::NewString(id);
    info->name = ferrox::NewString(name);
    (opponent ? opponents : own)->Add(info);
}

namespace {
// Compares record objects, not their contents: two Add calls with the same number, id and name
// still give two different records, and so two markers.
bool SameRecord(StructureInfoRef a, StructureInfoRef b) {
    return a.Get() == b.Get();
}
void Forget(ferrox::Ref<IBastionMapItemViewModel> item) {
    item->Destroy();
}
} // namespace

// Copies number, name and id once, when the marker is made. A later edit of the record does not
// reach the marker; the test changes its holders instead. The record must not be null.
ferrox::Ref<IBastionMapItemViewModel> TestMap::Make(StructureInfoRef info) {
    auto item = ferrox::New<TestMapItem>();
    item->number->set_value(info->structureNumber);
    item->title->set_value(info->name);
    item->structure->set_value(info->structureId);
    // Keeps the concrete type, since the returned interface does not expose the holders.
    // MakeOpponent also relies on this entry being the last one.
    made.push_back(item);
    return item;
}

ferrox::Ref<IBastionMapItemViewModel> TestMap::MakeOpponent(StructureInfoRef info) {
    ferrox::Ref<IBastionMapItemViewModel> item = Make(info);
    // Make has just appended this marker, so the last entry is the same object as item. Any other
    // push to made between the two calls would flag the wrong marker.
    made.back()->opponent->set_value(true);
    return item;
}

ferrox::Ref<BastionMapItemCollection> TestMap::mapItems() {
    return CacheCollection<StructureInfoRef, ferrox::Ref<IBastionMapItemViewModel>>(
        BastionMapItemCollection::Query::Create<&TestMap::Own>(ferrox::Ref<TestMap>(this)),
        BastionMapItemCollection::Comparer::Static(&SameRecord),
        BastionMapItemCollection::Factory::Create<&TestMap::Make>(ferrox::Ref<TestMap>(this)),
        BastionMapItemCollection::Remover::Static(&Forget));
}

// Differs from mapItems in its source list and in the factory, which marks the items as the
// opponent's. Both append to the same made vector.
ferrox::Ref<BastionMapItemCollection> TestMap::opponentMapItems() {
    return CacheCollection<StructureInfoRef, ferrox::Ref<IBastionMapItemViewModel>>(
        BastionMapItemCollection::Query::Create<&TestMap::Opponents>(ferrox::Ref<TestMap>(this)),
        BastionMapItemCollection::Comparer::Static(&SameRecord),
        BastionMapItemCollection::Factory::Create<&TestMap::MakeOpponent>(
            ferrox::Ref<TestMap>(this)),
        BastionMapItemCollection::Remover::Static(&Forget));
}

FERROX_DESCRIBE(TestMapItem) {}
FERROX_DESCRIBE(TestMap) {}
FERROX_DESCRIBE(TestDragProvider) {
    // FERROX_CLASS names just System::Object as the parent here, so the interface has to be added
    // by hand. The doubles with an empty body name their view-model type as the parent instead.
    builder.AddInterface(ferrox::ClassOf<Ngui::IDragEventProvider>());
}
FERROX_DESCRIBE(TestScreen) {}
FERROX_DESCRIBE(TestPreparation) {}
FERROX_DESCRIBE(TestWar) {}
FERROX_DESCRIBE(TestSoldierRow) {}
FERROX_DESCRIBE(TestKeycardRow) {}
FERROX_DESCRIBE(TestAttackEntry) {}
FERROX_DESCRIBE(TestEntryPrefabs) {
    builder.AddInterface(ferrox::ClassOf<UIIoC::Common::Views::PrefabFactory::IPrefabFactory>());
}

ferrox::Ref<OndraEngine::GameObject> TestEntryPrefabs::CreatePrefab(System::String* name) {
    ferrox::Ref<OndraEngine::GameObject> go = OndraEngine::GameObject::New(name);
    const std::string prefab = ferrox::ToUtf8(name);
    // The name picks the view. Anything but the two names tested here falls through to
    // AttackItemView, so a misspelt name gives the wrong view instead of an error.
    if (prefab == "BastionMapItemView")
        go->AddComponent<BastionMapItemView>();
    else if (prefab == "SoldierSlotView")
        go->AddComponent<SoldierSlotView>();
    else
        go->AddComponent<AttackItemView>();
    return go;
}
ferrox::Ref<OndraEngine::GameObject>
TestEntryPrefabs::CreateInstance(System::String* name, OndraEngine::Transform* parent) {
    made.push_back(ferrox::ToUtf8(name));
    // Latches: once an instance has been given a parent this stays true, even if a later call
    // passes null.
    parentGiven = parentGiven || parent != nullptr;
    ferrox::Ref<OndraEngine::GameObject> go = CreatePrefab(name);
    go->get_transform()->SetParent(parent, false);
    return go;
}
ferrox::Ref<OndraEngine::GameObject>
TestEntryPrefabs::InstantiatePrefab(OndraEngine::GameObject* prefab,
                                    OndraEngine::Transform* parent) {
    // Does not copy the prefab: it builds a new object from the prefab's name. A prefab made as
    // "SoldierSlotView" thus yields another object with a SoldierSlotView, and that name is added
    // to made. The prefab must not be null.
    return CreateInstance(prefab->get_name().Get(), parent);
}
FERROX_DESCRIBE(TestAttackSlot) {}
FERROX_DESCRIBE(TestAttackScreen) {}

namespace {
bool SameSlotId(ferrox::StringRef a, ferrox::StringRef b) {
    // Identity of the string objects, not their text: an id kept as the same string object matches
    // itself, while a second string with equal text counts as another slot.
    return a.Get() == b.Get();
}
void DropSlot(ferrox::Ref<IStructureAttackSlotViewModel> slot) {
    slot->Destroy();
}
bool SameLine(ferrox::Ref<ResultSidebar> a, ferrox::Ref<ResultSidebar> b) {
    return a.Get() == b.Get();
}
// Nothing to destroy: MakeLine returns null, so a call on the argument would have no object to act
// on.
void DropLine(ferrox::Ref<IAttackResultSidebarViewModel>) {}
} // namespace

ferrox::Ref<StructureAttackSlotCollection> TestAttackScreen::items() {
    return CacheCollection<ferrox::StringRef, ferrox::Ref<IStructureAttackSlotViewModel>>(
        StructureAttackSlotCollection::Query::Create<&TestAttackScreen::Read>(
            ferrox::Ref<TestAttackScreen>(this)),
        StructureAttackSlotCollection::Comparer::Static(&SameSlotId),
        StructureAttackSlotCollection::Factory::Create<&TestAttackScreen::Make>(
            ferrox::Ref<TestAttackScreen>(this)),
        StructureAttackSlotCollection::Remover::Static(&DropSlot));
}

ferrox::Ref<AttackSidebarCollection> TestAttackScreen::attackSidebars() {
    return CacheCollection<ferrox::Ref<ResultSidebar>, ferrox::Ref<IAttackResultSidebarViewModel>>(
        AttackSidebarCollection::Query::Create<&TestAttackScreen::ReadLines>(
            ferrox::Ref<TestAttackScreen>(this)),
        AttackSidebarCollection::Comparer::Static(&SameLine),
        AttackSidebarCollection::Factory::Create<&TestAttackScreen::MakeLine>(
            ferrox::Ref<TestAttackScreen>(this)),
        AttackSidebarCollection::Remover::Static(&DropLine));
}
FERROX_DESCRIBE(TestKeycardDialog) {}

namespace {
bool SameKey(ferrox::StringRef a, ferrox::StringRef b) {
    return a.Get() == b.Get();
}
void DropKey(ferrox::Ref<IKeycardSlotViewModel> row) {
    row->Destroy();
}
} // namespace

ferrox::Ref<KeycardSlotCollection> TestKeycardDialog::items() {
    return CacheCollection<ferrox::StringRef, ferrox::Ref<IKeycardSlotViewModel>>(
        KeycardSlotCollection::Query::Create<&TestKeycardDialog::Read>(
            ferrox::Ref<TestKeycardDialog>(this)),
        KeycardSlotCollection::Comparer::Static(&SameKey),
        KeycardSlotCollection::Factory::Create<&TestKeycardDialog::Make>(
            ferrox::Ref<TestKeycardDialog>(this)),
        KeycardSlotCollection::Remover::Static(&DropKey));
}

FERROX_DESCRIBE(TestSelectAttackDialog) {}

namespace {
bool SamePower(ClassPowerRef a, ClassPowerRef b) {
    // Null equals null here, so the plain attack, which has no power record, still matches itself
    // as a key.
    return a.Get() == b.Get();
}
void DropEntry(ferrox::Ref<IAttackItemViewModel> entry) {
    entry->Destroy();
}
} // namespace

ferrox::Ref<AttackItemCollection> TestSelectAttackDialog::items() {
    return CacheCollection<ClassPowerRef, ferrox::Ref<IAttackItemViewModel>>(
        AttackItemCollection::Query::Create<&TestSelectAttackDialog::Read>(
            ferrox::Ref<TestSelectAttackDialog>(this)),
        AttackItemCollection::Comparer::Static(&SamePower),
        AttackItemCollection::Factory::Create<&TestSelectAttackDialog::Make>(
            ferrox::Ref<TestSelectAttackDialog>(this)),
        AttackItemCollection::Remover::Static(&DropEntry));
}

// A new double needs a line here as well as its FERROX_CLASS and FERROX_DESCRIBE. The namespace
// given is a short label of its own, not the C++ namespace around these classes.
void RegisterBastionViewTestClasses(ferrox::Image& image) {
    const char* ns = "BastionViewTests";
    ferrox::RegisterClass<TestMapItem>(image, ns);
    ferrox::RegisterClass<TestMap>(image, ns);
    ferrox::RegisterClass<TestDragProvider>(image, ns);
    ferrox::RegisterClass<TestScreen>(image, ns);
    ferrox::RegisterClass<TestPreparation>(image, ns);
    ferrox::RegisterClass<TestWar>(image, ns);
    ferrox::RegisterClass<TestSoldierRow>(image, ns);
    ferrox::RegisterClass<TestKeycardRow>(image, ns);
    ferrox::RegisterClass<TestAttackEntry>(image, ns);
    ferrox::RegisterClass<TestEntryPrefabs>(image, ns);
    ferrox::RegisterClass<TestAttackSlot>(image, ns);
    ferrox::RegisterClass<TestAttackScreen>(image, ns);
    ferrox::RegisterClass<TestKeycardDialog>(image, ns);
    ferrox::RegisterClass<TestSelectAttackDialog>(image, ns);
}

ferrox::Ref<UIScrollView> HorizontalSlotScroll(const ferrox::Ref<OndraEngine::GameObject>& scroll) {
    auto panel = scroll->AddComponent<UIPanel>();
    panel->set_clipping(UIPanel::Clipping::ConstrainButDontClip);
    // Centre x and y, then width and height: the window runs from -150 to 150 on both axes.
    panel->set_baseClipRegion({0, 0, 300, 300});
    auto view = scroll->AddComponent<UIScrollView>();
    view->movement = UIScrollViewMovement::Horizontal;
    // With the restriction on, the scroll view would pull its contents back inside the window,
    // which would disturb the centring of a slot near either end.
    view->restrictWithinPanel = false;
    return view;
}

void SettleSlotScroll(const ferrox::Ref<OndraEngine::GameObject>& scroll, void (*frame)()) {
    for (int i = 0; i < 200; ++i) {
        frame();
        // Looked up again after each frame, because the spring component may be added partway
        // through by the layout.
        auto spring = scroll->GetComponent<SpringPanel>();
        // The first four frames (i from 0 to 3) never end the loop, so the earliest return is
        // after the fifth. A missing spring counts as ended, and the alive test comes first so
        // that get_enabled is not called on one. Running out of frames returns just as quietly, so
        // the caller cannot tell the two apart.
        if (i > 3 && (!OndraEngine::IsAlive(spring) || !spring->get_enabled()))
            return;
    }
}

} // namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion::ViewTests
