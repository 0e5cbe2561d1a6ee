// System.Collections.Generic.Queue`1 (first in, first out) and Stack`1 (last in, first out),
// both over a script array; enumeration order is dequeue order and pop order respectively.
#pragma once

#include "ferrox/corlib/System/Collections/CollectionEnumerator.h"
#include "ferrox/corlib/System/Collections/Interfaces.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/corlib/System/GenericClass.h"
#include "ferrox/corlib/System/ObjectOps.h"
#include "ferrox/runtime/Array.h"
#include "ferrox/runtime/MethodThunk.h"

#include <algorithm>
#include <cstdint>

namespace System::Collections::Generic {

template <class T> class Queue final : public Object, public ICollection {
    FERROX_CLASS(Queue, Object)
public:
#define FERROX_QUEUE_FIELDS(F)                                                                     \
    F(ferrox::ArrayRef<T>, _array, ::ferrox::kFieldPrivate)                                        \
    F(std::int32_t, _head, ::ferrox::kFieldPrivate)                                                \
    F(std::int32_t, _size, ::ferrox::kFieldPrivate)                                                \
    F(std::int32_t, _version, ::ferrox::kFieldPrivate)
    FERROX_QUEUE_FIELDS(FERROX_DECLARE_FIELD)

    Queue() = default;
    static ferrox::Ref<Queue> New() {
        return ferrox::New<Queue>();
    }
    std::int32_t get_Count() override {
        return _size;
    }
    std::int32_t Count() const noexcept {
        return _size;
    }

    void Enqueue(T value) {
        const std::int32_t capacity = ferrox::ArrayLength(_array.Get());
        if (_size == capacity) {
            auto grown = ferrox::ArrayRef<T>::New(std::max(4, capacity * 2));
            for (std::int32_t i = 0; i < _size; ++i)
                grown.begin()[i] = std::move(_array.begin()[(_head + i) % capacity]);
            _array = std::move(grown);
            _head = 0;
        }
        _array.begin()[(_head + _size) % _array.Length()] = std::move(value);
        ++_size;
        ++_version;
    }
    // InvalidOperationException when empty.
    T Dequeue() {
        if (_size == 0)
            ferrox::corlib::ThrowInvalidOperation("Queue empty.");
        T value = std::move(_array.begin()[_head]);
        _array.begin()[_head] = T{};
        _head = (_head + 1) % _array.Length();
        --_size;
        ++_version;
        return value;
    }
    T Peek() {
        if (_size == 0)
            ferrox::corlib::ThrowInvalidOperation("Queue empty.");
        return _array.begin()[_head];
    }
    bool Contains(const T& value) {
        for (std::int32_t i = 0; i < _size; ++i)
            if (ferrox::corlib::DefaultEquality<T>::Equal(At(i), value))
                return true;
        return false;
    }
    void Clear() {
        for (std::int32_t i = 0; i < _size; ++i)
            At(i) = T{};
        _head = 0;
        _size = 0;
        ++_version;
    }
    // Element i in dequeue order.
    T& At(std::int32_t i) {
        return _array.begin()[(_head + i) % _array.Length()];
    }
    ObjectRef GetEnumerator() override {
        return CollectionEnumerator::Make(ObjectRef(this), _version, &Step);
    }

    static ferrox::Class* FerroxMakeClass() {
        return ferrox::corlib::MakeClosedClassOf<Queue, T>("System.Collections.Generic", "Queue`1");
    }

private:
    static bool Step(Object* collection, std::int32_t& cursor, std::int32_t version,
                     ObjectRef& current) {
        auto* self = static_cast<Queue*>(collection);
        if (self->_version != version)
            ferrox::corlib::ThrowCollectionModified();
        if (cursor >= self->_size)
            return false;
        current = ferrox::corlib::ToObject(self->At(cursor++));
        return true;
    }
};

template <class T> void Queue<T>::FerroxDescribe(ferrox::ClassBuilder& builder) {
    builder.AddInterface(ferrox::ClassOf<ICollection>());
    FERROX_QUEUE_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, get_Count);
    FERROX_METHOD(builder, Enqueue);
    FERROX_METHOD(builder, Dequeue);
    FERROX_METHOD(builder, GetEnumerator);
}
#undef FERROX_QUEUE_FIELDS

template <class T> class Stack final : public Object, public ICollection {
    FERROX_CLASS(Stack, Object)
public:
#define FERROX_STACK_FIELDS(F)                                                                     \
    F(ferrox::ArrayRef<T>, _array, ::ferrox::kFieldPrivate)                                        \
    F(std::int32_t, _size, ::ferrox::kFieldPrivate)                                                \
    F(std::int32_t, _version, ::ferrox::kFieldPrivate)
    FERROX_STACK_FIELDS(FERROX_DECLARE_FIELD)

    Stack() = default;
    static ferrox::Ref<Stack> New() {
        return ferrox::New<Stack>();
    }
    std::int32_t get_Count() override {
        return _size;
    }
    std::int32_t Count() const noexcept {
        return _size;
    }

    void Push(T value) {
        const std::int32_t capacity = ferrox::ArrayLength(_array.Get());
        if (_size == capacity) {
            auto grown = ferrox::ArrayRef<T>::New(std::max(4, capacity * 2));
            for (std::int32_t i = 0; i < _size; ++i)
                grown.begin()[i] = std::move(_array.begin()[i]);
            _array = std::move(grown);
        }
        _array.begin()[_size++] = std::move(value);
        ++_version;
    }
    // InvalidOperationException when empty.
    T Pop() {
        if (_size == 0)
            ferrox::corlib::ThrowInvalidOperation("Stack empty.");
        T value = std::move(_array.begin()[--_size]);
        _array.begin()[_size] = T{};
        ++_version;
        return value;
    }
    T Peek() {
        if (_size == 0)
            ferrox::corlib::ThrowInvalidOperation("Stack empty.");
        return _array.begin()[_size - 1];
    }
    bool Contains(const T& value) {
        for (std::int32_t i = 0; i < _size; ++i)
            if (ferrox::corlib::DefaultEquality<T>::Equal(_array.begin()[i], value))
                return true;
        return false;
    }
    void Clear() {
        for (std::int32_t i = 0; i < _size; ++i)
            _array.begin()[i] = T{};
        _size = 0;
        ++_version;
    }
    ObjectRef GetEnumerator() override {
        return CollectionEnumerator::Make(ObjectRef(this), _version, &Step);
    }

    static ferrox::Class* FerroxMakeClass() {
        return ferrox::corlib::MakeClosedClassOf<Stack, T>("System.Collections.Generic", "Stack`1");
    }

private:
    // Pop order: from the top down.
    static bool Step(Object* collection, std::int32_t& cursor, std::int32_t version,
                     ObjectRef& current) {
        auto* self = static_cast<Stack*>(collection);
        if (self->_version != version)
            ferrox::corlib::ThrowCollectionModified();
        if (cursor >= self->_size)
            return false;
        current = ferrox::corlib::ToObject(self->_array.begin()[self->_size - 1 - cursor++]);
        return true;
    }
};

template <class T> void Stack<T>::FerroxDescribe(ferrox::ClassBuilder& builder) {
    builder.AddInterface(ferrox::ClassOf<ICollection>());
    FERROX_STACK_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, get_Count);
    FERROX_METHOD(builder, Push);
    FERROX_METHOD(builder, Pop);
    FERROX_METHOD(builder, GetEnumerator);
}
#undef FERROX_STACK_FIELDS

} // namespace System::Collections::Generic

FERROX_GENERIC_SLOT1(System::Collections::Generic::Queue)
FERROX_GENERIC_SLOT1(System::Collections::Generic::Stack)
