// System.Net.Sockets: Socket over BSD sockets, NetworkStream, SocketException and the
// asynchronous result of the Begin/End operations.
#pragma once

#include "ferrox/corlib/System/IO/Stream.h"
#include "ferrox/corlib/System/Net/IPAddress.h"
#include "ferrox/corlib/System/Threading/WaitHandle.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/runtime/ScriptName.h"

#include <atomic>
#include <mutex>

namespace System::Net::Sockets {

#define FERROX_SOCKETEXCEPTION_FIELDS(F) F(std::int32_t, m_errorCode, ::ferrox::kFieldPrivate)

// A failed socket operation; ErrorCode is the system's error number.
class SocketException final : public SystemException {
    FERROX_CLASS(SocketException, SystemException)
public:
    FERROX_SOCKETEXCEPTION_FIELDS(FERROX_DECLARE_FIELD)
    SocketException() = default;
    std::int32_t get_ErrorCode() const { return m_errorCode; }
    std::int32_t get_SocketErrorCode() const { return m_errorCode; }
};
[[noreturn]] void RaiseSocketError(int error, std::string_view what);

enum class SocketType : std::int32_t { Stream = 1, Dgram = 2 };
FERROX_ENUM(SocketType);
enum class ProtocolType : std::int32_t { Unspecified = 0, Tcp = 6, Udp = 17 };
FERROX_ENUM(ProtocolType);
enum class SocketShutdown : std::int32_t { Receive = 0, Send = 1, Both = 2 };
FERROX_ENUM(SocketShutdown);
enum class SocketFlags : std::int32_t { None = 0, Peek = 2 };
FERROX_ENUM(SocketFlags);

// The state of an asynchronous operation: completion, its result and its exception.
class SocketAsyncResult final : public Object {
    FERROX_CLASS(SocketAsyncResult, Object)
public:
    SocketAsyncResult() = default;
    ferrox::Ref<Object> get_AsyncState() const { return m_AsyncState; }
    bool get_IsCompleted() const { return m_Completed.load(); }
    bool get_CompletedSynchronously() const { return false; }
    ferrox::Ref<Threading::ManualResetEvent> get_AsyncWaitHandle() const { return m_Done; }

    // Used by the operations: store the outcome, signal, then run the callback.
    void Complete(std::int32_t value, ferrox::Ref<Object> result, ferrox::ExceptionRef error);
    // Waits for completion; raises the operation's exception or gives its value.
    std::int32_t Finish();
    ferrox::Ref<Object> ResultObject() const { return m_Result; }

#define FERROX_SOCKETASYNCRESULT_FIELDS(F)                                                         \
    F(ferrox::Ref<System::Object>, m_AsyncState, ::ferrox::kFieldPrivate)                          \
    F(ferrox::Ref<System::Object>, m_CallbackTarget, ::ferrox::kFieldPrivate)                      \
    F(ferrox::Ref<System::Object>, m_Result, ::ferrox::kFieldPrivate)                              \
    F(ferrox::Ref<System::Exception>, m_Error, ::ferrox::kFieldPrivate)                            \
    F(ferrox::Ref<System::Threading::ManualResetEvent>, m_Done, ::ferrox::kFieldPrivate)           \
    F(ferrox::Ref<System::Object>, m_Owner, ::ferrox::kFieldPrivate)                               \
    F(ferrox::Ref<System::Object>, m_Operand, ::ferrox::kFieldPrivate)
    FERROX_SOCKETASYNCRESULT_FIELDS(FERROX_DECLARE_FIELD)
    // Operands of a pending operation (the socket and the buffer or end point live above).
    std::int32_t m_Offset = 0;
    std::int32_t m_Size = 0;
    SocketFlags m_Flags = SocketFlags::None;
    Threading::CallbackEntry m_Callback;
    std::int32_t m_Value = 0;
    std::atomic<bool> m_Completed{false};
    bool m_Ended = false;

    static ferrox::Ref<SocketAsyncResult>
    Make(Threading::CallbackEntry callback, ferrox::Ref<Object> target, ferrox::Ref<Object> state);
};

class Socket final : public Object {
    FERROX_CLASS(Socket, Object)
public:
    Socket() = default;
    Socket(AddressFamily family, SocketType type, ProtocolType protocol);
    ~Socket() override;

    void Connect(ferrox::Ref<IPEndPoint> remote);
    void Connect(ferrox::Ref<IPAddress> address, std::int32_t port);
    void Bind(ferrox::Ref<IPEndPoint> local);
    void Listen(std::int32_t backlog);
    ferrox::Ref<Socket> Accept();
    // Sends all of the range (blocking); returns the count sent.
    std::int32_t Send(ferrox::ArrayRef<std::uint8_t> buffer, std::int32_t offset, std::int32_t size,
                      SocketFlags flags);
    std::int32_t Send(ferrox::ArrayRef<std::uint8_t> buffer);
    // At most `size` bytes; 0 when the peer has shut down its side.
    std::int32_t Receive(ferrox::ArrayRef<std::uint8_t> buffer, std::int32_t offset,
                         std::int32_t size, SocketFlags flags);
    std::int32_t Receive(ferrox::ArrayRef<std::uint8_t> buffer);
    void Shutdown(SocketShutdown how);
    void Close();
    void Dispose() { Close(); }

    // Asynchronous forms: the work runs on the thread pool, then the callback (if any) runs
    // there with the async result. End* waits and raises the operation's exception.
    ferrox::Ref<SocketAsyncResult> BeginConnect(ferrox::Ref<IPEndPoint> remote,
                                                Threading::CallbackEntry callback,
                                                ferrox::Ref<Object> callbackTarget,
                                                ferrox::Ref<Object> state);
    void EndConnect(ferrox::Ref<SocketAsyncResult> result);
    ferrox::Ref<SocketAsyncResult>
    BeginReceive(ferrox::ArrayRef<std::uint8_t> buffer, std::int32_t offset, std::int32_t size,
                 SocketFlags flags, Threading::CallbackEntry callback,
                 ferrox::Ref<Object> callbackTarget, ferrox::Ref<Object> state);
    std::int32_t EndReceive(ferrox::Ref<SocketAsyncResult> result);

    bool get_Connected() const { return m_Connected.load(); }
    std::int32_t get_Available() const;
    bool get_NoDelay() const;
    void set_NoDelay(bool value);
    // Milliseconds; 0 or -1 waits forever. A timed-out receive raises SocketException.
    std::int32_t get_ReceiveTimeout() const { return m_ReceiveTimeout; }
    void set_ReceiveTimeout(std::int32_t milliseconds);
    std::int32_t get_SendTimeout() const { return m_SendTimeout; }
    void set_SendTimeout(std::int32_t milliseconds);
    bool get_Blocking() const { return m_Blocking; }
    void set_Blocking(bool value);
    AddressFamily get_AddressFamily() const { return m_Family; }
    ferrox::Ref<IPEndPoint> get_LocalEndPoint() const;
    ferrox::Ref<IPEndPoint> get_RemoteEndPoint() const;
    // The descriptor while it is open, else -1. Use DescriptorUse to work on it.
    int Descriptor() const noexcept { return m_Fd.load(); }

    // Holds the descriptor open for one operation: a Close on another thread marks the socket
    // closed at once (and shuts it down, which wakes a blocked receive or accept), but the
    // number is closed only when the last use ends, so the kernel cannot hand it to another
    // file while an operation still works on it. Raises ObjectDisposedException when closed.
    class DescriptorUse {
    public:
        explicit DescriptorUse(const Socket& socket);
        ~DescriptorUse();
        DescriptorUse(const DescriptorUse&) = delete;
        DescriptorUse& operator=(const DescriptorUse&) = delete;
        int Fd() const noexcept { return m_Fd; }

    private:
        const Socket& m_Socket;
        int m_Fd;
    };

private:
    std::atomic<int> m_Fd{-1};
    // Guards the descriptor's lifetime: the uses in progress and a descriptor whose close
    // waits for them.
    mutable std::mutex m_FdMutex;
    mutable int m_FdUsers = 0;
    mutable int m_FdToClose = -1;
    std::atomic<bool> m_Connected{false};
    AddressFamily m_Family = AddressFamily::InterNetwork;
    std::int32_t m_ReceiveTimeout = 0;
    std::int32_t m_SendTimeout = 0;
    bool m_Blocking = true;
};

// A stream over a connected stream socket. Not seekable.
class NetworkStream final : public IO::Stream {
    FERROX_CLASS(NetworkStream, Stream)
public:
    NetworkStream() = default;
    explicit NetworkStream(ferrox::Ref<Socket> socket, bool ownsSocket = false);
    ferrox::Ref<Socket> get_Socket() const { return m_Socket; }
    bool get_DataAvailable() const;

    bool get_CanRead() const override { return !IsClosed(); }
    bool get_CanWrite() const override { return !IsClosed(); }
    bool get_CanSeek() const override { return false; }
    std::int64_t get_Length() override;
    std::int64_t get_Position() override;
    void set_Position(std::int64_t position) override;
    std::int64_t Seek(std::int64_t offset, IO::SeekOrigin origin) override;
    void SetLength(std::int64_t length) override;
    std::int32_t ReadSpan(std::span<std::uint8_t> out) override;
    void WriteSpan(std::span<const std::uint8_t> data) override;

protected:
    void CloseCore() override;

private:
#define FERROX_NETWORKSTREAM_FIELDS(F)                                                             \
    F(ferrox::Ref<System::Net::Sockets::Socket>, m_Socket, ::ferrox::kFieldPrivate)
    FERROX_NETWORKSTREAM_FIELDS(FERROX_DECLARE_FIELD)
    bool m_OwnsSocket = false;
    friend void ::System::Net::RegisterNetClasses(ferrox::Image&);
};

} // namespace System::Net::Sockets
