#pragma once
// The process's queue of GUI input events: the platform layer's touch emulation appends
// mouse-like events during its input step; the GUI manager dispatches and removes the used
// ones; scripts pop the rest; the player loop empties it at the end of every frame. Events of
// type Ignore never enter it. Main thread only.

#include "Input/InputEvent.h"

#include <cstdint>
#include <deque>

class GUIEventQueue {
public:
    void QueueEvent(const InputEvent& event);
    // Assigns the front record to `target` and removes it; false when empty.
    bool Pop(InputEvent& target);
    void Clear() {
        m_FrontRemovals += m_Events.size();
        m_Events.clear();
    }
    int GetCount() const { return int(m_Events.size()); }
    InputEvent& GetEventAt(int index) { return m_Events[std::size_t(index)]; }
    void RemoveEventAt(int index);
    // How many records ever left from the front (popped or cleared): a record's index plus this
    // count stays its position while others are taken ahead of it.
    uint64_t GetFrontRemovals() const { return m_FrontRemovals; }

private:
    std::deque<InputEvent> m_Events;
    uint64_t m_FrontRemovals = 0;
};

// Created by the module's start-up callback and destroyed (with its records) at clean-up.
GUIEventQueue& GetGUIEventQueue();
GUIEventQueue* GetGUIEventQueuePtr();
void CreateGUIEventQueue();
void DestroyGUIEventQueue();
