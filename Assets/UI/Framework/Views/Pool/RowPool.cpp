/*
 * Keeps rows in two parallel sequences, _parked for the views and m_WasActive for their earlier
 * active state. Park appends to both and TakeMatching removes the same index from both, so a
 * change to one needs the matching change to the other. The take templates in the header supply
 * the match test; choosing the row, dropping dead ones and reattaching are done in TakeMatching.
 */
#include "UI/Framework/Views/Pool/RowPool.h"

#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Object.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::UIIoC::Common::Views::Pool {

namespace {
using ObjectRef = ferrox::Ref<System::Object>;
using RowList = System::Collections::Generic::List<ObjectRef>;

// A null reference and an object that is not a component both fail the cast and count as not
// alive.
bool Alive(const ObjectRef& view) {
    auto* component = dynamic_cast<OndraEngine::Component*>(view.Get());
    return component && OndraEngine::IsAlive(ferrox::Ref<OndraEngine::Component>(component));
}
} // namespace

FERROX_DESCRIBE(RowPool) {
    builder.AddFlags(ferrox::kClassSealed);
    builder.AddInterface(ferrox::ClassOf<System::IDisposable>());
    VORN_ROWPOOL_FIELDS(FERROX_RECORD_FIELD)
}

ferrox::Ref<RowPool> RowPool::New(std::int32_t capacity) {
    if (capacity < 0)
        ferrox::corlib::ThrowArgumentOutOfRange("capacity");
    ferrox::Ref<RowPool> pool = ferrox::New<RowPool>();
    pool->_parked = RowList::New();
    pool->_capacity = capacity;
    return pool;
}

std::int32_t RowPool::ParkedCount() const {
    return _parked ? _parked->Count() : 0;
}

bool RowPool::Park(ferrox::Ref<OndraEngine::Component> view) {
    // _parked is null on a pool not made through New. Rows destroyed while parked still count here
    // until a take drops them, and a capacity of 0 refuses every row.
    if (!OndraEngine::IsAlive(view) || !_parked || _parked->Count() >= _capacity)
        return false;
    for (std::int32_t i = 0; i < _parked->Count(); ++i)
        if ((*_parked)[i].Get() == view.Get())
            return false;
    ferrox::Ref<OndraEngine::GameObject> go = view->get_gameObject();
    // Read before the row is deactivated; afterwards it would always be false.
    m_WasActive.push_back(go->get_activeSelf());
    go->SetActive(false);
    view->get_transform()->SetParent(nullptr, false);
    _parked->Add(ObjectRef(view.Get()));
    return true;
}

ObjectRef RowPool::TakeMatching(OndraEngine::Transform* parent,
                                bool (*matches)(System::Object*, const void*), const void* context,
                                bool oldestFirst) {
    if (!_parked)
        return nullptr;
    for (std::int32_t n = 0; n < _parked->Count();) {
        // n counts the live rows already passed over, so it stays put when a dead row is removed.
        // With 3 rows and newest first, n = 0 gives index 2; if that row is dead, the count falls
        // to 2 and n = 0 gives index 1.
        const std::int32_t i = oldestFirst ? n : _parked->Count() - 1 - n;
        ObjectRef view = (*_parked)[i];
        const bool alive = Alive(view);
        if (alive && !matches(view.Get(), context)) {
            ++n;
            continue;
        }
        const bool wasActive = m_WasActive[static_cast<std::size_t>(i)];
        _parked->RemoveAt(i);
        m_WasActive.erase(m_WasActive.begin() + i);
        if (!alive)
            continue;
        auto* component = dynamic_cast<OndraEngine::Component*>(view.Get());
        // Reparented while still inactive, so a row that becomes active does so under its new
        // parent.
        component->get_transform()->SetParent(parent, false);
        component->get_gameObject()->SetActive(wasActive);
        ++_reused;
        return view;
    }
    return nullptr;
}

void RowPool::Dispose() {
    if (!_parked)
        return;
    // The full list is swapped for an empty one before anything is destroyed, so the pool can be
    // used again and a second call finds no rows.
    ferrox::Ref<RowList> parked = _parked;
    _parked = RowList::New();
    m_WasActive.clear();
    for (std::int32_t i = 0; i < parked->Count(); ++i)
        if (Alive((*parked)[i]))
            OndraEngine::Object::Destroy(
                dynamic_cast<OndraEngine::Component*>((*parked)[i].Get())->get_gameObject().Get());
}

void RegisterRowPoolClasses(ferrox::Image& image) {
    ferrox::RegisterClass<RowPool>(image, kPoolNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Common::Views::Pool
