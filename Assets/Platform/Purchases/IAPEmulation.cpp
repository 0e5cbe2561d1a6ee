/*
 * Emulates a store so that purchase code can run without a real one, and wraps any bridge in a
 * forwarding layer. IAPDummy answers a validation within the call, while IAPEditor packs each
 * answer into an EmulationStep and hands it to IAPEmulationTimer. The timer starts an engine
 * coroutine that waits, runs the step and destroys its own game object. A step reads the
 * class-wide state of IAPBase when it runs, not when it was scheduled, and raises the events
 * there. IAPLogging passes each IIAP call on to the bridge it holds.
 */
#include "Platform/Purchases/IAPEmulation.h"

#include "Foundation/Logging/LoggerSingleton.h"
#include "ferrox/corlib/System/Collections/Iterator.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <string>

namespace Vorn::IAP {

namespace {

// One emulated store step, run by a timer.
#define VORN_IAP_EMULATIONSTEP_FIELDS(F)                                                           \
    F(std::int32_t, kind, ferrox::kFieldPublic)                                                    \
    F(ferrox::StringRef, productId, ferrox::kFieldPublic)                                          \
    F(std::int32_t, quantity, ferrox::kFieldPublic)                                                \
    F(ferrox::ArrayRef<ferrox::StringRef>, products, ferrox::kFieldPublic)

// Works as a hand-made closure: Make stores the arguments in the fields and Run picks the work by
// kind. Each kind reads only the fields it needs, so the others can stay at their defaults.
class EmulationStep final : public System::Object {
    FERROX_CLASS(EmulationStep, System::Object)
public:
    enum Kind : std::int32_t {
        Validate,
        Buy,
        CompleteDeferred,
        Restore,
        RestoreDone,
        RestoreFailed
    };
    VORN_IAP_EMULATIONSTEP_FIELDS(FERROX_DECLARE_FIELD)
    EmulationStep() = default;

    // The returned action is bound to the new step, so the caller has just the action to pass on
    // and no step to keep track of.
    static ferrox::Ref<System::Action<>> Make(Kind kind, ferrox::StringRef productId = {},
                                              std::int32_t quantity = 0,
                                              ferrox::ArrayRef<ferrox::StringRef> products = {}) {
        ferrox::Ref<EmulationStep> step = ferrox::New<EmulationStep>();
        step->kind = kind;
        step->productId = std::move(productId);
        step->quantity = quantity;
        step->products = std::move(products);
        return System::Action<>::Create<&EmulationStep::Run>(step);
    }

    void Run();
};

FERROX_DESCRIBE(EmulationStep) {
    VORN_IAP_EMULATIONSTEP_FIELDS(FERROX_RECORD_FIELD)
}

// The dummy's validation: a test product per identifier, then the end of the pass.
void ValidateWithTestProducts(const ferrox::ArrayRef<ferrox::StringRef>& products) {
    for (const ferrox::StringRef& id : products)
        IAPBase::AddUpdatedProduct(IAPDummy::TestProduct(id));
    // Has to follow the loop, since it closes the pass; a product added after it would belong to
    // the next one.
    IAPBase::finishProductsValidation();
}

ferrox::StringRef Empty() {
    return ferrox::NewString("");
}

// Looks at the shared state at the moment the timer fires. A purchase scheduled while a validation
// was still pending therefore finds the product if that validation has finished by then.
void EmulationStep::Run() {
    IAPBase::Shared& s = IAPBase::State();
    switch (kind) {
    case Validate:
        ValidateWithTestProducts(products);
        return;
    case Buy: {
        // The map's keys are UTF-8 std::string, so the managed identifier is converted once before
        // the search.
        const std::string id = productId->ToUtf8();
        std::int32_t position = -1;
        // The position test in the condition ends the search at the first match; position stays -1
        // when there is none.
        for (std::size_t i = 0; i < s.validatedProducts.size() && position < 0; ++i)
            if (s.validatedProducts[i].first == id)
                position = static_cast<std::int32_t>(i);
        // The place in the validated list decides the outcome, so a tester chooses it by the order
        // of the products. With a, b, c, d, e validated in that order, a completes, b fails, c is
        // cancelled, d is deferred and completes one DELAY later, and e completes.
        switch (position) {
        case -1:
            // A purchase nobody will answer would leave the game waiting for good.
            Raise(s.onTransactionFailed, productId,
                  ferrox::NewString("Product " + id + " has not been validated"), 0);
            return;
        case 1:
            Raise(s.onTransactionFailed, productId,
                  ferrox::NewString("Product auto failed for test purpose"), 0);
            return;
        case 2:
            Raise(s.onTransactionCancelled, productId);
            return;
        case 3:
            // A second timer plays the later approval. It carries the product and quantity along,
            // so CompleteDeferred does not search the list again and completes even if the list
            // has changed meanwhile.
            Raise(s.onTransactionDeferred, productId);
            IAPEmulationTimer::SetTimer(IAPEditor::DELAY,
                                        Make(CompleteDeferred, productId, quantity));
            return;
        // Index 0 and all from 4 upwards.
        default:
            Raise(s.onTransactionCompleted, productId, quantity, Empty(), Empty());
            return;
        }
    }
    case CompleteDeferred:
        Raise(s.onTransactionCompleted, productId, quantity, Empty(), Empty());
        return;
    case Restore:
        // The 1 is written out because restore steps are made without a quantity, which leaves the
        // field at 0.
        Raise(s.onTransactionRestored, productId, 1, Empty(), Empty());
        return;
    case RestoreDone:
        Raise(s.onFinishedRestoring);
        return;
    case RestoreFailed:
        Raise(s.onFinishedRestoringWithError, ferrox::NewString("Failed for testing purposes"), -1);
        return;
    default:
        return;
    }
}

// The timer's waiting routine.
ferrox::corlib::IteratorTask Wait(std::int32_t delay, ferrox::Ref<System::Action<>> onTimer,
                                  Engine::EngineObjectId gameObject) {
    // Yields once per unit of delay, so a delay of 3 hands control back to the engine three times
    // before the action runs. With 0 or less the loop is skipped and the action runs as soon as
    // the routine is first resumed. The parameters are taken by value because the routine outlives
    // the call that created it.
    for (std::int32_t i = 0; i < delay; ++i)
        co_yield nullptr;
    if (onTimer)
        onTimer->Invoke();
    // Comes last because this object carries the behaviour that runs the routine. It is reached
    // without an action too, so an empty timer still removes its object.
    Engine::GetEngineCoroutines().destroy(gameObject);
}

} // namespace

class IAPLogging::Logger : public Diagnostics::LoggerSingleton<IAPLogging::Logger> {
public:
    static constexpr std::string_view kClassName = "Logger";
    // Naming the logger in the constructor means the name is set before anyone can log through the
    // instance.
    Logger() { SetLoggerName("Package.IAPLogger"); }
};

// IAPDummy

FERROX_DESCRIBE(IAPDummy) {}

ferrox::Ref<IAPDummy> IAPDummy::New() {
    // Called ahead of the allocation with its result dropped, so that any first-use setup of the
    // shared state is done before the bridge exists.
    State();
    return ferrox::New<IAPDummy>();
}

// Title and identifier share the requested ID, which makes the test products easy to tell apart;
// all else is the same for each.
ferrox::Ref<Product> IAPDummy::TestProduct(const ferrox::StringRef& id) {
    ferrox::Ref<Product> product = Product::New();
    product->_title = id;
    product->_description = ferrox::NewString("Test Product");
    product->_productIdentifier = id;
    // 499 with two decimal places is 4.99. The price text below is a separate constant, so change
    // the two together.
    product->_price = System::Decimal::FromParts(499, false, 2);
    product->_priceAsString = ferrox::NewString("$4.99");
    product->_currencySymbol = ferrox::NewString("$");
    product->_currencyCode = ferrox::NewString("USD");
    product->_localeIdentifier = ferrox::NewString("en_US");
    product->_countryCode = ferrox::NewString("US");
    return product;
}

// Works without a timer: onProductsValidated is raised before this method returns.
void IAPDummy::ValidateIAPProducts(ferrox::ArrayRef<ferrox::StringRef> products) {
    ValidateWithTestProducts(products);
}

// IAPEditor

FERROX_DESCRIBE(IAPEditor) {}

ferrox::Ref<IAPEditor> IAPEditor::New() {
    State();
    return ferrox::New<IAPEditor>();
}

// The step keeps the reference to the products array, and the test products are made from it when
// the timer fires.
void IAPEditor::ValidateIAPProducts(ferrox::ArrayRef<ferrox::StringRef> products) {
    IAPEmulationTimer::SetTimer(DELAY,
                                EmulationStep::Make(EmulationStep::Validate, {}, 0, products));
}

void IAPEditor::BuyIAPWithProductID(ferrox::StringRef productId, std::int32_t quantity) {
    // Raised at once and before any lookup, so a product that was not validated still gets
    // onTransactionStarted, followed after DELAY by onTransactionFailed.
    Raise(State().onTransactionStarted, productId);
    IAPEmulationTimer::SetTimer(DELAY,
                                EmulationStep::Make(EmulationStep::Buy, productId, quantity));
}

// Spreads the restore over several timers, each product one unit after the last, with the closing
// step behind them all. With DELAY as D and two matching products, they are restored at D and D+1,
// and the end comes at D+2, or at 2D+2 when the restore is to fail. With no match, success is
// reported at D.
void IAPEditor::RestoreCompletedIAPTransactions() {
    std::int32_t delay = DELAY;
    for (const auto& entry : State().validatedProducts) {
        // An identifier counts as restorable if it contains either text anywhere, in lower case:
        // "nonconsumable_map" matches, "coins" does not and is skipped.
        if (entry.first.find("nonconsum") == std::string::npos &&
            entry.first.find("durable") == std::string::npos)
            continue;
        IAPEmulationTimer::SetTimer(
            delay, EmulationStep::Make(EmulationStep::Restore, ferrox::NewString(entry.first)));
        ++delay;
    }
    if (failRestoring)
        IAPEmulationTimer::SetTimer(delay + DELAY,
                                    EmulationStep::Make(EmulationStep::RestoreFailed));
    else
        IAPEmulationTimer::SetTimer(delay, EmulationStep::Make(EmulationStep::RestoreDone));
    // Successive restores thus alternate between success and failure, letting both paths be tried.
    // A failing one still restores its products first, as the failure step is timed after them.
    failRestoring = !failRestoring;
}

// IAPEmulationTimer

FERROX_DESCRIBE(IAPEmulationTimer) {
    VORN_IAP_EMULATIONTIMER_FIELDS(FERROX_RECORD_FIELD)
}

// Each timer gets a game object of its own, so several can wait side by side and each can be
// destroyed without touching the others.
void IAPEmulationTimer::SetTimer(std::int32_t delay, ferrox::Ref<System::Action<>> onTimer) {
    Engine::EngineCoroutines& engine = Engine::GetEngineCoroutines();
    const Engine::EngineObjectId gameObject = engine.newGameObject(kObjectName);
    // Keeps a waiting step alive across a scene change; otherwise its answer would be lost with
    // the old scene.
    engine.dontDestroyOnLoad(gameObject);
    const Engine::EngineObjectId behaviour = engine.addBehaviour(gameObject, kClassName);
    Setup(behaviour, gameObject, delay, std::move(onTimer));
}

void IAPEmulationTimer::Setup(Engine::EngineObjectId behaviour, Engine::EngineObjectId gameObject,
                              std::int32_t delay, ferrox::Ref<System::Action<>> onTimer) {
    // The routine holds the delay and the action: the engine hands out behaviours by ID.
    Engine::GetEngineCoroutines().startCoroutine(behaviour,
                                                 Wait(delay, std::move(onTimer), gameObject));
}

// IAPLogging

FERROX_DESCRIBE(IAPLogging) {
    builder.AddInterface(ferrox::ClassOf<IIAP>());
    VORN_IAP_LOGGING_FIELDS(FERROX_RECORD_FIELD)
}

ferrox::Ref<IAPLogging> IAPLogging::New(ferrox::Ref<System::Object> concrete) {
    // A null reference fails this test as well, because dynamic_cast of a null pointer gives null.
    // Concrete relies on this check having passed.
    if (dynamic_cast<IIAP*>(concrete.Get()) == nullptr)
        ferrox::Throw<System::ArgumentException>(
            "The wrapped purchase bridge must implement IIAP\nParameter name: concrete");
    Logger::Instance();
    ferrox::Ref<IAPLogging> logging = ferrox::New<IAPLogging>();
    // Must be set before the Concrete call below, which dereferences it.
    logging->_concrete = std::move(concrete);
    IIAP& wrapped = logging->Concrete();
// The lambda ignores its arguments and accepts any number of them, so the same text fits all
// twelve handler types.
#define VORN_IAP_SUBSCRIBE(name_, type_) wrapped.add_##name_(type_::Static([](auto...) {}));
    VORN_IAP_EVENTS(VORN_IAP_SUBSCRIBE)
#undef VORN_IAP_SUBSCRIBE
    return logging;
}

// Casts on every call because the field holds a plain Object reference. The result is dereferenced
// without a test, which holds for instances made through New.
IIAP& IAPLogging::Concrete() const {
    return *dynamic_cast<IIAP*>(_concrete.Get());
}

// Handlers are stored by the wrapped bridge, not here, so its events reach them directly without
// passing through this class. Adding and removing must both be forwarded, or a handler added here
// could not be found again.
#define VORN_IAP_FORWARD_EVENT(name_, type_)                                                       \
    void IAPLogging::add_##name_(ferrox::Ref<type_> value) {                                       \
        Concrete().add_##name_(std::move(value));                                                  \
    }                                                                                              \
    void IAPLogging::remove_##name_(ferrox::Ref<type_> value) {                                    \
        Concrete().remove_##name_(std::move(value));                                               \
    }
VORN_IAP_EVENTS(VORN_IAP_FORWARD_EVENT)
#undef VORN_IAP_FORWARD_EVENT

void IAPLogging::StartProcessing() {
    Concrete().StartProcessing();
}
void IAPLogging::StopProcessing() {
    Concrete().StopProcessing();
}
void IAPLogging::ValidateProducts(ferrox::ArrayRef<ferrox::StringRef> products) {
    Concrete().ValidateProducts(std::move(products));
}
ferrox::ArrayRef<ferrox::Ref<Product>> IAPLogging::GetValidatedProducts() {
    return Concrete().GetValidatedProducts();
}
std::int32_t IAPLogging::GetValidatedProductsCount() {
    return Concrete().GetValidatedProductsCount();
}
ferrox::Ref<Product> IAPLogging::GetValidatedProduct(ferrox::StringRef productIdentifier) {
    return Concrete().GetValidatedProduct(std::move(productIdentifier));
}
void IAPLogging::StartTransaction(ferrox::StringRef product) {
    // Each overload calls its own counterpart, leaving it to the wrapped bridge to settle the
    // quantity when none is given.
    Concrete().StartTransaction(std::move(product));
}
void IAPLogging::StartTransaction(ferrox::StringRef product, std::int32_t quantity) {
    Concrete().StartTransaction(std::move(product), quantity);
}
void IAPLogging::RestoreCompletedTransactions() {
    Concrete().RestoreCompletedTransactions();
}
void IAPLogging::FinalizeTransaction(ferrox::StringRef transactionID) {
    Concrete().FinalizeTransaction(std::move(transactionID));
}
bool IAPLogging::IsEnabled() {
    return Concrete().IsEnabled();
}

void RegisterIAPEmulationTimer(ferrox::Image& image) {
    ferrox::RegisterClass<IAPEmulationTimer>(image, "Vorn.IAP");
}

// EmulationStep lives in the unnamed namespace and cannot be named from another source file, so
// its registration is offered through this function.
void RegisterEmulationStepClass(ferrox::Image& image) {
    ferrox::RegisterClass<EmulationStep>(image, "Vorn.IAP.Internals");
}

} // namespace Vorn::IAP
