// Stream images in memory and in files. An image is a header followed by the generator's state
// as it lies in the stream (little-endian words of this machine):
//   8 bytes  mark "ZRVRNG1\0"
//   4 bytes  format version (1)
//   4 bytes  generator id
//   4 bytes  image size in bytes, header included
//   4 bytes  FNV-1a checksum of the state bytes
// Loading checks each field, the checksum and that the state is one the generator can reach,
// and reads no byte past the size that the generator's images have.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core.h"
#include "stream.h"

namespace {
using namespace zrv_ref::vsl;

constexpr char kMark[8] = {'Z', 'R', 'V', 'R', 'N', 'G', '1', '\0'};
constexpr uint32_t kVersion = 1;
constexpr size_t kNameLimit = 4096;  // longest file name accepted, terminator included

struct ImageHeader {
    char mark[8];
    uint32_t version;
    int32_t brng;
    uint32_t size;
    uint32_t checksum;
};
static_assert(sizeof(ImageHeader) == 24, "the header has no padding");

uint32_t checksum(const void *bytes, size_t size) {
    uint32_t hash = 2166136261u;
    for (size_t i = 0; i < size; ++i) hash = (hash ^ static_cast<const unsigned char *>(bytes)[i]) * 16777619u;
    return hash;
}

size_t image_size(const Generator &generator) { return sizeof(ImageHeader) + generator.state_size; }

// Writes the image of a live stream to `out` (image_size bytes).
void write_image(const Stream &stream, char *out) {
    const Generator &generator = *generator_of(stream.brng);
    ImageHeader header;
    std::memcpy(header.mark, kMark, sizeof kMark);
    header.version = kVersion;
    header.brng = stream.brng;
    header.size = static_cast<uint32_t>(image_size(generator));
    header.checksum = checksum(&stream.state, generator.state_size);
    std::memcpy(out, &header, sizeof header);
    std::memcpy(out + sizeof header, &stream.state, generator.state_size);
}

// The generator of a header, or null when the header is not one this library writes.
const Generator *header_generator(const ImageHeader &header) {
    if (std::memcmp(header.mark, kMark, sizeof kMark) != 0 || header.version != kVersion) return nullptr;
    const Generator *generator = generator_of(header.brng);
    if (generator == nullptr || generator->state_size == 0 || header.size != image_size(*generator)) return nullptr;
    return generator;
}

// A new stream from a checked header and the state bytes that follow it.
int load_state(const ImageHeader &header, const Generator &generator, const void *state_bytes,
               VSLStreamStatePtr *stream) {
    GeneratorState state;
    std::memset(&state, 0, sizeof state);
    std::memcpy(&state, state_bytes, generator.state_size);
    if (checksum(&state, generator.state_size) != header.checksum || !generator.valid(state))
        return VSL_RNG_ERROR_BAD_IMAGE;
    Stream *made = new_stream(generator, state);
    if (made == nullptr) return VSL_ERROR_MEM_FAILURE;
    *stream = made;
    return VSL_STATUS_OK;
}

// The file name as a C string: NUL-terminated (length -1) or `length` characters without
// terminator, trailing blanks dropped (a Fortran CHARACTER variable is blank-padded).
int file_name(const char *name, int length, char (&out)[kNameLimit]) {
    if (name == nullptr) return VSL_ERROR_NULL_PTR;
    size_t size;
    if (length == -1) {
        size = strnlen(name, kNameLimit);
        if (size == kNameLimit) return VSL_ERROR_BADARGS;
    } else {
        if (length < 0) return VSL_ERROR_BADARGS;
        size = static_cast<size_t>(length);
        while (size > 0 && name[size - 1] == ' ') --size;
        if (size >= kNameLimit) return VSL_ERROR_BADARGS;
    }
    if (size == 0) return VSL_ERROR_BADARGS;
    std::memcpy(out, name, size);
    out[size] = '\0';
    return VSL_STATUS_OK;
}

}  // namespace

namespace {
// Streams of generators without images (a state size of 0): the non-deterministic source and
// generators the caller registered.
bool has_images(const Stream &stream) { return generator_of(stream.brng)->state_size != 0; }
}  // namespace

ZRV_REF_EXPORT int vslGetStreamSize(VSLStreamStatePtr stream) {
    int status;
    const Stream *s = live_stream(stream, &status);
    if (s == nullptr) return status;
    if (!has_images(*s)) return VSL_RNG_ERROR_BRNG_NOT_SUPPORTED;
    return static_cast<int>(image_size(*generator_of(s->brng)));
}

ZRV_REF_EXPORT int vslSaveStreamM(VSLStreamStatePtr stream, char *memory) {
    int status;
    const Stream *s = live_stream(stream, &status);
    if (s == nullptr) return status;
    if (!has_images(*s)) return VSL_RNG_ERROR_BRNG_NOT_SUPPORTED;
    if (memory == nullptr) return VSL_ERROR_NULL_PTR;
    write_image(*s, memory);
    return VSL_STATUS_OK;
}

ZRV_REF_EXPORT int vslLoadStreamM(VSLStreamStatePtr *stream, const char *memory) {
    if (stream == nullptr || memory == nullptr) return VSL_ERROR_NULL_PTR;
    ImageHeader header;
    std::memcpy(&header, memory, sizeof header);
    const Generator *generator = header_generator(header);
    if (generator == nullptr) return VSL_RNG_ERROR_BAD_IMAGE;
    return load_state(header, *generator, memory + sizeof header, stream);
}

ZRV_REF_EXPORT int vslSaveStreamF(VSLStreamStatePtr stream, const char *name, int length) {
    int status;
    const Stream *s = live_stream(stream, &status);
    if (s == nullptr) return status;
    if (!has_images(*s)) return VSL_RNG_ERROR_BRNG_NOT_SUPPORTED;
    char path[kNameLimit];
    if ((status = file_name(name, length, path)) != VSL_STATUS_OK) return status;
    char image[sizeof(ImageHeader) + sizeof(GeneratorState)];
    write_image(*s, image);
    std::FILE *file = std::fopen(path, "wb");
    if (file == nullptr) return VSL_RNG_ERROR_FILE_OPEN;
    const size_t size = image_size(*generator_of(s->brng));
    const bool written = std::fwrite(image, 1, size, file) == size;
    return std::fclose(file) == 0 && written ? VSL_STATUS_OK : VSL_RNG_ERROR_FILE_WRITE;
}

ZRV_REF_EXPORT int vslLoadStreamF(VSLStreamStatePtr *stream, const char *name, int length) {
    if (stream == nullptr) return VSL_ERROR_NULL_PTR;
    char path[kNameLimit];
    int status = file_name(name, length, path);
    if (status != VSL_STATUS_OK) return status;
    std::FILE *file = std::fopen(path, "rb");
    if (file == nullptr) return VSL_RNG_ERROR_FILE_OPEN;
    ImageHeader header;
    GeneratorState state_bytes;
    const Generator *generator = nullptr;
    status = VSL_RNG_ERROR_FILE_READ;
    if (std::fread(&header, sizeof header, 1, file) == 1) {
        generator = header_generator(header);
        if (generator == nullptr)
            status = VSL_RNG_ERROR_BAD_IMAGE;
        else if (std::fread(&state_bytes, 1, generator->state_size, file) == generator->state_size)
            status = load_state(header, *generator, &state_bytes, stream);
    }
    std::fclose(file);
    return status;
}
