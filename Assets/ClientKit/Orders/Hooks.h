// Vorn.ClientKit.Hooks: interceptors that the order framework calls at a named event with a
// context of named values. The client kit declares the types; the client registers none.
#pragma once

#include "ClientKit/Orders/Pipeline.h"

namespace Vorn::ClientKit::Hooks {

class HookingContext {
    FERROX_INTERFACE(HookingContext)
public:
    virtual ~HookingContext() = default;
};

#define VORN_DYNAMICHOOKINGCONTEXT_FIELDS(F)                                                       \
    F(ferrox::Ref<::Vorn::ClientKit::Orders::ObjectMap>, _map, ferrox::kFieldPrivate)

class DynamicHookingContext final : public System::Object, public HookingContext {
    FERROX_CLASS(DynamicHookingContext, System::Object)
public:
    VORN_DYNAMICHOOKINGCONTEXT_FIELDS(FERROX_DECLARE_FIELD)
    DynamicHookingContext() = default;
    void Ctor();
    static ferrox::Ref<DynamicHookingContext> New();

    // Stores or replaces; returns the context so calls chain.
    ferrox::Ref<DynamicHookingContext> set(ferrox::StringRef key,
                                           ferrox::Ref<System::Object> value);
    ferrox::Ref<System::Object> get(ferrox::StringRef key);
    ferrox::Ref<System::Object> getOrDefault(ferrox::StringRef key,
                                             ferrox::Ref<System::Object> value);
    bool contains(ferrox::StringRef key);
    std::int32_t Count();
    // get converted as the processor context's As, but an absent key gives none, which for a
    // value type is a null-reference failure.
    template <class T> T getAs(ferrox::StringRef key) {
        return Orders::ContextValueAs<T>(get(key).Get());
    }
    template <class T> T getAsOrDefault(ferrox::StringRef key, const T& value) {
        return contains(key) ? getAs<T>(key) : value;
    }
};

class Interceptor {
    FERROX_INTERFACE(Interceptor)
public:
    virtual ~Interceptor() = default;
    // ctx: a HookingContext object.
    virtual ferrox::Ref<System::Object> onEvent(ferrox::StringRef name,
                                                ferrox::Ref<System::Object> ctx) = 0;
};

// Interceptor-valued references are Interceptor objects.
class Interceptors : public System::Object {
    FERROX_CLASS(Interceptors, System::Object)
public:
    Interceptors() = default;
    virtual void register_(ferrox::Ref<System::Object> hook) = 0;
    virtual ferrox::Ref<System::Object> get() = 0;
    virtual ferrox::Ref<System::Object> getOrDefault(ferrox::Ref<System::Object> hook) = 0;
};

} // namespace Vorn::ClientKit::Hooks
