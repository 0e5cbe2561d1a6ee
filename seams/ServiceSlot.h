#pragma once
// The one way a lower layer reaches a service that a higher layer provides.
//
// The lower layer declares an interface and a null implementation beside it (answers
// "nothing there", never fails), and exposes one accessor returning the slot:
//
//     ServiceSlot<PPtrFileIdentifiers>& PPtrFileIdentifiersSlot();
//
// defined in its .cpp with ONDRA_DEFINE_SERVICE_SLOT. The providing layer installs its
// implementation at start-up (through its module's init) and uninstalls it at shutdown;
// tests install a double for one scope with ScopedServiceInstall. Callers always get a
// usable object: the installed one, else the null one.
//
// Installed objects are not owned and must outlive their installation. Slots are written on
// the main thread at start-up, shutdown and test set-up only and read freely in between; the
// pointer is atomic so that a worker thread never sees a torn value.

#include <atomic>

template <class Interface> class ServiceSlot {
public:
    explicit ServiceSlot(Interface& nullImplementation) noexcept
        : m_Null(nullImplementation), m_Current(&nullImplementation) {}
    ServiceSlot(const ServiceSlot&) = delete;
    ServiceSlot& operator=(const ServiceSlot&) = delete;

    Interface& Get() const noexcept { return *m_Current.load(std::memory_order_acquire); }
    // Null restores the null implementation. Returns what was installed before.
    Interface* Install(Interface* implementation) noexcept {
        Interface* next = implementation != nullptr ? implementation : &m_Null;
        Interface* previous = m_Current.exchange(next, std::memory_order_acq_rel);
        return previous == &m_Null ? nullptr : previous;
    }
    void Reset() noexcept { Install(nullptr); }
    bool IsInstalled() const noexcept {
        return m_Current.load(std::memory_order_acquire) != &m_Null;
    }

private:
    Interface& m_Null;
    std::atomic<Interface*> m_Current;
};

// Installs an implementation for one scope and puts back what was there before.
template <class Interface> class ScopedServiceInstall {
public:
    ScopedServiceInstall(ServiceSlot<Interface>& slot, Interface& implementation) noexcept
        : m_Slot(slot), m_Previous(slot.Install(&implementation)) {}
    ~ScopedServiceInstall() { m_Slot.Install(m_Previous); }
    ScopedServiceInstall(const ScopedServiceInstall&) = delete;
    ScopedServiceInstall& operator=(const ScopedServiceInstall&) = delete;

private:
    ServiceSlot<Interface>& m_Slot;
    Interface* m_Previous;
};

// Defines the accessor of a slot whose default is a function-local NullType instance.
#define ONDRA_DEFINE_SERVICE_SLOT(Accessor_, Interface_, NullType_)                                \
    ServiceSlot<Interface_>& Accessor_() {                                                         \
        static NullType_ nullImplementation;                                                       \
        static ServiceSlot<Interface_> slot(nullImplementation);                                   \
        return slot;                                                                               \
    }
