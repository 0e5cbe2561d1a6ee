// Web requests against a loopback HTTP server, operations, text assets and asset bundles.
#include "BindingTestSupport.h"

#include "AssetBundles/AssetBundle.h"
#include "AssetBundles/ScriptedWWW.h"
#include "AssetBundles/WWW.h"
#include "AssetBundles/WWWCached.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/Object.h"
#include "Ferrox/Bindings/AssetBundleBindings.h"
#include "Ferrox/Bindings/BindingSupport.h"
#include "Ferrox/FerroxScriptingBridge.h"
#include "Ferrox/ScriptingWrappers.h"
#include "Ferrox/TextAsset.h"
#include "Scene/AddComponent.h"
#include "Scene/DestroyObject.h"
#include "WebStreams/BundleCache.h"
#include "ferrox/runtime/Array.h"
#include "ferrox/runtime/Class.h"
#include "ferrox/runtime/String.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <thread>

namespace TARNWICK_TEST_UNIT {

namespace {

using ferrox::ObjectRef;
using Self = ScriptingObjectPtr;

// Answers every request with "hello" and records the requests.
class LoopbackServer {
public:
    // The port in the address is left at zero, so the system picks a free one and getsockname
    // tells which. The thread starts last: Serve accepts on m_Socket, which must be listening by
    // then.
    LoopbackServer() {
        m_Socket = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        EXPECT_EQ(bind(m_Socket, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        socklen_t length = sizeof address;
        getsockname(m_Socket, reinterpret_cast<sockaddr*>(&address), &length);
        m_Port = ntohs(address.sin_port);
        listen(m_Socket, 8);
        m_Thread = std::thread([this] { Serve(); });
    }
    // On Linux, shutting a listening socket down makes a blocked accept return with an error,
    // which ends Serve. Joining first would wait forever, because the loop has no other way out.
    ~LoopbackServer() {
        shutdown(m_Socket, SHUT_RDWR);
        close(m_Socket);
        m_Thread.join();
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(m_Port) + "/file"; }
    // Returns a copy taken under the lock, since the server thread may be appending at the same
    // time.
    std::vector<std::string> Requests() {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Requests;
    }

private:
    void Serve() {
        for (;;) {
            const int client = accept(m_Socket, nullptr, nullptr);
            if (client < 0)
                return;
            std::string request;
            char buffer[4096];
            // A head may come in several pieces, so reading goes on until the blank line that ends
            // it. A body such as "abc" is recorded only as far as it came along with the head, so
            // tests can rely on the head alone.
            while (request.find("\r\n\r\n") == std::string::npos) {
                const ssize_t n = recv(client, buffer, sizeof buffer, 0);
                if (n <= 0)
                    break;
                request.append(buffer, static_cast<size_t>(n));
            }
            {
                // Recorded before the answer goes out, so a client that has its answer finds its
                // own request in Requests(). The lock covers the append alone, not the send.
                std::lock_guard<std::mutex> lock(m_Mutex);
                m_Requests.push_back(request);
            }
            const std::string response = "HTTP/1.0 200 OK\r\nContent-Length: 5\r\n\r\nhello";
            // MSG_NOSIGNAL turns a write to a client that has gone into an error return; a SIGPIPE
            // would otherwise end the test process.
            send(client, response.data(), response.size(), MSG_NOSIGNAL);
            close(client);
        }
    }
    int m_Socket = -1;
    int m_Port = 0;
    std::thread m_Thread;
    std::mutex m_Mutex;
    std::vector<std::string> m_Requests;
};

ObjectRef Str(const char* text) {
    return ObjectRef::Adopt(CreateScriptingString(text));
}
std::string Text(const ObjectRef& string) {
    return ScriptingStringToStdString(static_cast<const System::String*>(string.Get()));
}
// Builds a script string array. InitWWW takes its headers in this form, as a flat list with name
// and value by turns.
ObjectRef Strings(std::initializer_list<const char*> texts) {
    auto array =
        ferrox::ArrayRef<ferrox::Ref<System::String>>::New(static_cast<std::int32_t>(texts.size()));
    std::int32_t i = 0;
    for (const char* text : texts)
        array[i++] = ferrox::NewString(text);
    return ObjectRef(std::move(array));
}
// Takes the length from the array, so zero bytes in the data are kept.
std::string Bytes(const ObjectRef& array) {
    auto* bytes = reinterpret_cast<ScriptingArrayPtr>(array.Get());
    return std::string(static_cast<const char*>(GetScriptingArrayElementPtr(bytes, 0, 1)),
                       static_cast<std::size_t>(GetScriptingArrayLength(bytes)));
}
// Reads the pointer 16 bytes into the object, past its header, where the script objects of these
// tests keep their native side.
void* FirstField(Self holder) {
    void* pointer = nullptr;
    std::memcpy(&pointer, reinterpret_cast<char*>(holder) + 16, sizeof pointer);
    return pointer;
}

class WebBindingTest : public BindingTest {
protected:
    // Any class whose first field is a pointer stands for the script WWW here.
    ObjectRef NewHolder() {
        return ObjectRef::Adopt(ScriptingObjectNew(Class("OndraEngine", "AsyncOperation")));
    }
    // Begins a request at the server's address and blocks on the native request until it is
    // finished, so the caller can read results without polling. A null postData leads to a GET, an
    // array to a POST, as the first test checks.
    ObjectRef Start(Self holder, Self postData, Self headers) {
        ObjectRef url = Str(server.Url().c_str());
        Body<void(Self, Self, Self, Self)>("OndraEngine.WWW::InitWWW")(holder, url.Get(), postData,
                                                                       headers);
        static_cast<WWW*>(FirstField(holder))->BlockUntilDone();
        return ObjectRef(holder);
    }
    LoopbackServer server;
};

TEST_F(WebBindingTest, HeaderPairsPostDataAndResults) {
    ObjectRef www = NewHolder();
    // The last name has no value after it and must be left out of the request, while the pair
    // before it still goes.
    ObjectRef headers = Strings({"X-One", "1", "X-Unpaired"});
    Start(www.Get(), nullptr, headers.Get());
    EXPECT_TRUE(Body<bool(Self)>("OndraEngine.WWW::get_isDone")(www.Get()));
    EXPECT_EQ(Body<ObjectRef(Self)>("OndraEngine.WWW::get_error")(www.Get()), nullptr);
    EXPECT_EQ(Bytes(Body<ObjectRef(Self)>("OndraEngine.WWW::get_bytes")(www.Get())), "hello");
    EXPECT_NE(Text(Body<ObjectRef(Self)>("OndraEngine.WWW::get_responseHeadersString")(www.Get()))
                  .find("Content-Length: 5"),
              std::string::npos);
    // "hello" is not an asset bundle, so null comes back and nothing is raised.
    EXPECT_EQ(Body<ObjectRef(Self)>("OndraEngine.WWW::get_assetBundle")(www.Get()), nullptr);

    ObjectRef repeated = NewHolder();
    // The same name twice: the later value replaces the earlier, so "first" must appear nowhere in
    // the request.
    ObjectRef twice = Strings({"X-Name", "first", "X-Name", "second"});
    ObjectRef post = ObjectRef(ferrox::ArrayRef<std::uint8_t>::New(3));
    std::memcpy(GetScriptingArrayElementPtr(reinterpret_cast<ScriptingArrayPtr>(post.Get()), 0, 1),
                "abc", 3);
    Start(repeated.Get(), post.Get(), twice.Get());

    const std::vector<std::string> requests = server.Requests();
    // Both Start calls have waited for their answers, so both requests are recorded by now, in
    // order. The check is fatal because the lines below index into the list.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].rfind("GET ", 0), 0u);
    EXPECT_NE(requests[0].find("X-One: 1\r\n"), std::string::npos);
    EXPECT_EQ(requests[0].find("X-Unpaired"), std::string::npos);
    EXPECT_EQ(requests[1].rfind("POST ", 0), 0u);
    EXPECT_NE(requests[1].find("X-Name: second\r\n"), std::string::npos);
    EXPECT_EQ(requests[1].find("first"), std::string::npos);

    // Disposed: every property raises; a second dispose does nothing.
    auto destroy = Body<void(Self, int)>("OndraEngine.WWW::DestroyWWW");
    destroy(www.Get(), 0);
    destroy(www.Get(), 1);
    destroy(repeated.Get(), 1);
    const char* kDisposed = "System.NullReferenceException: WWW class has already been disposed.";
    std::vector<RaiseCase> cases;
    for (const char* name :
         {"OndraEngine.WWW::get_error", "OndraEngine.WWW::get_bytes",
          "OndraEngine.WWW::get_assetBundle", "OndraEngine.WWW::get_responseHeadersString"})
        cases.push_back(
            {name, [&](const char* n) { Body<ObjectRef(Self)>(n)(www.Get()); }, kDisposed});
    cases.push_back({"OndraEngine.WWW::get_isDone",
                     [&](const char* n) { Body<bool(Self)>(n)(www.Get()); }, kDisposed});
    // Asked of no object at all, the call raises the same text as for a disposed one.
    cases.push_back({"OndraEngine.WWW::get_progress",
                     [&](const char* n) { Body<float(Self)>(n)(nullptr); }, kDisposed});
    ExpectRaises(cases);
}

// A finished request whose answer the security policy keeps from scripts.
class RefusedWWW : public ScriptedWWW {
public:
    RefusedWWW(const WWWScript& script)
        : ScriptedWWW("http://example.invalid/secret", script, false, 0, 0) {}
    // With this answer get_bytes raises a SecurityException and hands out none of the body.
    int GetSecurityPolicy() override { return 0; }
};

TEST_F(WebBindingTest, RefusedAccessRaisesForTheBytes) {
    WWWScript script;
    script.body = {'s', 'e', 'c', 'r', 'e', 't'};
    auto* request = new RefusedWWW(script);
    // Finished before it is asked, so that the refusal comes from the policy and not from an
    // unfinished load.
    request->BlockUntilDone();
    ObjectRef www = NewHolder();
    // The holder takes the request over: the test has no delete of its own, and DestroyWWW at the
    // end lets go of it.
    SetNativeRecordField(www.Get(), request);
    ExpectRaises(
        {{"OndraEngine.WWW::get_bytes", [&](const char* n) { Body<ObjectRef(Self)>(n)(www.Get()); },
          "System.Security.SecurityException: No valid crossdomain policy available to "
          "allow access"}});
    // What else the request tells stays readable.
    EXPECT_TRUE(Body<bool(Self)>("OndraEngine.WWW::get_isDone")(www.Get()));
    Body<void(Self, int)>("OndraEngine.WWW::DestroyWWW")(www.Get(), 0);
}

TEST_F(WebBindingTest, CachedRequestAndVersionQuery) {
    ObjectRef www = NewHolder();
    ObjectRef url = Str(server.Url().c_str());
    auto construct = Body<void(Self, Self, std::int32_t, std::uint32_t)>("OndraEngine.WWW::.ctor");
    // Unlike Start, nothing waits for the download here; the checks look at what the constructor
    // sets up, such as the kind of request and its address.
    construct(www.Get(), url.Get(), 3, 0);
    auto* request = static_cast<WWW*>(FirstField(www.Get()));
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->GetType(), kWWWCachedType);
    EXPECT_EQ(request->GetUrl(), server.Url());
    // Its data is read through its bundle only.
    EXPECT_EQ(Body<ObjectRef(Self)>("OndraEngine.WWW::get_bytes")(www.Get()), nullptr);
    Body<void(Self, int)>("OndraEngine.WWW::DestroyWWW")(www.Get(), 1);
    // DestroyWWW also empties the holder's field, so a later call on the holder cannot reach the
    // released request.
    EXPECT_EQ(FirstField(www.Get()), nullptr);

    auto cached = Body<bool(Self, std::int32_t)>("OndraEngine.Caching::IsVersionCached");
    ObjectRef never = Str("http://127.0.0.1:1/never-downloaded.bundle");
    EXPECT_FALSE(cached(never.Get(), 1));
    DestroyCachingManager();
}

// An operation that counts its destruction.
class CountedOperation : public AssetBundleCreateOperation {
public:
    // The counter belongs to the test and is written in the destructor, so it must outlive the
    // operation.
    explicit CountedOperation(int* destroyed) : m_Destroyed(destroyed) {}
    bool IsDone() override { return true; }
    float GetProgress() override { return 1.0f; }

protected:
    // Protected, so a test cannot delete the operation directly; it has to be released, and the
    // count shows when the last hold went.
    ~CountedOperation() override { ++*m_Destroyed; }

private:
    int* m_Destroyed;
};

TEST_F(WebBindingTest, OperationsAndReleasedOperations) {
    int destroyed = 0;
    ObjectRef holder = NewHolder();
    auto* operation = new CountedOperation(&destroyed);
    // Puts the operation where the bindings look for it, at the offset FirstField reads. The
    // reference that came with new thereby passes to the holder, and InternalDestroy gives it
    // back.
    std::memcpy(reinterpret_cast<char*>(holder.Get()) + 16, &operation, sizeof operation);
    EXPECT_TRUE(Body<bool(Self)>("OndraEngine.AsyncOperation::get_isDone")(holder.Get()));
    EXPECT_EQ(Body<float(Self)>("OndraEngine.AsyncOperation::get_progress")(holder.Get()), 1.0f);
    // The create request's operation: no bundle yet, and the check can be switched off.
    EXPECT_EQ(Body<ObjectRef(Self)>("OndraEngine.AssetBundleCreateRequest::get_assetBundle")(
                  holder.Get()),
              nullptr);
    Body<void(Self)>("OndraEngine.AssetBundleCreateRequest::DisableCompatibilityChecks")(
        holder.Get());
    // Read before InternalDestroy, which ends the operation: the pointer is dangling afterwards.
    EXPECT_FALSE(operation->m_CompatibilityChecks);
    Body<void(Self)>("OndraEngine.AsyncOperation::InternalDestroy")(holder.Get());
    EXPECT_EQ(destroyed, 1);
    // A second release (and one of nothing) releases nothing and raises nothing.
    Body<void(Self)>("OndraEngine.AsyncOperation::InternalDestroy")(holder.Get());
    Body<void(Self)>("OndraEngine.AsyncOperation::InternalDestroy")(nullptr);
    EXPECT_EQ(destroyed, 1);
    const char* kGetRef = "System.NullReferenceException: GetRef";
    // A holder whose operation was released and a missing holder raise the same text.
    ExpectRaises({
        {"OndraEngine.AsyncOperation::get_isDone",
         [&](const char* n) { Body<bool(Self)>(n)(holder.Get()); }, kGetRef},
        {"OndraEngine.AsyncOperation::get_progress",
         [&](const char* n) { Body<float(Self)>(n)(nullptr); }, kGetRef},
        {"OndraEngine.AssetBundleCreateRequest::get_assetBundle",
         [&](const char* n) { Body<ObjectRef(Self)>(n)(nullptr); }, kGetRef},
    });
}

TEST_F(BindingTest, TextAssetWithAZeroByte) {
    auto* asset = CreateObjectOfClass<TextAsset>(TextAsset::kClassID);
    // The length 5 is given because a string built from the literal alone would stop at the zero
    // and hold just "ab".
    asset->SetScriptDirect(std::string("ab\0cd", 5));
    Self self = Wrapper(asset);
    ASSERT_NE(self, nullptr);
    // The text ends at the zero byte, after two characters, while the bytes below come back in
    // full, five of them.
    EXPECT_EQ(Text(Body<ObjectRef(Self)>("OndraEngine.TextAsset::get_text")(self)), "ab");
    EXPECT_EQ(Bytes(Body<ObjectRef(Self)>("OndraEngine.TextAsset::get_bytes")(self)),
              std::string("ab\0cd", 5));
    DestroySingleObject(asset);
    EXPECT_EQ(Raised([] { Body<ObjectRef(Self)>("OndraEngine.TextAsset::get_text")(nullptr); }),
              "System.NullReferenceException: ");
}

TEST_F(BindingTest, AssetBundleContainsLoadAndMisuse) {
    auto* bundle = CreateObjectOfClass<AssetBundle>(AssetBundle::kClassID);
    GameObject* go = CreateGameObject("Helmet", "Transform", nullptr);
    // The entry holds the instance ID of the game object, so loading this path leads to an object
    // already in memory.
    bundle->AddContainerEntry("assets/helmet", AssetInfo{0, 0, {go->GetInstanceID()}});
    Self self = Wrapper(bundle);
    ASSERT_NE(self, nullptr);
    auto contains = Body<bool(Self, Self)>("OndraEngine.AssetBundle::Contains");
    // Stored in lower case and asked for in mixed case: "Assets/HELMET" must find "assets/helmet",
    // both in Contains and in Load.
    ObjectRef mixed = Str("Assets/HELMET");
    ObjectRef other = Str("assets/shield");
    EXPECT_TRUE(contains(self, mixed.Get()));
    EXPECT_FALSE(contains(self, other.Get()));
    ObjectRef loaded = Body<ObjectRef(Self, Self, Self)>("OndraEngine.AssetBundle::Load")(
        self, mixed.Get(), Type("OndraEngine", "GameObject"));
    // The loaded script object must stand for the very game object put in, not for a copy.
    EXPECT_EQ(GetScriptingObjectCachedPtr(loaded.Get()), go);
    // A type that nothing in the bundle matches gives an empty array, not null, and its element
    // class is Object rather than the type asked for.
    ObjectRef none = Body<ObjectRef(Self, Self)>("OndraEngine.AssetBundle::LoadAll")(
        self, Type("Game", "Asset"));
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(GetScriptingArrayLength(reinterpret_cast<ScriptingArrayPtr>(none.Get())), 0);
    EXPECT_EQ(none->GetClass()->elementClass, Class("OndraEngine", "Object"));
    // Two kinds of misuse with different texts: a null type raises with "(null)", and a game
    // object passed in place of a bundle raises with an empty message.
    ExpectRaises({
        {"OndraEngine.AssetBundle::Load",
         [&](const char* n) { Body<ObjectRef(Self, Self, Self)>(n)(self, mixed.Get(), nullptr); },
         "System.NullReferenceException: (null)"},
        {"OndraEngine.AssetBundle::LoadAll",
         [&](const char* n) { Body<ObjectRef(Self, Self)>(n)(self, nullptr); },
         "System.NullReferenceException: (null)"},
        {"OndraEngine.AssetBundle::get_mainAsset",
         [&](const char* n) { Body<ObjectRef(Self)>(n)(Wrapper(go)); },
         "System.NullReferenceException: "},
    });
    ObjectRef missingPath = Str("/no/such/bundle");
    EXPECT_EQ(Body<ObjectRef(Self, std::uint32_t)>(
                  "OndraEngine.AssetBundle::Internal_CreateFromFile")(missingPath.Get(), 0),
              nullptr);
    // The game object was made by the test and outlives this unload, so it is destroyed on its own
    // below.
    Body<void(Self, int)>("OndraEngine.AssetBundle::Unload")(self, 0);
    DestroyObjectHighLevel(go);
}

// LoadAsync hands back a request that remembers the bundle, the very name string and the type
// (not tested: a null type is kept as null) for its later synchronous load.
TEST_F(BindingTest, AssetBundleLoadAsyncRecordsWhatWasAskedFor) {
    auto* bundle = CreateObjectOfClass<AssetBundle>(AssetBundle::kClassID);
    GameObject* go = CreateGameObject("Helmet", "Transform", nullptr);
    bundle->AddContainerEntry("assets/helmet", AssetInfo{0, 0, {go->GetInstanceID()}});
    Self self = Wrapper(bundle);
    ASSERT_NE(self, nullptr);
    auto loadAsync = Body<ObjectRef(Self, Self, Self)>("OndraEngine.AssetBundle::LoadAsync");
    ObjectRef name = Str("Assets/Helmet");
    ScriptingClassPtr requestClass = Class("OndraEngine", "AssetBundleRequest");
    ASSERT_NE(requestClass, nullptr);
    // Finds the field by name and reads the pointer at its offset, without a getter. If the name
    // is unknown the failure is noted and the result stays null, so the copy never goes through a
    // null field.
    auto field = [&](const ObjectRef& request, const char* fieldName) {
        const ferrox::Field* found = ferrox::FindField(requestClass, fieldName);
        EXPECT_NE(found, nullptr) << fieldName;
        ScriptingObjectPtr value = nullptr;
        if (found != nullptr)
            std::memcpy(&value, reinterpret_cast<const char*>(request.Get()) + found->offset,
                        sizeof value);
        return value;
    };
    struct Case {
        const char* what;
        ScriptingObjectPtr type;
    };
    for (const Case& c :
         {Case{"typed", Type("OndraEngine", "GameObject")}, Case{"null", nullptr}}) {
        ObjectRef request = loadAsync(self, name.Get(), c.type);
        ASSERT_NE(request, nullptr) << c.what;
        EXPECT_EQ(request->GetClass(), requestClass) << c.what;
        EXPECT_EQ(field(request, "m_AssetBundle"), self) << c.what;
        // Compares object identity: a new string with equal text would fail.
        EXPECT_EQ(field(request, "m_Path"), name.Get()) << c.what;
        EXPECT_EQ(field(request, "m_Type"), c.type) << c.what;
        // The object is in memory already: the operation is done at once.
        EXPECT_NE(GetNativeRecordField(request.Get()), nullptr) << c.what;
        EXPECT_TRUE(Body<bool(Self)>("OndraEngine.AsyncOperation::get_isDone")(request.Get()));
        // Each round gives its own operation back before the next request is made.
        Body<void(Self)>("OndraEngine.AsyncOperation::InternalDestroy")(request.Get());
    }
    ExpectRaises({
        {"OndraEngine.AssetBundle::LoadAsync",
         [&](const char* n) {
             Body<ObjectRef(Self, Self, Self)>(n)(Wrapper(go), name.Get(), nullptr);
         },
         "System.NullReferenceException: "},
        {"OndraEngine.AssetBundle::LoadAsync",
         [&](const char* n) { Body<ObjectRef(Self, Self, Self)>(n)(nullptr, name.Get(), nullptr); },
         "System.NullReferenceException: "},
    });
    DestroyObjectHighLevel(go);
}

} // namespace

} // namespace TARNWICK_TEST_UNIT
