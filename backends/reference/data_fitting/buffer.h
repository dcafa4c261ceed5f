// A scratch array of doubles that owns its memory (new(std::nothrow): the core has no exceptions,
// so a failed allocation shows as a null data pointer, reported as DF_ERROR_MEM_FAILURE).
#pragma once

#include <cstddef>
#include <new>

namespace zrv_df {

class Buffer {
public:
    explicit Buffer(size_t count) : data_(count == 0 ? nullptr : new (std::nothrow) double[count]()), ok_(count == 0 || data_ != nullptr) {}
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
