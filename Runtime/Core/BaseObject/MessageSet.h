#pragma once
// A set of message IDs, one bit each: the messages a component takes when its class's
// generic handler would look each message up and do nothing for most of them.

#include <cstddef>
#include <cstdint>
#include <vector>

class MessageSet {
public:
    void Add(int messageID) {
        if (messageID < 0)
            return;
        const std::size_t word = static_cast<std::size_t>(messageID) >> 5;
        if (m_Words.size() <= word)
            m_Words.resize(word + 1, 0u);
        m_Words[word] |= 1u << (messageID & 31);
    }
    bool Contains(int messageID) const {
        const std::size_t word = static_cast<std::size_t>(messageID) >> 5;
        return messageID >= 0 && word < m_Words.size() &&
               ((m_Words[word] >> (messageID & 31)) & 1u);
    }
    bool Empty() const {
        for (std::uint32_t word : m_Words)
            if (word != 0)
                return false;
        return true;
    }

private:
    std::vector<std::uint32_t> m_Words;
};
