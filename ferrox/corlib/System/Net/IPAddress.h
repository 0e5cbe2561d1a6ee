// System.Net.IPAddress, IPEndPoint, IPHostEntry and Dns (name resolution through getaddrinfo).
#pragma once

#include "ferrox/corlib/System/Threading/Callback.h"
#include "ferrox/runtime/Array.h"
#include "ferrox/runtime/Declare.h"
#include "ferrox/runtime/String.h"

#include <array>
#include <cstdint>

namespace System::Net::Sockets {
enum class AddressFamily : std::int32_t { Unspecified = 0, InterNetwork = 2, InterNetworkV6 = 23 };
FERROX_ENUM(AddressFamily);
class SocketAsyncResult;
} // namespace System::Net::Sockets

namespace System::Net {

class IPAddress final : public Object {
    FERROX_CLASS(IPAddress, Object)
public:
    IPAddress() = default;
    // 4 bytes (IPv4) or 16 (IPv6), network order.
    explicit IPAddress(ferrox::ArrayRef<std::uint8_t> address);
    IPAddress(const std::uint8_t* bytes, std::size_t size);

    // Dotted IPv4 or textual IPv6; anything else raises FormatException.
    static ferrox::Ref<IPAddress> Parse(ferrox::Ref<String> text);
    static bool TryParse(ferrox::Ref<String> text, ferrox::Ref<IPAddress>* address);
    static ferrox::Ref<IPAddress> get_Loopback();
    static ferrox::Ref<IPAddress> get_Any();
    static ferrox::Ref<IPAddress> get_IPv6Loopback();

    Sockets::AddressFamily get_AddressFamily() const;
    ferrox::ArrayRef<std::uint8_t> GetAddressBytes() const;
    ferrox::Ref<String> ToString() const;
    bool Equals(const IPAddress* other) const;
    const std::uint8_t* Bytes() const noexcept { return m_Bytes.data(); }
    std::size_t Size() const noexcept { return m_Size; }

private:
    std::array<std::uint8_t, 16> m_Bytes{};
    std::size_t m_Size = 4;
};

class IPEndPoint final : public Object {
    FERROX_CLASS(IPEndPoint, Object)
public:
    IPEndPoint() = default;
    // A null address raises ArgumentNullException; a port outside 0..65535
    // ArgumentOutOfRangeException.
    IPEndPoint(ferrox::Ref<IPAddress> address, std::int32_t port);
    ferrox::Ref<IPAddress> get_Address() const { return m_Address; }
    std::int32_t get_Port() const { return m_Port; }
    Sockets::AddressFamily get_AddressFamily() const { return m_Address->get_AddressFamily(); }
    // "1.2.3.4:80" or "[::1]:80".
    ferrox::Ref<String> ToString() const;

private:
#define FERROX_IPENDPOINT_FIELDS(F)                                                                \
    F(ferrox::Ref<System::Net::IPAddress>, m_Address, ::ferrox::kFieldPrivate)
    FERROX_IPENDPOINT_FIELDS(FERROX_DECLARE_FIELD)
    std::int32_t m_Port = 0;
    friend void RegisterNetClasses(ferrox::Image&);
};

class IPHostEntry final : public Object {
    FERROX_CLASS(IPHostEntry, Object)
public:
    IPHostEntry() = default;
    ferrox::Ref<String> get_HostName() const { return m_HostName; }
    ferrox::ArrayRef<ferrox::Ref<IPAddress>> get_AddressList() const { return m_AddressList; }

#define FERROX_IPHOSTENTRY_FIELDS(F)                                                               \
    F(ferrox::Ref<System::String>, m_HostName, ::ferrox::kFieldPrivate)                            \
    F(ferrox::ArrayRef<ferrox::Ref<System::Net::IPAddress>>, m_AddressList, ::ferrox::kFieldPrivate)
    FERROX_IPHOSTENTRY_FIELDS(FERROX_DECLARE_FIELD)
};

class Dns final : public Object {
    FERROX_CLASS(Dns, Object)
public:
    Dns() = default;
    // A literal address gives itself; a name is resolved (IPv4 addresses first). A failed
    // lookup raises SocketException.
    static ferrox::Ref<IPHostEntry> GetHostEntry(ferrox::Ref<String> hostNameOrAddress);
    static ferrox::ArrayRef<ferrox::Ref<IPAddress>> GetHostAddresses(ferrox::Ref<String> host);
    // Resolves on the thread pool; the callback gets the async result.
    static ferrox::Ref<Sockets::SocketAsyncResult>
    BeginGetHostEntry(ferrox::Ref<String> host, Threading::CallbackEntry callback,
                      ferrox::Ref<Object> callbackTarget, ferrox::Ref<Object> state);
    // Waits for the lookup and gives its entry, or raises its exception.
    static ferrox::Ref<IPHostEntry> EndGetHostEntry(ferrox::Ref<Sockets::SocketAsyncResult> result);
};

void RegisterNetClasses(ferrox::Image& image);

} // namespace System::Net
