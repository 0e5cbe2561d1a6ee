// The concurrent-damage test against an independent store: a redis-server that the test starts
// on 127.0.0.1, reached through hiredis by an executor of the four store operations (MGET, MSET,
// INCRBY, DECRBY). Skipped when the build has no hiredis or the machine no redis-server.
#include "WarfareTestSupport.h"

#include "Foundation/Plexa/Collections/Generic/LinqDictionary.h"
#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "Game/Rules/State/PlayState.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <thread>

#ifdef VORN_WARFARE_TESTS_HIREDIS
#include <hiredis/hiredis.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace Vorn::Tarnwick::Game::Model::Warfare::Tests {

#ifdef VORN_WARFARE_TESTS_HIREDIS

using State::Testing::StoreOperation;
using State::Testing::StoreOperationsFactory;
using State::Testing::StoreParameters;
using ::Vorn::ClientKit::Orders::AbstractOperationsFactory;
using ::Vorn::ClientKit::Orders::DynamicProcessorContext;
using ::Vorn::ClientKit::Orders::InstantOperation;
using ::Vorn::ClientKit::Reference::StringList;
using ::Vorn::ClientKit::Reference::StringMap;

// Runs the store operations on one redis connection (one executor per thread).
class RedisStoreExecutor final : public ::Vorn::ClientKit::Orders::InstantOperationExecutor {
    // Stands in for the live executor behind a RedisDynamicsProvider. Every operation runs to its
    // end inside execute, including its callback, so the rules have the answer when the call
    // returns. The connection belongs to the executor and is closed with it.
    FERROX_CLASS(RedisStoreExecutor, ::Vorn::ClientKit::Orders::InstantOperationExecutor)
public:
    RedisStoreExecutor() = default;
    ~RedisStoreExecutor() override {
        if (_redis)
            redisFree(_redis);
    }
    // Hands back an executor even when the connection failed, so callers have to ask Connected
    // before using it.
    static ferrox::Ref<RedisStoreExecutor> New(int port) {
        ferrox::Ref<RedisStoreExecutor> executor = ferrox::New<RedisStoreExecutor>();
        executor->_redis = redisConnect("127.0.0.1", port);
        executor->_factory = ferrox::New<StoreOperationsFactory>();
        return executor;
    }
    // hiredis reports a failure either as a null context or as a context with its error field set,
    // so both are checked.
    bool Connected() const { return _redis && !_redis->err; }
    ferrox::Ref<AbstractOperationsFactory> factory() override { return _factory; }
    // The operation must be a StoreOperation. Its args callback first fills the parameters, its id
    // then selects the command, and the answer goes into the context under the name belonging to
    // that operation: keyValues for a read, value for a counter change.
    void execute(ferrox::Ref<InstantOperation> operation) override {
        auto* op = dynamic_cast<StoreOperation*>(operation.Get());
        ferrox::Ref<StoreParameters> parameters = StoreParameters::New();
        if (op->args)
            op->args->Invoke(ferrox::Ref<::Vorn::ClientKit::Orders::Parameters>(parameters.Get()));
        ferrox::Ref<DynamicProcessorContext> context = DynamicProcessorContext::New();
        const std::string id = op->id->ToUtf8();
        std::vector<std::string> words;
        if (id == "dynamicGet") {
            auto keys = parameters->getAs<StringList>(ferrox::NewString("keys"));
            words.push_back("MGET");
            for (const auto& key : *keys)
                words.push_back(key->ToUtf8());
            redisReply* reply = Run(words);
            auto answer = Plexa::Collections::Generic::LinqDictionary<ferrox::StringRef,
                                                                      ferrox::StringRef>::New();
            // MGET answers in the order of the requested keys, so the index advances in step with
            // the same list.
            std::size_t i = 0;
            for (const auto& key : *keys) {
                redisReply* element = reply->element[i++];
                // A key that does not exist comes back as a nil element and is stored as a null
                // string, which keeps it distinct from an existing empty value.
                answer->set_Item(key,
                                 element->type == REDIS_REPLY_STRING
                                     ? ferrox::NewString(std::string(element->str, element->len))
                                     : ferrox::StringRef());
            }
            // The texts were copied into new strings above, so the reply can be released before
            // the callback runs.
            freeReplyObject(reply);
            context->set(ferrox::NewString("keyValues"), ferrox::Ref<System::Object>(answer.Get()));
        } else if (id == "dynamicSet") {
            auto values = parameters->getAs<StringMap>(ferrox::NewString("keyValues"));
            words.push_back("MSET");
            // All pairs go into one MSET, which redis applies as a single step. A null value is
            // written as an empty text.
            for (auto pair : *values) {
                words.push_back(pair.Key->ToUtf8());
                words.push_back(pair.Value ? pair.Value->ToUtf8() : std::string());
            }
            freeReplyObject(Run(words));
        } else {
            // The last branch serves both counter operations. Any id other than dynamicIncrement
            // is sent as a decrement.
            const bool up = id == "dynamicIncrement";
            const std::int64_t amount =
                parameters->getAs<std::int64_t>(ferrox::NewString(up ? "increment" : "decrement"));
            // redis changes the number and returns the new value in one atomic command. That is
            // what lets two attackers hit the same counter without losing damage.
            redisReply* reply =
                Run({up ? "INCRBY" : "DECRBY",
                     parameters->getAs<ferrox::StringRef>(ferrox::NewString("key"))->ToUtf8(),
                     std::to_string(amount)});
            context->set("value", static_cast<std::int64_t>(reply->integer));
            freeReplyObject(reply);
        }
        // Comes last, once the context is complete. A callback is optional.
        if (op->callback)
            op->callback->Invoke(context);
    }

private:
    // Sends each word with its length, so spaces or special characters need no quoting. The
    // pointers refer to the strings in words, which must stay alive until the command returns.
    // Callers get a reply that is not null and not an error, and have to free it.
    redisReply* Run(const std::vector<std::string>& words) {
        std::vector<const char*> argv;
        std::vector<std::size_t> lengths;
        for (const std::string& word : words) {
            argv.push_back(word.data());
            lengths.push_back(word.size());
        }
        auto* reply = static_cast<redisReply*>(
            redisCommandArgv(_redis, static_cast<int>(argv.size()), argv.data(), lengths.data()));
        // A lost connection gives a null reply and a refused command an error reply. Both raise,
        // which saves the branches in execute from checking.
        if (!reply || reply->type == REDIS_REPLY_ERROR)
            ferrox::RaiseArgument("redis: " + words[0] + " failed");
        return reply;
    }
    redisContext* _redis = nullptr;
    ferrox::Ref<StoreOperationsFactory> _factory;
};

FERROX_DESCRIBE(RedisStoreExecutor) {}

namespace {

// Returns the first path that exists and may be executed, or null, which makes the test skip.
const char* RedisServer() {
    for (const char* path : {"/usr/bin/redis-server", "/usr/local/bin/redis-server"})
        if (::access(path, X_OK) == 0)
            return path;
    return nullptr;
}

// A redis-server on 127.0.0.1 for the test's life, without persistence.
class RedisProcess {
public:
    explicit RedisProcess(const char* binary) {
        // Derived from the process id so that test runs in parallel rarely collide. The range is
        // 20000 to 39999: process 45123 gets 20000 + 5123 = 25123.
        _port = 20000 + static_cast<int>(::getpid() % 20000);
        _pid = ::fork();
        // The child becomes the server. If that fails it leaves through _exit, so it neither
        // continues with the tests nor runs the parent's exit handlers.
        if (_pid == 0) {
            const std::string port = std::to_string(_port);
            ::execl(binary, binary, "--port", port.c_str(), "--bind", "127.0.0.1", "--save", "",
                    "--appendonly", "no", "--daemonize", "no", "--loglevel", "warning",
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        // Tries to connect up to 100 times with 50 ms between attempts, about five seconds in all.
        // If the server never answers, the constructor still returns, and the test notices it
        // through the missing providers.
        for (int i = 0; i < 100; ++i) {
            if (redisContext* probe = redisConnect("127.0.0.1", _port)) {
                const bool up = !probe->err;
                redisFree(probe);
                if (up)
                    return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    ~RedisProcess() {
        // The check matters because a failed fork leaves -1, and kill with -1 would signal every
        // process the user may reach. Waiting afterwards collects the child, so no zombie remains.
        if (_pid > 0) {
            ::kill(_pid, SIGTERM);
            ::waitpid(_pid, nullptr, 0);
        }
    }
    int Port() const { return _port; }

private:
    pid_t _pid = -1;
    int _port = 0;
};

// Turns a failed connection into a null provider, which the test can assert on.
ferrox::Ref<RedisDynamicsProvider> RedisProvider(int port) {
    auto executor = RedisStoreExecutor::New(port);
    return executor->Connected() ? RedisDynamicsProvider::New(executor, executor->factory())
                                 : nullptr;
}

// Opens a connection of its own, so the value is checked independently of the executors under
// test. A missing key reads as a marker text that no counter value can equal.
std::string Read(int port, const char* key) {
    redisContext* redis = redisConnect("127.0.0.1", port);
    auto* reply = static_cast<redisReply*>(redisCommand(redis, "GET %s", key));
    std::string value = reply && reply->type == REDIS_REPLY_STRING ? reply->str : "<absent>";
    freeReplyObject(reply);
    redisFree(redis);
    return value;
}

} // namespace

TEST_F(WarfareTest, TwoAttackersOnThreadsLoseNoDamageOnRedis) {
    const char* binary = RedisServer();
    if (!binary)
        GTEST_SKIP() << "no redis-server installed";
    // Declared before the providers and the worlds, so it is destroyed after them and the server
    // outlives their connections.
    RedisProcess redis(binary);
    // A hiredis context must not be used by two threads at once, hence one provider per attacker.
    auto firstProvider = RedisProvider(redis.Port());
    auto secondProvider = RedisProvider(redis.Port());
    ASSERT_TRUE(firstProvider && secondProvider) << "redis-server did not start";
    WarWorld first("", "", firstProvider);
    WarWorld second("", "", secondProvider);
    for (WarWorld* w : {&first, &second}) {
        w->Post(false, "p1", "str_1", true);
        w->Post(false, "p2", "str_2");
        w->Post(true, "e1", "str_4", true);
        w->Launch();
    }
    second.Player().GetPlayState()->seed = 5000;
    first.Start();
    // Written through the first world after its Start. The second one sees them because its
    // packets read the store. A million cannot be used up by 80 hits.
    first.opp->SetStructureHP(S("str_4"), 1000000);
    first.opp->SetSoldierHP(S("e1"), 1000000);
    long long targetA = 0, structureA = 0, targetB = 0, structureB = 0;
    // One hit per packet, so the reported damage can be added up directly.
    const auto attack = [](WarWorld& w, const char* attacker, long long& target,
                           long long& structure) {
        for (int i = 0; i < 40; ++i) {
            auto packet = w.rules->HitSoldierServer(true, S(attacker), S("e1"), 1, nullptr);
            target += packet->hitSoldierResult->damageDealt;
            structure += packet->hitSoldierResult->structureDamageDealt;
        }
    };
    std::thread one([&] { attack(first, "p1", targetA, structureA); });
    std::thread two([&] { attack(second, "p2", targetB, structureB); });
    one.join();
    two.join();
    EXPECT_GT(targetA, 0);
    EXPECT_GT(targetB, 0);
    // Holds only if every decrement from both connections arrived, whatever order they ran in.
    EXPECT_EQ(Read(redis.Port(), "xyz_e1_hp"), std::to_string(1000000 - targetA - targetB));
    EXPECT_EQ(Read(redis.Port(), "xyz_str_4_hp"),
              std::to_string(1000000 - structureA - structureB));
    EXPECT_EQ(Read(redis.Port(), "abc_p1_alert"), "1");
    EXPECT_EQ(Read(redis.Port(), "abc_p2_alert"), "1");
}

#else

// Keeps the test's name in builds without hiredis, so it is listed as skipped instead of
// disappearing.
TEST_F(WarfareTest, TwoAttackersOnThreadsLoseNoDamageOnRedis) {
    GTEST_SKIP() << "built without hiredis";
}

#endif

} // namespace Vorn::Tarnwick::Game::Model::Warfare::Tests

// Exists in both builds, so the caller needs no condition of its own. Without hiredis there is no
// class to register and the call does nothing.
void RegisterWarfareRedisTestClasses(ferrox::Image& image) {
#ifdef VORN_WARFARE_TESTS_HIREDIS
    ferrox::RegisterClass<Vorn::Tarnwick::Game::Model::Warfare::Tests::RedisStoreExecutor>(
        image, "Vorn.Tarnwick.Game.Model.Warfare.Tests");
#else
    (void)image;
#endif
}
