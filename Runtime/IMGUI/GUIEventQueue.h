#pragma once
// The process's queue of GUI input events: the platform layer's touch emulation appends
// mouse-like events during its input step; the GUI manager dispatches and removes the used
// ones; scripts pop the rest; the player loop empties it at the end of every frame. Events of
// type Ignore never enter it. Main thread only.

#include "Input/InputEvent.h"

#include <deque>

class GUIEventQueue {
public:
    void QueueEvent(const InputEvent& event);
    // Assigns the front record to `target` and removes it; false when empty.
    bool Pop(InputEvent& target);
    void Clear() { m_Events.clear(); }
    int GetCount() const { return int(m_Events.size()); }
    InputEvent& GetEventAt(int index) { return m_Events[std::size_t(index)]; }
    void RemoveEventAt(int index);

private:
    std::deque<InputEvent> m_Events;
};

// Created by the module's start-up callback and destroyed (with its records) at clean-up.
GUIEventQueue& GetGUIEventQueue();
GUIEventQueue* GetGUIEventQueuePtr();
void CreateGUIEventQueue();
void DestroyGUIEventQueue();
