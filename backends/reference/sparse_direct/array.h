// An owned, zero-initialised array that reports allocation failure instead of throwing (the core
// is built without exceptions).
#pragma once

#include <cstddef>
#include <cstdlib>
#include <cstring>

namespace zrv_sd {

template <typename T>
class Array {
public:
    Array() = default;
    Array(const Array &) = delete;
    Array &operator=(const Array &) = delete;
    ~Array() { std::free(data_); }

    // Replaces the contents by COUNT zeroed elements; false when memory is short.
    bool allocate(size_t count) {
        std::free(data_);
        size_ = count;
        data_ = static_cast<T *>(std::calloc(count > 0 ? count : 1, sizeof(T)));
        if (data_ == nullptr) size_ = 0;
        return data_ != nullptr;
    }
    bool assign(const T *source, size_t count) {
        if (!allocate(count)) return false;
        if (count > 0) std::memcpy(data_, source, count * sizeof(T));
        return true;
    }
    void release() {
        std::free(data_);
        data_ = nullptr;
        size_ = 0;
    }
    void swap(Array &other) {
        T *data = data_;
        size_t size = size_;
        data_ = other.data_;
        size_ = other.size_;
        other.data_ = data;
        other.size_ = size;
    }

    T *data() { return data_; }
    const T *data() const { return data_; }
    size_t size() const { return size_; }
    bool empty() const { return data_ == nullptr; }
    T &operator[](size_t i) { return data_[i]; }
    const T &operator[](size_t i) const { return data_[i]; }

private:
    T *data_ = nullptr;
    size_t size_ = 0;
};

}  // namespace zrv_sd
