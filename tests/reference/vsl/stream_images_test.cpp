// Stream images through libzrv.so: a stream saved to memory or to a file and loaded again
// continues where the original stands; images that are not intact are refused and make no stream.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "stream_support.h"

extern "C" {
int vslsavestreamf_(VSLStreamStatePtr *stream, const char *name, size_t length);
int VSLLOADSTREAMF_(VSLStreamStatePtr *stream, const char *name, size_t length);
}

using namespace vsl_test;

namespace {

constexpr size_t kHeaderSize = 24;  // mark, version, generator, size, checksum

// A temporary file name, removed at the end of the scope.
class TempFile {
public:
    TempFile() : name_("/tmp/zrv_vsl_" + std::to_string(getpid()) + "_" + std::to_string(counter_++)) {}
    ~TempFile() { std::remove(name_.c_str()); }
    const std::string &name() const { return name_; }

private:
    static int counter_;
    std::string name_;
};
int TempFile::counter_ = 0;

std::vector<char> image_of(VSLStreamStatePtr stream) {
    const int size = vslGetStreamSize(stream);
    EXPECT_GT(size, static_cast<int>(kHeaderSize));
    std::vector<char> image(static_cast<size_t>(size > 0 ? size : 0));
    EXPECT_EQ(vslSaveStreamM(stream, image.data()), VSL_STATUS_OK);
    return image;
}

void write_file(const std::string &name, const std::vector<char> &bytes) {
    std::FILE *file = std::fopen(name.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

TEST(StreamImages, MemoryRoundTripContinuesTheStream) {
    for (int brng : kGenerators) {
        Stream original(brng, {11u, 22u}), loaded;
        bits(original.get(), 1000);  // mid-block for the twister
        const std::vector<char> image = image_of(original.get());
        ASSERT_EQ(vslLoadStreamM(loaded.out(), image.data()), VSL_STATUS_OK);
        EXPECT_EQ(vslGetStreamStateBrng(loaded.get()), brng);
        EXPECT_EQ(bits(loaded.get(), 700), bits(original.get(), 700)) << "generator " << brng;
    }
}

// A leapfrogged stream keeps its stride through an image.
TEST(StreamImages, KeepTheLeapfrogStride) {
    for (int brng : {VSL_BRNG_MCG31, VSL_BRNG_MCG59}) {
        Stream original(brng, {9u}), loaded;
        ASSERT_EQ(vslLeapfrogStream(original.get(), 1, 4), VSL_STATUS_OK);
        ASSERT_EQ(vslLoadStreamM(loaded.out(), image_of(original.get()).data()), VSL_STATUS_OK);
        EXPECT_EQ(bits(loaded.get(), 50), bits(original.get(), 50)) << "generator " << brng;
    }
}

// The C forms take NUL-terminated names; the Fortran forms a length and a blank-padded name.
TEST(StreamImages, FileRoundTripInBothForms) {
    for (int brng : kGenerators) {
        TempFile file;
        Stream original(brng, {5u}), by_c, by_fortran;
        bits(original.get(), 10);
        ASSERT_EQ(vslSaveStreamF(original.get(), file.name().c_str()), VSL_STATUS_OK);
        ASSERT_EQ(vslLoadStreamF(by_c.out(), file.name().c_str()), VSL_STATUS_OK);

        const std::string padded = file.name() + "   XYZ";  // the length stops before "XYZ"
        VSLStreamStatePtr handle = original.get();
        ASSERT_EQ(vslsavestreamf_(&handle, padded.data(), padded.size() - 3), VSL_STATUS_OK);
        ASSERT_EQ(VSLLOADSTREAMF_(by_fortran.out(), padded.data(), padded.size() - 3), VSL_STATUS_OK);

        const std::vector<unsigned> expected = bits(original.get(), 700);
        EXPECT_EQ(bits(by_c.get(), 700), expected) << "generator " << brng;
        EXPECT_EQ(bits(by_fortran.get(), 700), expected) << "generator " << brng;
    }
}

// Each field of the header, a byte of the state and a short image are refused, from memory and
// from a file; the caller's handle is left as it was.
TEST(StreamImages, DamagedImagesAreRefused) {
    struct Damage {
        const char *what;
        size_t offset;  // of the byte changed
        bool truncate;  // the file ends just after that byte instead
    };
    const Damage damages[] = {
        {"mark", 0, false},
        {"version", 8, false},
        {"generator", 14, false},
        {"size", 16, false},
        {"checksum", 20, false},
        {"first state byte", kHeaderSize, false},
        {"last state byte", 0, false},
        {"short file", kHeaderSize + 3, true},
    };
    for (int brng : kGenerators) {
        Stream original(brng, {1u});
        const std::vector<char> intact = image_of(original.get());
        for (const Damage &damage : damages) {
            std::vector<char> image = intact;
            const size_t offset = damage.offset != 0 ? damage.offset : image.size() - 1;
            if (damage.truncate)
                image.resize(offset + 1);
            else
                image[offset] = static_cast<char>(image[offset] ^ 0x5a);
            const int expected = damage.truncate ? VSL_RNG_ERROR_FILE_READ : VSL_RNG_ERROR_BAD_IMAGE;

            VSLStreamStatePtr loaded = nullptr;
            if (!damage.truncate) {
                EXPECT_EQ(vslLoadStreamM(&loaded, image.data()), expected) << damage.what << ", generator " << brng;
                EXPECT_EQ(loaded, nullptr);
            }
            TempFile file;
            write_file(file.name(), image);
            EXPECT_EQ(vslLoadStreamF(&loaded, file.name().c_str()), expected) << damage.what << ", generator " << brng;
            EXPECT_EQ(loaded, nullptr);
        }
    }
}

// An image whose checksum is right but whose state the generator cannot reach is refused:
// words at or above a modulus, a component of zeros, a block position past the block, words
// buffered that are not those of the counter.
TEST(StreamImages, UnreachableStatesAreRefused) {
    struct Forgery {
        const char *what;
        int brng;
        std::initializer_list<unsigned> seeds;
        int used;        // outputs drawn before saving
        size_t word;     // index of the state word replaced
        unsigned value;  // its new value
    };
    const Forgery forgeries[] = {
        {"MCG31 x = 0", VSL_BRNG_MCG31, {1u}, 0, 0, 0u},
        {"MCG31 x = m", VSL_BRNG_MCG31, {1u}, 0, 0, kMcg31Modulus},
        {"MRG32k3a x(-3) = m1", VSL_BRNG_MRG32K3A, {1u, 0u, 0u, 1u, 1u, 1u}, 0, 0, kMrg32k3aM1},
        {"MRG32k3a x all zero", VSL_BRNG_MRG32K3A, {1u, 0u, 0u, 1u, 1u, 1u}, 0, 0, 0u},
        {"MRG32k3a y(-1) = m2", VSL_BRNG_MRG32K3A, {}, 0, 5, kMrg32k3aM2},
        {"Philox position 5", VSL_BRNG_PHILOX4X32X10, {}, 0, 10, 5u},
        {"R250 ring position 250", VSL_BRNG_R250, {}, 0, 250, 250u},
        {"Philox buffered word", VSL_BRNG_PHILOX4X32X10, {}, 1, 9, 0u},
        {"MCG59 x = 0", VSL_BRNG_MCG59, {1u}, 0, 0, 0u},
        {"MCG59 x >= 2^59", VSL_BRNG_MCG59, {1u}, 0, 1, 0x08000000u},
        {"MCG59 even multiplier", VSL_BRNG_MCG59, {1u}, 0, 2, 0x12345678u},
        {"MCG59 multiplier 3 mod 4", VSL_BRNG_MCG59, {1u}, 0, 2, 0x12345677u},
        {"MCG59 multiplier >= 2^59", VSL_BRNG_MCG59, {1u}, 0, 3, 0x08000000u},
        {"SFMT19937 position 625", VSL_BRNG_SFMT19937, {}, 0, 624, 625u},
    };
    for (const Forgery &f : forgeries) {
        Stream original(f.brng, f.seeds);
        bits(original.get(), f.used);
        std::vector<char> image = image_of(original.get());
        ASSERT_GE(image.size(), kHeaderSize + 4 * (f.word + 1)) << f.what;
        auto reseal = [&image] {  // the checksum field: FNV-1a of the state bytes
            uint32_t hash = 2166136261u;
            for (size_t i = kHeaderSize; i < image.size(); ++i)
                hash = (hash ^ static_cast<unsigned char>(image[i])) * 16777619u;
            std::memcpy(&image[20], &hash, 4);
        };
        reseal();  // unchanged: still loads
        Stream control;
        ASSERT_EQ(vslLoadStreamM(control.out(), image.data()), VSL_STATUS_OK) << f.what;
        std::memcpy(&image[kHeaderSize + 4 * f.word], &f.value, 4);
        reseal();
        VSLStreamStatePtr loaded = nullptr;
        EXPECT_EQ(vslLoadStreamM(&loaded, image.data()), VSL_RNG_ERROR_BAD_IMAGE) << f.what;
        EXPECT_EQ(loaded, nullptr) << f.what;
    }
}

TEST(StreamImages, FileAndNameErrors) {
    Stream stream(VSL_BRNG_MCG31, {1u});
    VSLStreamStatePtr loaded = nullptr, handle = stream.get();
    const std::string long_name(5000, 'a');
    struct Case {
        const char *what;
        int status, expected;
    };
    const Case cases[] = {
        {"missing file", vslLoadStreamF(&loaded, "/nonexistent/zrv_vsl_stream"), VSL_RNG_ERROR_FILE_OPEN},
        {"directory missing", vslSaveStreamF(stream.get(), "/nonexistent/zrv_vsl_stream"), VSL_RNG_ERROR_FILE_OPEN},
        {"null name", vslSaveStreamF(stream.get(), nullptr), VSL_ERROR_NULL_PTR},
        {"empty name", vslLoadStreamF(&loaded, ""), VSL_ERROR_BADARGS},
        {"blank name", vslsavestreamf_(&handle, "    ", 4), VSL_ERROR_BADARGS},
        {"name too long", vslsavestreamf_(&handle, long_name.data(), long_name.size()), VSL_ERROR_BADARGS},
        {"null memory", vslSaveStreamM(stream.get(), nullptr), VSL_ERROR_NULL_PTR},
        {"null result", vslLoadStreamM(nullptr, "ZRVRNG1"), VSL_ERROR_NULL_PTR},
    };
    for (const Case &c : cases) EXPECT_EQ(c.status, c.expected) << c.what;
    EXPECT_EQ(loaded, nullptr);
}

}  // namespace
