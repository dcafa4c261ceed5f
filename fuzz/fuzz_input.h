// Reading structured values out of a fuzzer's input, front to back; an exhausted input reads 0.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

class FuzzInput {
public:
    FuzzInput(const uint8_t *data, size_t size) : data_(data), size_(size) {}

    template <typename T>
    T take() {
        T value{};
        const size_t n = size_ < sizeof(T) ? size_ : sizeof(T);
        std::memcpy(&value, data_, n);
        data_ += n;
        size_ -= n;
        return value;
    }

    // A value in [0, limit].
    size_t take_up_to(size_t limit) { return limit == 0 ? 0 : take<uint32_t>() % (limit + 1); }

    // The rest of the input as a string (NUL bytes kept).
    std::string rest() {
        std::string s(reinterpret_cast<const char *>(data_), size_);
        size_ = 0;
        return s;
    }

private:
    const uint8_t *data_;
    size_t size_;
};
