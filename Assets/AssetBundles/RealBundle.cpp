/*
 * Serves assets from one engine bundle, either directly or through an operation that a coroutine
 * polls. Direct calls reach the engine through one accessor that raises once the bundle is
 * unloaded. An asynchronous load takes its own reference to the bundle, starts the engine's
 * request and hands a weak reference of itself to the polling routine. It ends by completion, by
 * cancel or by an error at the start, and sets its result and error before the finish handlers
 * run.
 */
#include "AssetBundles/RealBundle.h"

#include "engine-api/Resources/AssetBundleRequest.h"
#include "ferrox/corlib/System/Collections/Iterator.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/Class.h"
#include "ferrox/runtime/String.h"

#include <algorithm>
#include <cctype>

namespace Vorn::AssetBundles {

namespace {

ferrox::Ref<System::Type> TypeOf(const ferrox::Class* type) {
    return ferrox::TypeObjectOf(type);
}

// The object as the requested type: null stays null, another type is an invalid cast.
ferrox::ObjectRef Converted(ferrox::ObjectRef object, const ferrox::Class* type) {
    if (object != nullptr && type != nullptr && !ferrox::IsInstanceOf(object.Get(), type))
        ferrox::Throw<System::InvalidCastException>(std::string("Cannot cast ") +
                                                    object->GetClass()->name + " to " + type->name);
    return object;
}

// Only builds the exception: a direct load raises it, an asynchronous one stores it as the
// operation's error.
ferrox::ExceptionRef CantLoad(const std::string& name) {
    return ferrox::corlib::MakeException(ferrox::ClassOf<System::Exception>(),
                                         "Can't load asset " + name);
}

// The weak reference keeps the routine from owning the operation: when the callers have dropped
// it, the next step finds nothing to lock and the routine ends.
ferrox::corlib::IteratorTask WatchLoad(std::weak_ptr<RealBundleLoadAsset> operation) {
    for (;;) {
        auto alive = operation.lock();
        if (!alive)
            co_return;
        if (!alive->Waiting()) {
            alive->Complete();
            co_return;
        }
        // The lock must go before the yield. A local lives on in the suspended coroutine, so the
        // routine would otherwise keep the operation alive between frames.
        alive.reset();
        co_yield nullptr;
    }
}

} // namespace

std::string RealBundle::NormalizeAssetName(const std::string& name) {
    std::string normal = name;
    std::replace(normal.begin(), normal.end(), '\\', '/');
    // "Art\Hero.PNG" ends as "art/hero.png". The parameter is unsigned because tolower is
    // undefined for negative char values, which non-ASCII bytes can be.
    std::transform(normal.begin(), normal.end(), normal.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return normal;
}

OndraEngine::AssetBundle& RealBundle::Bundle() {
    if (_assetBundle == nullptr)
        ferrox::Throw<System::InvalidOperationException>("The bundle was unloaded");
    return *_assetBundle;
}

bool RealBundle::Contains(const std::string& name) {
    return Bundle().Contains(ferrox::NewString(NormalizeAssetName(name)).Get());
}

ferrox::ObjectRef RealBundle::Load(const std::string& name, const ferrox::Class* type) {
    // Null passes through the conversion and is reported as missing below; an object of another
    // type raises the cast error first.
    ferrox::ObjectRef object =
        Converted(ferrox::ObjectRef(Bundle().Load(ferrox::NewString(NormalizeAssetName(name)).Get(),
                                                  TypeOf(type).Get())),
                  type);
    if (object == nullptr)
        ferrox::Raise(CantLoad(name));
    return object;
}

std::vector<ferrox::ObjectRef> RealBundle::LoadAll(const ferrox::Class* type) {
    auto all = Bundle().LoadAll(TypeOf(type).Get());
    std::vector<ferrox::ObjectRef> objects;
    const std::int32_t count = ferrox::ArrayLength(all.Get());
    objects.reserve(static_cast<std::size_t>(count));
    // One object of another type fails the whole call; no partial list is returned.
    for (std::int32_t i = 0; i < count; ++i)
        objects.push_back(Converted(ferrox::ObjectRef(all[i]), type));
    return objects;
}

Ptr<AssetLoad> RealBundle::LoadAsync(const std::string& name, const ferrox::Class* type) {
    // After an unload this raises to the caller at once, before any operation exists. Otherwise
    // the operation gets a reference of its own to the engine bundle.
    return RealBundleLoadAsset::Start(name, type, EngineBundle(&Bundle()), _coroutineStarter);
}

void RealBundle::Unload() {
    if (_assetBundle == nullptr)
        return;
    // The fields are cleared before the engine call, so a call that comes back in here stops at
    // the check above, and an error from the engine still leaves this object unloaded. The local
    // reference holds the bundle for the call.
    EngineBundle bundle = std::move(_assetBundle);
    _assetBundle = nullptr;
    _coroutineStarter = nullptr;
    bundle->Unload(true);
}

RealBundleFactory MakeRealBundleFactory(CoroutineStarterPtr coroutineStarter) {
    return [coroutineStarter](const EngineBundle& assetBundle) -> Ptr<IBundle> {
        return std::make_shared<RealBundle>(assetBundle, coroutineStarter);
    };
}

RealBundleLoadAsset::RealBundleLoadAsset(std::string assetName, const ferrox::Class* type,
                                         EngineBundle assetBundle)
    : _assetName(std::move(assetName)), _type(type), _assetBundle(std::move(assetBundle)) {}

// Defined here, where AssetBundleRequest is a complete type; the header only declares it.
RealBundleLoadAsset::~RealBundleLoadAsset() = default;

Ptr<RealBundleLoadAsset> RealBundleLoadAsset::Start(std::string assetName,
                                                    const ferrox::Class* type,
                                                    EngineBundle assetBundle,
                                                    const CoroutineStarterPtr& coroutineStarter) {
    auto operation =
        std::make_shared<RealBundleLoadAsset>(std::move(assetName), type, std::move(assetBundle));
    // The routine's first step runs inside StartCoroutine and may finish the load already.
    const AOps::Error error = AOps::Capture([&] {
        const std::string normal = RealBundle::NormalizeAssetName(operation->_assetName);
        operation->_assetBundleRequest =
            operation->_assetBundle->LoadAsync(ferrox::NewString(normal).Get(), TypeOf(type).Get());
        coroutineStarter->StartCoroutine(WatchLoad(operation));
    });
    // An error at the start is not thrown at the caller, who gets a finished operation that
    // carries it. If the routine's first step has already finished the load, its outcome stands.
    if (error && !operation->isFinished()) {
        operation->_exception = error;
        operation->Finish();
    }
    return operation;
}

bool RealBundleLoadAsset::Waiting() {
    // A missing request also ends the wait, so the routine goes on to Complete and does not poll
    // for ever.
    return !isFinished() && !_isCanceled && _assetBundleRequest != nullptr &&
           !_assetBundleRequest->get_isDone();
}

void RealBundleLoadAsset::Complete() {
    if (isFinished())
        return;
    // Reading the asset or converting it can raise. The error is kept for the callers, and the
    // asset stays null because the assignment did not take place.
    const AOps::Error error = AOps::Capture([this] {
        if (_isCanceled) {
            _exception = AOps::NewOperationCanceled();
        } else if (!_exception) {
            // Without a request there is nothing to read.
            if (_assetBundleRequest != nullptr)
                _asset = Converted(ferrox::ObjectRef(_assetBundleRequest->get_asset()), _type);
            if (_asset == nullptr)
                _exception = CantLoad(_assetName);
        }
    });
    if (error)
        _exception = error;
    Finish();
}

void RealBundleLoadAsset::Cancel() {
    if (isFinished())
        return;
    // The error is set before Finish so that the handlers see it. The polling routine later finds
    // the operation finished, and its call of Complete returns at once.
    _isCanceled = true;
    _exception = AOps::NewOperationCanceled();
    Finish();
}

Ptr<AssetBundles::IProgress> RealBundleLoadAsset::progress() {
    if (_assetBundleRequest != nullptr)
        return std::make_shared<PresetProgress>(_assetBundleRequest->get_progress());
    return std::make_shared<PresetProgress>(_exception ? 0.0f : 1.0f);
}

void RealBundleLoadAsset::Finish() {
    // An error of a handler ends the calls; the operation stays finished.
    (void)AOps::Capture([this] { _onFinish.Finish(); });
}

} // namespace Vorn::AssetBundles
