// Declares an order class with a nested `Args` record in its public field `args` (what travels
// to the game server), a constructor that makes the empty `Args`, its own `Validate` (the game
// server trusts no client: every order checks its arguments before the rules run) and its own
// `Execute`. The
// order lists are long and every order has the same shape, so one macro writes the shape and
// each order's fields and body stay in view:
//
//   #define VORN_TRAINAGENTORDER_ARGS(F) F(std::int32_t, agentId, ferrox::kFieldPublic) ...
//   VORN_ORDER_WITH_ARGS(TrainAgentOrder, DirectiveOrder, VORN_TRAINAGENTORDER_ARGS)
//
// The describe function and the registration are written with VORN_ORDER_ARGS_DESCRIBE and
// VORN_REGISTER_ORDER_WITH_ARGS in the .cpp.
#pragma once

#include "ferrox/runtime/Declare.h"

#define VORN_ORDER_WITH_ARGS(Name_, Base_, ArgsFields_)                                            \
    class Name_ : public Base_ {                                                                   \
        FERROX_CLASS(Name_, Base_)                                                                 \
    public:                                                                                        \
        class Args final : public System::Object {                                                 \
            FERROX_CLASS(Args, System::Object)                                                     \
        public:                                                                                    \
            ArgsFields_(FERROX_DECLARE_FIELD) Args() = default;                                    \
        };                                                                                         \
        ferrox::Ref<Args> args;                                                                    \
        Name_() = default;                                                                         \
        void Ctor();                                                                               \
        static ferrox::Ref<Name_> New();                                                           \
        bool Validate() override;                                                                  \
        void Execute() override;                                                                   \
        using Base_::Execute;                                                                      \
    };

// An order without `Args`: no "args" member travels.
#define VORN_ORDER_WITHOUT_ARGS(Name_, Base_)                                                      \
    class Name_ : public Base_ {                                                                   \
        FERROX_CLASS(Name_, Base_)                                                                 \
    public:                                                                                        \
        Name_() = default;                                                                         \
        void Ctor() { Base_::Ctor(); }                                                             \
        static ferrox::Ref<Name_> New();                                                           \
        void Execute() override;                                                                   \
        using Base_::Execute;                                                                      \
    };

// In the .cpp: the describe functions of the order and its Args, Ctor (base Ctor, empty Args)
// and New. VORN_ORDER_ARGS_DESCRIBE_ONLY leaves Ctor to the order.
#define VORN_ORDER_ARGS_DESCRIBE_ONLY(Name_, ArgsFields_)                                          \
    FERROX_DESCRIBE(Name_::Args){ArgsFields_(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(Name_) {        \
        FERROX_RECORD_FIELD(ferrox::Ref<Name_::Args>, args, ferrox::kFieldPublic)                  \
        builder.Constructor<static_cast<void (Name_::*)()>(&Name_::Ctor)>();                       \
    }                                                                                              \
    ferrox::Ref<Name_> Name_::New() {                                                              \
        ferrox::Ref<Name_> made = ferrox::New<Name_>();                                            \
        made->Ctor();                                                                              \
        return made;                                                                               \
    }
#define VORN_ORDER_ARGS_DESCRIBE(Name_, ArgsFields_)                                               \
    VORN_ORDER_ARGS_DESCRIBE_ONLY(Name_, ArgsFields_)                                              \
    void Name_::Ctor() {                                                                           \
        FerroxBase::Ctor();                                                                        \
        args = ferrox::New<Args>();                                                                \
    }

#define VORN_ORDER_NOARGS_DESCRIBE(Name_)                                                          \
    FERROX_DESCRIBE(Name_) {                                                                       \
        builder.Constructor<static_cast<void (Name_::*)()>(&Name_::Ctor)>();                       \
    }                                                                                              \
    ferrox::Ref<Name_> Name_::New() {                                                              \
        ferrox::Ref<Name_> made = ferrox::New<Name_>();                                            \
        made->Ctor();                                                                              \
        return made;                                                                               \
    }

// Registers the Args record (as "<Order>+Args", the run time's name of a nested class) before
// its order.
#define VORN_REGISTER_ORDER_WITH_ARGS(image_, ns_, Name_)                                          \
    ::ferrox::RegisterClass<Name_::Args>(image_, ns_, #Name_ "+Args");                             \
    ::ferrox::RegisterClass<Name_>(image_, ns_);
