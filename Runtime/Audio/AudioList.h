#pragma once
// Intrusive circular lists of the audio manager: the node lives in the registered object, so
// registering and unregistering never allocate, and adding a node first takes it out of
// whatever list holds it.

template <class T> class AudioListNode {
public:
    explicit AudioListNode(T* owner = nullptr) : m_Owner(owner) {}
    ~AudioListNode() { Unlink(); }
    AudioListNode(const AudioListNode&) = delete;
    AudioListNode& operator=(const AudioListNode&) = delete;

    T* Owner() const { return m_Owner; }
    void SetOwner(T* owner) { m_Owner = owner; }
    bool IsLinked() const { return m_Next != this; }
    AudioListNode* Next() const { return m_Next; }
    void Unlink() {
        m_Prev->m_Next = m_Next;
        m_Next->m_Prev = m_Prev;
        m_Prev = m_Next = this;
    }
    // Links this node in front of `before` (at the end when `before` is a list head).
    void InsertBefore(AudioListNode& before) {
        Unlink();
        m_Prev = before.m_Prev;
        m_Next = &before;
        before.m_Prev->m_Next = this;
        before.m_Prev = this;
    }

    double scheduledTime = 0.0; // used by the scheduled-start list

private:
    AudioListNode* m_Prev = this;
    AudioListNode* m_Next = this;
    T* m_Owner;
};

template <class T> class AudioList {
public:
    AudioList() = default;
    ~AudioList() { Clear(); }
    AudioList(const AudioList&) = delete;
    AudioList& operator=(const AudioList&) = delete;

    void PushBack(AudioListNode<T>& node) { node.InsertBefore(m_Head); }
    bool Empty() const { return !m_Head.IsLinked(); }
    void Clear() {
        while (!Empty())
            m_Head.Next()->Unlink();
    }
    int Size() const {
        int n = 0;
        for (auto* p = m_Head.Next(); p != &m_Head; p = p->Next())
            ++n;
        return n;
    }
    AudioListNode<T>* First() const { return Empty() ? nullptr : m_Head.Next(); }
    // Calls f(node) for each node; f may unlink or move the node it is given.
    template <class F> void ForEach(F&& f) {
        for (AudioListNode<T>* p = m_Head.Next(); p != &m_Head;) {
            AudioListNode<T>* next = p->Next();
            f(*p);
            p = next;
        }
    }
    const AudioListNode<T>& Head() const { return m_Head; }

private:
    AudioListNode<T> m_Head;
};
