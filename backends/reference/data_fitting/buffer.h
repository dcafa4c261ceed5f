// A scratch array of doubles that owns its memory (new(std::nothrow): the core has no exceptions,
// so a failed allocation shows as a null data pointer, reported as DF_ERROR_MEM_FAILURE).
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

namespace zrv_df {

// A * B, or SIZE_MAX when the product does not fit (no allocation can then succeed).
inline size_t product(size_t a, size_t b) { return b != 0 && a > SIZE_MAX / b ? SIZE_MAX : a * b; }

// new(std::nothrow) T[COUNT], or null when COUNT elements exceed the largest object.
template <typename T>
T *allocate(size_t count) {
    if (count > static_cast<size_t>(PTRDIFF_MAX) / sizeof(T)) return nullptr;
    return new (std::nothrow) T[count]();
}

class Buffer {
public:
    explicit Buffer(size_t count)
        : data_(count == 0 ? nullptr : allocate<double>(count)), ok_(count == 0 || data_ != nullptr) {}
    ~Buffer() { delete[] data_; }
    Buffer(const Buffer &) = delete;
    Buffer &operator=(const Buffer &) = delete;
    bool ok() const { return ok_; }
    double *data() { return data_; }
    double &operator[](size_t i) { return data_[i]; }

private:
    double *data_;
    bool ok_;
};

}  // namespace zrv_df
