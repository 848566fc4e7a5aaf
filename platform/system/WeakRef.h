#pragma once

#include <cstddef>

class TWeakRefBase;

// The base of an object that a TWeakRef may point to. Neither side allocates; both belong to one thread.
class TReferable {
public:
    bool IsReferenced() const { return first_ != nullptr; }

protected:
    TReferable() = default;
    // References stay with the object that they were made to.
    TReferable(const TReferable&) {}
    TReferable& operator=(const TReferable&) { return *this; }
    ~TReferable();

private:
    friend class TWeakRefBase;

    mutable TWeakRefBase* first_ = nullptr;
};

// A link in the chain of references to one object.
class TWeakRefBase {
public:
    TWeakRefBase() = default;
    TWeakRefBase(const TWeakRefBase& other) { SetTarget(other.target_); }
    TWeakRefBase& operator=(const TWeakRefBase& other) {
        SetTarget(other.target_);
        return *this;
    }
    ~TWeakRefBase() { SetTarget(nullptr); }

    explicit operator bool() const { return target_ != nullptr; }
    const TReferable* Target() const { return target_; }
    void SetTarget(const TReferable* target);

private:
    const TReferable* target_ = nullptr;
    TWeakRefBase* previous_ = nullptr;
    TWeakRefBase* next_ = nullptr;
};

// A plain reference that turns null when its target is destroyed. T may be incomplete where it is only held or copied.
template <typename T>
class TWeakRef : public TWeakRefBase {
public:
    TWeakRef() = default;
    TWeakRef(std::nullptr_t) {}
    TWeakRef(T* target) { SetTarget(target); }

    T* Get() const { return static_cast<T*>(const_cast<TReferable*>(Target())); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    bool operator==(const T* other) const { return Get() == other; }
};
