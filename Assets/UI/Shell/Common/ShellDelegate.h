// A named delegate type of the shell: a class of its own, so that the container tells apart
// commands and factories that share a signature.
#pragma once

#include "ferrox/corlib/System/Delegate.h"

#define VORN_SHELL_DELEGATE(Name_, ...)                                                            \
    class Name_ final : public ferrox::corlib::DelegateImpl<Name_, __VA_ARGS__> {                  \
        FERROX_CLASS(Name_, System::MulticastDelegate)                                             \
    public:                                                                                        \
        Name_() = default;                                                                         \
    };

#define VORN_DESCRIBE_SHELL_DELEGATE(Name_, ...)                                                   \
    FERROX_DESCRIBE(Name_) {                                                                       \
        builder.AddFlags(ferrox::kClassSealed);                                                    \
        DescribeInvoke(builder);                                                                   \
    }
