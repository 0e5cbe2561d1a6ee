/*
 * Records the session, event, revenue and heartbeat calls made on the two twins as text lines.
 * Both event methods first bring their parameters to the same list of pairs, one by parsing a JSON
 * object and the other by walking parallel arrays, and then share EventLine for the layout. Null
 * texts and build-dependent values are replaced on the way, and a malformed object throws before
 * its line is added. Each twin appends to its own list, so the order of calls between the two
 * twins is not kept.
 */
#include "AnalyticsTwins.h"

#include <cmath>
#include <cstdio>
#include <set>
#include <stdexcept>

namespace Vorn::Tarnwick::Services::Analytics::GameTests {

namespace {

// A null pointer becomes visible text, which keeps it distinct from an empty string; building a
// std::string from null would be undefined.
std::string Or(const char* text) {
    return text ? text : "<null>";
}

// A JSON text literal starting at `at` (the opening quote); `at` ends after the closing quote.
// Escapes other than \" and \\ are kept as written.
std::string ReadText(const std::string& json, std::size_t& at) {
    // The position is checked here, so callers may pass an `at` that has run past the end.
    if (at >= json.size() || json[at] != '"')
        throw std::runtime_error("text expected at " + std::to_string(at) + ": " + json);
    std::string text;
    for (++at; at < json.size(); ++at) {
        const char c = json[at];
        if (c == '"') {
            ++at;
            return text;
        }
        // The escaped character is consumed together with its backslash, so an escaped quote does
        // not end the text. An escaped slash loses its backslash too, while \n stays as the two
        // characters backslash and n.
        if (c == '\\' && at + 1 < json.size()) {
            const char next = json[++at];
            if (next == '"' || next == '\\' || next == '/')
                text += next;
            else
                text += std::string("\\") + next;
            continue;
        }
        text += c;
    }
    throw std::runtime_error("unterminated text: " + json);
}

} // namespace

std::string Normalised(const std::string& key, const std::string& value) {
    // Matching goes by key and not by content: "ver" with "1.2" gives "<ver>", while "id" with
    // "1.2" stays "1.2".
    static const std::set<std::string> volatileKeys{"ver"};
    return volatileKeys.count(key) ? "<" + key + ">" : value;
}

std::string EventLine(const char* name, const char* st1, const char* st2, const char* st3,
                      const std::string& level, const std::string& value, const Pairs& texts,
                      const Pairs& numbers) {
    // For example, name "buy", st1 "bank", null st2 and st3, level "1", value "5", the text
    // item=gold and the number price=3 give "buy | bank | <null> | <null> | 1 | 5; item=gold;
    // #price=3".
    std::string line = Or(name) + " | " + Or(st1) + " | " + Or(st2) + " | " + Or(st3) + " | " +
                       level + " | " + value;
    for (const auto& [key, text] : texts)
        line += "; " + key + "=" + Normalised(key, text);
    for (const auto& [key, number] : numbers)
        line += "; #" + key + "=" + Normalised(key, number);
    return line;
}

// Reads strictly, without skipping white space: {"a":"1","b":"2"} gives (a,1) and (b,2), while a
// number or a nested object as a value throws in ReadText. Repeated keys stay as separate pairs.
Pairs ParseFlatObject(const std::string& json) {
    Pairs pairs;
    std::size_t at = 0;
    if (json.empty() || json[at] != '{')
        throw std::runtime_error("object expected: " + json);
    ++at;
    if (at < json.size() && json[at] == '}')
        return pairs;
    for (;;) {
        std::string key = ReadText(json, at);
        if (at >= json.size() || json[at] != ':')
            throw std::runtime_error("':' expected: " + json);
        ++at;
        std::string value = ReadText(json, at);
        pairs.emplace_back(std::move(key), std::move(value));
        // After a comma the loop expects another key, so a trailing comma before the brace throws.
        if (at < json.size() && json[at] == ',') {
            ++at;
            continue;
        }
        // The closing brace must be the last character; text after it is an error.
        if (at + 1 == json.size() && json[at] == '}')
            return pairs;
        throw std::runtime_error("',' or '}' expected: " + json);
    }
}

void KontagentTwin::StartSession(const char* apiKey, bool testMode, const char* appVersion) {
    // The version goes through Normalised under the key "ver", so the line holds "<ver>" whatever
    // the build.
    lines.push_back("start session | " + Or(apiKey) + " | " + (testMode ? "test" : "live") + " | " +
                    Normalised("ver", Or(appVersion)));
}

void KontagentTwin::CustomEvent(const char* name, const char* st1, const char* st2, const char* st3,
                                const char* level, const char* val, const char* data) {
    // Null data counts as no parameters, whereas an empty string reaches the parser and throws.
    lines.push_back(
        EventLine(name, st1, st2, st3, Or(level), Or(val), data ? ParseFlatObject(data) : Pairs{}));
}

void KontagentTwin::RevenueTracking(std::int32_t val) {
    lines.push_back("revenue | " + std::to_string(val));
}

void RecordStreamTwin::StartSession(std::int32_t region, const char* accountId,
                                    const char* identityPoolId, const char* unauthRoleArn,
                                    const char* authRoleArn, bool enableDebugLog,
                                    const char* streamName, const char* appName,
                                    const char* environment) {
    lines.push_back("start session | " + std::to_string(region) + " | " + Or(accountId) + " | " +
                    Or(identityPoolId) + " | " + Or(unauthRoleArn) + " | " + Or(authRoleArn) +
                    " | " + (enableDebugLog ? "debug" : "quiet") + " | " + Or(streamName) + " | " +
                    Or(appName) + " | " + Or(environment));
}

void RecordStreamTwin::LogEvent(const char* name, const char* st1, const char* st2, const char* st3,
                                std::int32_t level, std::int32_t val, const char* const* stringKeys,
                                const char* const* stringValues, std::uint32_t stringPairsCount,
                                const char* const* numKeys, const double* values,
                                std::uint32_t numPairsCount) {
    Pairs texts, numbers;
    // Keys and values are parallel arrays read up to the count, so with a count of zero the
    // pointers are not touched.
    for (std::uint32_t i = 0; i < stringPairsCount; ++i)
        texts.emplace_back(Or(stringKeys[i]), Or(stringValues[i]));
    for (std::uint32_t i = 0; i < numPairsCount; ++i) {
        // The 1e15 limit below keeps "%.0f" short enough for this buffer; a value such as 1e300
        // would need 301 digits. So 3.0 is written "3", 0.1 is written "0.10000000000000001" and
        // 1e20 is written "1e+20".
        char number[64];
        // Whole numbers without a fraction; others with the digits a double holds.
        if (std::floor(values[i]) == values[i] && std::fabs(values[i]) < 1e15)
            std::snprintf(number, sizeof number, "%.0f", values[i]);
        else
            std::snprintf(number, sizeof number, "%.17g", values[i]);
        numbers.emplace_back(Or(numKeys[i]), number);
    }
    lines.push_back(
        EventLine(name, st1, st2, st3, std::to_string(level), std::to_string(val), texts, numbers));
}

void RecordStreamTwin::SetHeartbeatPeriod(std::int32_t seconds) {
    lines.push_back("heartbeat | " + std::to_string(seconds));
}

void RecordStreamTwin::TrackRevenue(std::int32_t val) {
    lines.push_back("revenue | " + std::to_string(val));
}

} // namespace Vorn::Tarnwick::Services::Analytics::GameTests
