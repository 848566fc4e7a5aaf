#pragma once

#include <utility>

#include <unistd.h>

// A descriptor that closes itself, also when what opened it fails on the way.
class TDescriptor {
public:
    explicit TDescriptor(int descriptor = -1) : descriptor_(descriptor) {}
    ~TDescriptor() {
        if (descriptor_ >= 0)
            close(descriptor_);
    }
    TDescriptor(const TDescriptor&) = delete;
    TDescriptor& operator=(TDescriptor&& other) noexcept {
        std::swap(descriptor_, other.descriptor_);
        return *this;
    }

    int Get() const { return descriptor_; }
    int Release() { return std::exchange(descriptor_, -1); }

private:
    int descriptor_;
};
