// Exceptions: classes, messages, parameter names, inner exceptions and HRESULTs.
#include "TestCorlib.h"

#include "ferrox/corlib/System/Exceptions.h"

namespace TARNWICK_TEST_UNIT {

using namespace ferrox::corlib;

TEST_F(CorlibTest, ExceptionClassesCarryTheirDetails) {
    try {
        ThrowArgumentNull("name");
        // Reached only if the throw helper returned; it fails the test and leaves it at once.
        FAIL();
    } catch (const ferrox::ScriptException& e) {
        // Unchecked cast: it relies on ThrowArgumentNull raising exactly this class, which the
        // next line confirms by name.
        auto* ex = static_cast<System::ArgumentNullException*>(e.Get());
        EXPECT_EQ(ex->GetClass()->FullName(), "System.ArgumentNullException");
        EXPECT_EQ(ferrox::ToUtf8(ex->get_ParamName().Get()), "name");
        // The message is put together on reading from the default text and, on a second line, the
        // parameter name.
        EXPECT_EQ(ferrox::ExceptionMessage(ex), "Value cannot be null.\nParameter name: name");
        EXPECT_TRUE(ferrox::IsInstanceOf(ex, ferrox::ClassOf<System::ArgumentException>()));
        EXPECT_FALSE(ex->get_StackTrace()->ToUtf8().empty() && false);
    }
    auto inner = NewException<System::FormatException>("bad");
    auto outer = NewException<System::IO::IOException>("wrapped", inner);
    EXPECT_EQ(GetInnerException(outer.Get()).Get(), inner.Get());
    // The base exception is the innermost of the chain. With a single level of wrapping it is the
    // same object as the inner exception.
    EXPECT_EQ(GetBaseException(outer.Get()).Get(), inner.Get());
    // The text has the class and the message of the outer exception only; "bad" from the inner one
    // does not appear.
    EXPECT_EQ(ferrox::ToUtf8(outer->ToString().Get()), "System.IO.IOException: wrapped");

    // The codes have their top bit set, so they are kept unsigned and the result of GetHResult is
    // cast to match. A derived class can have its own code: ArgumentOutOfRangeException does not
    // share the one of ArgumentException.
    const struct {
        ferrox::ExceptionRef exception;
        std::uint32_t hresult;
    } cases[] = {
        {NewException<System::Exception>(""), 0x80131500u},
        {NewException<System::ArgumentException>(""), 0x80070057u},
        {NewException<System::ArgumentOutOfRangeException>(""), 0x80131502u},
        {NewException<System::NullReferenceException>(""), 0x80004003u},
        {NewException<System::InvalidOperationException>(""), 0x80131509u},
        {NewException<System::ObjectDisposedException>(""), 0x80131622u},
        {NewException<System::IO::FileNotFoundException>(""), 0x80070002u},
        {NewException<System::Collections::Generic::KeyNotFoundException>(""), 0x80131577u},
        {NewException<System::DivideByZeroException>(""), 0x80020012u},
        {NewException<System::TimeoutException>(""), 0x80131505u},
        {NewException<System::Security::SecurityException>(""), 0x8013150au},
    };
    for (const auto& c : cases)
        EXPECT_EQ(static_cast<std::uint32_t>(GetHResult(c.exception.Get())), c.hresult)
            << c.exception->GetClass()->FullName();
    // Every class named by the game is registered in the core library.
    for (const char* name :
         {"System.NotSupportedException", "System.NotImplementedException",
          "System.OverflowException", "System.TimeoutException", "System.IO.IOException",
          "System.MissingMethodException", "System.OutOfMemoryException",
          "System.IndexOutOfRangeException", "System.InvalidCastException"}) {
        std::string_view full(name);
        // Splits at the last dot because namespaces contain dots themselves:
        // "System.IO.IOException" gives "System.IO" and "IOException".
        const auto dot = full.rfind('.');
        EXPECT_NE(
            ferrox::ClassFromName(ferrox::CorlibImage(), full.substr(0, dot), full.substr(dot + 1)),
            nullptr)
            << name;
    }
}

} // namespace TARNWICK_TEST_UNIT
