// The sparse BLAS adapters through libzrv.so against the recording back-end. Every adapter gets
// pointers to distinct values and must pass the values, converted by their types, to the C entry
// of its name, which forwards them to the back-end function of that name; the adapter returns
// what comes back. This program defines one C entry itself (zrv_sparse_copy) and exports it:
// its adapter's calls must reach that definition, not the library's own entry.
#include <gtest/gtest.h>

#include <cctype>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "entry_rig.h"

namespace {
std::string hex(uint32_t word) {
    char text[12];
    std::snprintf(text, sizeof text, " %08" PRIx32, word);
    return text;
}

uint32_t address(const void *p) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p)); }

std::string record(const std::string &backend, const std::vector<uint32_t> &words, int hidden) {
    std::string line = "vexlo " + backend;
    for (uint32_t w : words) line += hex(w);
    for (int i = 0; i < hidden; ++i) line += hex(1);
    return line;
}

std::string without_result(const std::string &line) { return line.substr(0, line.find(" = ")); }
std::string result_of(const std::string &line) { return line.substr(line.find(" = ") + 3); }

std::string upper(std::string s) {
    for (char &ch : s) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return s;
}
}  // namespace

// The program's own zrv_sparse_copy (handle, descriptor by value, destination). It scribbles over
// its copy of the descriptor, which must not reach the caller's.
struct Descriptor {
    uint32_t type, mode, diagonal;
};
namespace {
std::vector<uint32_t> own_copy_received;
constexpr int32_t kOwnCopyResult = -77;
}  // namespace
extern "C" __attribute__((visibility("default"), noinline)) int32_t zrv_sparse_copy(uint32_t handle, Descriptor d,
                                                                                    uint32_t *destination) {
    own_copy_received = {handle, d.type, d.mode, d.diagonal, address(destination)};
    d = Descriptor{0, 0, 0};
    asm volatile("" : : "m"(d));
    return kOwnCopyResult;
}

namespace {
// Every sparse adapter passes the values by their types to its C entry, which forwards them to the
// back-end function of its name. (The conformance rig sweeps every converting entry the same way.)
TEST(SparseAdapters, EveryAdapterPassesItsConvertedArgumentsToTheCEntry) {
    uint32_t tag = 1;
    for (const rig::ConvertingRow &row : rig::converting_rows()) {
        if (std::strcmp(row.table, "sparse") != 0 || std::strcmp(row.calls, "zrv_sparse_copy") == 0) continue;
        SCOPED_TRACE(row.names[0]);
        EXPECT_EQ(row.names[0], upper(row.calls)) << "the adapter is the C entry's name in upper case";
        rig::Arguments a;
        rig::prepare(a, row.types, tag++);
        rig::clear_log();
        const rig::CallResult r = rig::call(row.names[0], row.result, a.words);
        const std::vector<std::string> log = rig::log_lines();
        ASSERT_EQ(log.size(), 1u);
        EXPECT_EQ(without_result(log[0]), rig::expected_record("vexlo", row.calls, a, row.hidden));
        EXPECT_EQ(r.text, result_of(log[0]));
    }
}

// Written out here, independent of the tables.
TEST(SparseAdapters, ScalarsArePassedWholeInTheirPrecision) {
    struct Case {
        const char *adapter, *entry;
        int scalar_words;
    } cases[] = {{"ZRV_SPARSE_S_ADD", "zrv_sparse_s_add", 1},
                 {"ZRV_SPARSE_D_ADD", "zrv_sparse_d_add", 2},
                 {"ZRV_SPARSE_C_ADD", "zrv_sparse_c_add", 2},
                 {"ZRV_SPARSE_Z_ADD", "zrv_sparse_z_add", 4}};
    for (const Case &k : cases) {
        SCOPED_TRACE(k.adapter);
        // (operation, matrix A, alpha, matrix B, result handle): v v s v p
        uint32_t operation = 10, a = 0xA000000A, b = 0xB000000B;
        const uint32_t alpha[4] = {0x3FF00000, 0x11111111, 0x22222222, 0x33333333};
        uint32_t result_handle = 0;
        rig::clear_log();
        rig::call(k.adapter, 'i',
                  {address(&operation), address(&a), address(alpha), address(&b), address(&result_handle)});
        std::vector<uint32_t> expected = {operation, a};
        expected.insert(expected.end(), alpha, alpha + k.scalar_words);
        expected.insert(expected.end(), {b, address(&result_handle)});
        ASSERT_EQ(rig::log_lines().size(), 1u);
        EXPECT_EQ(without_result(rig::log_lines()[0]), record(k.entry, expected, 0));
    }
}

TEST(SparseAdapters, PatternsWithBytesDescriptorsAndMixedCaseNames) {
    const uint8_t byte = 0xC8;  // above 127: arrives as -56
    const uint32_t descriptor[3] = {20, 40, 50};
    const uint32_t value = 5, handle = 0x4A4A4A4A;
    const double beta = 2.5;
    uint32_t p1 = 1, p2 = 2, p3 = 3, p4 = 4;
    uint32_t beta_words[2];
    std::memcpy(beta_words, &beta, sizeof beta);
    struct Case {
        const char *adapter, *entry;
        std::vector<uint32_t> words, received;
    } cases[] = {
        // b v v s p p p p
        {"ZRV_SPARSE_D_BSR_NTD_SV_KER",
         "zrv_sparse_d_bsr_ntd_sv_ker",
         {address(&byte), address(&value), address(&value), address(&beta), address(&p1), address(&p2), address(&p3),
          address(&p4)},
         {0xFFFFFFC8u, value, value, beta_words[0], beta_words[1], address(&p1), address(&p2), address(&p3),
          address(&p4)}},
        // v v m v: the descriptor's three words in stored order
        {"ZRV_SPARSE_SET_MV_HINT",
         "zrv_sparse_set_mv_hint",
         {address(&handle), address(&value), address(descriptor), address(&value)},
         {handle, value, 20, 40, 50, value}},
        {"ZRV_SPARSE_D_XESB_SPMV_4",
         "zrv_sparse_d_xESB_SpMV_4",
         {address(&value), address(&value), address(&value), address(&value), address(&p1), address(&p1), address(&p1),
          address(&p1), address(&p1), address(&p1), address(&value), address(&beta), address(&beta)},
         {value, value, value, value, address(&p1), address(&p1), address(&p1), address(&p1), address(&p1),
          address(&p1), value, beta_words[0], beta_words[1], beta_words[0], beta_words[1]}},
        {"ZRV_SPARSE_S_ESB_SPDOTMV",
         "zrv_sparse_s_ESB_SpDOTMV",
         {address(&value), address(&value), address(&value), address(&value), address(&value), address(&p1),
          address(&p1), address(&p1), address(&p1), address(&p1), address(&p1), address(&p1), address(&value),
          address(&beta), address(&beta)},
         {value, value, value, value, value, address(&p1), address(&p1), address(&p1), address(&p1), address(&p1),
          address(&p1), address(&p1), value, beta_words[0], beta_words[0]}},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.adapter);
        rig::clear_log();
        rig::call(k.adapter, 'i', k.words);
        ASSERT_EQ(rig::log_lines().size(), 1u);
        EXPECT_EQ(without_result(rig::log_lines()[0]), record(k.entry, k.received, 0));
    }
}

TEST(SparseAdapters, AnApplicationsOwnCEntryReceivesTheAdaptersCall) {
    const uint32_t handle = 0x12345678;
    const Descriptor descriptor = {21, 41, 51};
    uint32_t destination = 0;
    own_copy_received.clear();
    rig::clear_log();
    const rig::CallResult r =
        rig::call("ZRV_SPARSE_COPY", 'i', {address(&handle), address(&descriptor), address(&destination)});
    EXPECT_EQ(own_copy_received, (std::vector<uint32_t>{handle, 21, 41, 51, address(&destination)}));
    EXPECT_EQ(r.text, "ffffffb3");  // kOwnCopyResult, returned unchanged
    EXPECT_TRUE(rig::log_lines().empty()) << "the library's own entry is not called";
    EXPECT_EQ(descriptor.type + descriptor.mode + descriptor.diagonal, 21u + 41u + 51u) << "the caller's copy stays";
}
}  // namespace
