// Every entry of the entry tables, called by each of its names through libzrv.so against the
// recording back-end: the back-end name it resolves, the words the back-end receives (the
// caller's words in order, char and 16-bit words sign-extended, then a 1 per hidden length
// whatever the caller passed there), the result it returns, and one resolution per alias set.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <thread>

#include "entry_rig.h"
#include "race.h"

using namespace rig;

// Calls `function` with one argument word, the stack lowered by `misalignment` bytes from a 16-byte
// boundary before the pushes and known values in %ebx, %esi, %edi and %ebp; returns a bit for
// each of these registers (1, 2, 4, 8 in that order) that did not come back unchanged.
extern "C" uint32_t zrv_test_call_keeping(void *function, uint32_t misalignment, uint32_t word);
asm(R"(
        .text
        .p2align 4
        .type   zrv_test_call_keeping, @function
zrv_test_call_keeping:
        pushl   %ebp
        movl    %esp, %ebp
        pushl   %ebx
        pushl   %esi
        pushl   %edi
        andl    $-16, %esp
        subl    12(%ebp), %esp
        pushl   %ebp                    /* found again at 4(%esp) after the call */
        pushl   16(%ebp)
        movl    8(%ebp), %eax
        movl    $0x5eb05eb0, %ebx
        movl    $0x5e515e51, %esi
        movl    $0x5ed15ed1, %edi
        movl    $0x5eb95eb9, %ebp
        call    *%eax
        xorl    %ecx, %ecx
        cmpl    $0x5eb05eb0, %ebx
        je      1f
        orl     $1, %ecx
1:      cmpl    $0x5e515e51, %esi
        je      2f
        orl     $2, %ecx
2:      cmpl    $0x5ed15ed1, %edi
        je      3f
        orl     $4, %ecx
3:      cmpl    $0x5eb95eb9, %ebp
        je      4f
        orl     $8, %ecx
4:      movl    4(%esp), %ebp
        movl    %ecx, %eax
        leal    -12(%ebp), %esp
        popl    %edi
        popl    %esi
        popl    %ebx
        popl    %ebp
        ret
        .size   zrv_test_call_keeping, . - zrv_test_call_keeping
)");

namespace {
// Calling the exit-handler registration stores its first word as the handler; put back none.
void forget_handler() { call("ZRV_Set_Exit_Handler", 'p', std::vector<uint32_t>(kMaxWords, 0)); }

// An entry's first call resolves its slot on a 16-byte aligned stack whatever its caller's
// alignment, and the caller gets its %ebx, %esi, %edi and %ebp back: entries of four slots,
// alternately without and with hidden lengths (a tail transfer, a re-pushing frame), each called
// first from another alignment (first in this file, so that no other test has resolved them when
// the tests share a process).
TEST(Conformance, FirstCallAlignsTheResolutionAndKeepsTheCallersRegisters) {
    std::vector<const EntryRow *> rows;
    std::set<int> slots;
    for (const EntryRow &row : entry_rows()) {
        const bool repushes = row.hidden > 0;
        if (rows.size() < 4 && repushes == (rows.size() % 2 == 1) && std::strchr("ilpv", row.result) != nullptr &&
            slots.insert(row.slot).second)
            rows.push_back(&row);
    }
    ASSERT_EQ(rows.size(), 4u);
    for (uint32_t k = 0; k < 4; ++k) {
        const EntryRow &row = *rows[k];
        reset_lookups();
        EXPECT_EQ(zrv_test_call_keeping(library_function(row.names[0]), 4 * k, 0x5EED0001u), 0u) << row.names[0];
        EXPECT_EQ(lookups(row.backend), 1) << row.names[0];
        EXPECT_EQ(last_lookup_misalignment(), 0) << row.names[0] << ", called " << 4 * k << " bytes lower";
    }
}

TEST(Conformance, EveryNameForwardsItsWordsAndResult) {
    uint32_t tag = 1;
    std::set<int> resolved;  // slots
    for (const EntryRow &row : entry_rows()) {
        for (size_t n = 0; n < row.names.size(); ++n) {
            const char *name = row.names[n];
            SCOPED_TRACE(std::string(row.table) + ": " + name);
            const std::vector<uint32_t> words = distinct_words(tag++);
            clear_log();
            reset_lookups();
            const CallResult r = call(name, row.result, words);
            const std::vector<std::string> log = log_lines();
            ASSERT_EQ(log.size(), 1u) << "one call reaches the back-end";
            EXPECT_EQ(without_result(log[0]), expected_record("vexlo", row.backend, words, row.types, row.hidden));
            EXPECT_EQ(r.text, result_of(log[0]));
            EXPECT_TRUE(r.x87_balanced);
            // one slot per alias set (or per group of entries sharing one): only the first call
            // makes the resolver look
            EXPECT_EQ(lookups(row.backend), resolved.insert(row.slot).second ? 1 : 0);
        }
        if (std::string(row.backend) == "ZRV_SET_EXIT_HANDLER") forget_handler();
    }
}

TEST(Conformance, BackEndNamesAreNamesOfTheirOwnSetOrOfASibling) {
    // Outside the documented exceptions, an entry resolves one of its own names, or one of a
    // sibling entry of its table whose function it calls (a form with a slot of its own, or a
    // second name of a function that shares its slot).
    const std::set<std::string> elsewhere = {"zrv_serv_get_mpi_wrappers"};
    std::map<std::string, std::set<std::string>> table_names;
    for (const EntryRow &row : entry_rows()) table_names[row.table].insert(row.names.begin(), row.names.end());
    for (const ConvertingRow &row : converting_rows())
        table_names[row.table].insert(row.names.begin(), row.names.end());
    for (const EntryRow &row : entry_rows()) {
        bool own = elsewhere.count(row.backend) > 0;
        for (const char *name : row.names) own = own || row.backend == std::string(name);
        EXPECT_TRUE(own || table_names[row.table].count(row.backend) > 0) << row.backend;
    }
    for (const ConvertingRow &row : converting_rows()) {
        if (*row.calls == '\0') {
            EXPECT_EQ(table_names[row.table].count(row.backend), 1u) << row.backend;
        }
    }
}

// The converting entries, each name called with arguments made from its types (every other call
// with null references for the optional values): the words that reach the back-end function
// (values read through the caller's pointers, constants, addresses), the result, the calls around
// the call of the mode forms, and one resolution per slot, whichever entry sharing it comes first.
TEST(Conformance, EveryConvertingNameForwardsTheConvertedWords) {
    std::map<std::string, std::pair<std::string, int>> function_of;  // exported name: back-end name, slot
    for (const EntryRow &row : entry_rows())
        for (const char *name : row.names) function_of[name] = {row.backend, row.slot};
    for (const ConvertingRow &row : converting_rows())
        for (const char *name : row.names) function_of[name] = {row.backend, row.slot};
    std::set<int> resolved;
    uint32_t tag = 1;
    for (const ConvertingRow &row : converting_rows()) {
        for (const char *name : row.names) {
            SCOPED_TRACE(std::string(row.table) + ": " + name);
            Arguments a;
            prepare(a, row.types, tag, tag % 2 == 0);
            ++tag;
            clear_log();
            reset_lookups();
            const CallResult r = call(name, row.result, a.words);
            const std::vector<std::string> log = log_lines();
            const std::string expected = expected_record("vexlo", row.backend, a, row.hidden);
            EXPECT_TRUE(r.x87_balanced);
            EXPECT_EQ(lookups(row.backend), resolved.insert(row.slot).second ? 1 : 0);
            if (*row.around == '\0') {
                ASSERT_EQ(log.size(), 1u) << "one call reaches the back-end";
                EXPECT_TRUE(matches(without_result(log[0]), expected)) << log[0] << "\nexpected " << expected;
                EXPECT_EQ(r.text, result_of(log[0]));
                continue;
            }
            // before: the around function with the around argument; after: with what it returned
            const auto &[around, around_slot] = function_of.at(row.around);
            ASSERT_EQ(log.size(), 3u) << "the around function, the function, the around function";
            EXPECT_EQ(without_result(log[0]), expected_record("vexlo", around, {a.around_value}, "w", 0));
            EXPECT_TRUE(matches(without_result(log[1]), expected)) << log[1] << "\nexpected " << expected;
            EXPECT_EQ(without_result(log[2]), "vexlo " + around + " " + result_of(log[0]));
            EXPECT_EQ(lookups(around), resolved.insert(around_slot).second ? 1 : 0);
        }
    }
}

// A C name (mixed case and no trailing underscore: vsAdd, vmsCeil, viRngNegBinomial, DftiSetValue)
// receives its arguments as a C caller passes them, by value: its entry may push constants or call
// around, but never reads an argument through a pointer. The rule comes from the names themselves,
// not from the table rows that generate the entries (whose types the tests above follow).
bool is_c_name(const std::string &name) {
    const bool lower = std::any_of(name.begin(), name.end(), [](char c) { return c >= 'a' && c <= 'z'; });
    const bool upper = std::any_of(name.begin(), name.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
    return lower && upper && name.back() != '_';
}

TEST(Conformance, CNamesNeverReadThroughPointers) {
    for (const ConvertingRow &row : converting_rows()) {
        for (const char *name : row.names) {
            if (!is_c_name(name)) continue;
            for (const std::string &type : row.types) EXPECT_NE(type[0], 'r') << row.table << ": " << name;
        }
    }
}

// Rows written out by hand, independent of the tables: entries that must resolve separately or
// together, and routines that pass their callers' CHARACTER lengths through.
struct SlotCase {
    std::vector<const char *> calls;    // called in this order
    std::vector<std::string> received;  // the back-end function each call reaches
    std::vector<std::string> lookups;   // names the resolver looks up, each as often as listed
};

TEST(Conformance, SeparateAndSharedSlots) {
    const SlotCase cases[] = {
        {{"ZRV_calloc", "ZRV_CALLOC", "zrv_calloc_"},
         {"ZRV_calloc", "ZRV_CALLOC", "ZRV_CALLOC"},
         {"ZRV_calloc", "ZRV_CALLOC"}},
        {{"xerbla_", "XERBLA", "xerbla", "XERBLA_"},
         {"xerbla_", "XERBLA", "xerbla", "XERBLA_"},
         {"xerbla_", "XERBLA", "xerbla", "XERBLA_"}},
        {{"F_NAME_L_", "zrv_serv_get_mpi_wrappers", "F_NAME_U", "F_NAME_MIXED"},
         {"zrv_serv_get_mpi_wrappers", "zrv_serv_get_mpi_wrappers", "zrv_serv_get_mpi_wrappers", "F_NAME_MIXED"},
         {"zrv_serv_get_mpi_wrappers", "F_NAME_MIXED"}},
        {{"ZRV_Set_Num_Threads", "zrv_set_num_threads_", "ZRV_SET_NUM_THREADS"},
         {"ZRV_Set_Num_Threads", "ZRV_SET_NUM_THREADS", "ZRV_SET_NUM_THREADS"},
         {"ZRV_Set_Num_Threads", "ZRV_SET_NUM_THREADS"}},
        {{"ZRV_Get_Version_String", "zrv_get_version_string"},
         {"ZRV_Get_Version_String", "ZRV_GET_VERSION_STRING"},
         {"ZRV_Get_Version_String", "ZRV_GET_VERSION_STRING"}},
        {{"dgemm_", "DGEMM", "dgemm"}, {"DGEMM", "DGEMM", "DGEMM"}, {"DGEMM"}},
        {{"CBLAS_DGEMM", "cblas_dgemm", "cblas_dgemm_"},
         {"cblas_dgemm", "cblas_dgemm", "cblas_dgemm"},
         {"cblas_dgemm"}},
        {{"LAPACKE_DGESV", "lapacke_dgesv_", "LAPACKE_dgesv", "lapacke_dgesv"},
         {"LAPACKE_dgesv", "LAPACKE_dgesv", "LAPACKE_dgesv", "LAPACKE_dgesv"},
         {"LAPACKE_dgesv"}},
        // the Fortran-callable transposition set resolves its lower-case name, the C form its own
        {{"ZRV_DOMATCOPY", "ZRV_Domatcopy", "zrv_domatcopy_", "zrv_domatcopy"},
         {"zrv_domatcopy", "ZRV_Domatcopy", "zrv_domatcopy", "zrv_domatcopy"},
         {"zrv_domatcopy", "ZRV_Domatcopy"}},
        // data fitting: three forms, three slots, one back-end name
        {{"dfsQueryPtr", "dfsqueryptr_", "DFSQUERYPTR_", "dfsqueryptr_"},
         {"dfsQueryPtr", "dfsQueryPtr", "dfsQueryPtr", "dfsQueryPtr"},
         {"dfsQueryPtr", "dfsQueryPtr", "dfsQueryPtr"}},
        {{"DFDELETETASK_", "dfdeletetask_", "dfDeleteTask"},
         {"dfDeleteTask", "dfDeleteTask", "dfDeleteTask"},
         {"dfDeleteTask", "dfDeleteTask", "dfDeleteTask"}},
        // VML: the forms of a pair share the slot of the C plain function; a mode form also calls
        // VMLSETMODE_, which resolves vmlSetMode
        {{"vsceil_", "vsCeil", "VSCEIL_", "vmsCeil"},
         {"vsCeil", "vsCeil", "vsCeil", "vmlSetMode", "vsCeil", "vmlSetMode"},
         {"vsCeil", "vmlSetMode"}},
        {{"vmlgetmode_", "VMLGETMODE_", "vmlGetMode"}, {"vmlGetMode", "vmlGetMode", "vmlGetMode"}, {"vmlGetMode"}},
        // VSL: vslNewStream shares vslNewStreamEx's slot; the negative-binomial generator's five
        // names share one; summary statistics have a slot per form; convolution and correlation have
        // a C entry and a three-name Fortran entry resolving the lower-case name
        {{"vslnewstream_", "vslNewStreamEx", "VSLNEWSTREAM_", "vslNewStream"},
         {"vslNewStreamEx", "vslNewStreamEx", "vslNewStreamEx", "vslNewStreamEx"},
         {"vslNewStreamEx"}},
        {{"viRngNegBinomial", "virngnegbinomial_", "viRngNegbinomial", "VIRNGNEGBINOMIAL_"},
         {"viRngNegbinomial", "viRngNegbinomial", "viRngNegbinomial", "viRngNegbinomial"},
         {"viRngNegbinomial"}},
        {{"vsldSSCompute", "vsldsscompute_", "VSLDSSCOMPUTE_"},
         {"vsldSSCompute", "vsldSSCompute", "vsldSSCompute"},
         {"vsldSSCompute", "vsldSSCompute", "vsldSSCompute"}},
        {{"vsldconvnewtask", "vsldConvNewTask", "VSLDCONVNEWTASK_", "vsldconvnewtask_"},
         {"vsldconvnewtask", "vsldConvNewTask", "vsldconvnewtask", "vsldconvnewtask"},
         {"vsldconvnewtask", "vsldConvNewTask"}},
        // solvers, PDE
        {{"dcg_", "dcg", "DCG"}, {"DCG", "DCG", "DCG"}, {"DCG"}},
        {{"duraduv_64__", "DURADUV_64", "DURADUV_HANDLE_RESTORE", "duraduvinit_"},
         {"duraduv_64", "duraduv_64", "duraduv_handle_restore", "duraduvinit"},
         {"duraduv_64", "duraduv_handle_restore", "duraduvinit"}},
        {{"_d_forward_trig_transform_", "d_forward_trig_transform_", "_D_FORWARD_TRIG_TRANSFORM"},
         {"_D_FORWARD_TRIG_TRANSFORM", "D_FORWARD_TRIG_TRANSFORM", "_D_FORWARD_TRIG_TRANSFORM"},
         {"_D_FORWARD_TRIG_TRANSFORM", "D_FORWARD_TRIG_TRANSFORM"}},
    };
    // Every word is the address of zeros, so that the entries that read through their arguments
    // read something.
    static const uint32_t zeros[8] = {};
    const std::vector<uint32_t> words(kMaxWords, address(zeros));
    for (const SlotCase &c : cases) {
        SCOPED_TRACE(c.calls[0]);
        reset_lookups();
        clear_log();
        for (const char *name : c.calls) call(name, 'i', words);
        std::vector<std::string> received;
        for (const std::string &record : log_lines()) received.push_back(record.substr(6, record.find(' ', 6) - 6));
        EXPECT_EQ(received, c.received);
        for (const std::string &name : c.lookups) {
            EXPECT_EQ(lookups(name), std::count(c.lookups.begin(), c.lookups.end(), name)) << name;
        }
    }
}

// Calls written out by hand, independent of the tables: the words a caller passes and the words
// the back-end function receives.
struct WordCase {
    const char *name;
    char kind;
    std::vector<uint32_t> sent;
    const char *backend;
    std::vector<uint32_t> received;
};

std::vector<uint32_t> first(int count) {
    std::vector<uint32_t> w = distinct_words(0x51);
    w.resize(static_cast<size_t>(count));
    return w;
}
std::vector<uint32_t> operator+(std::vector<uint32_t> a, const std::vector<uint32_t> &b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
std::vector<uint32_t> with(std::vector<uint32_t> w, const std::vector<std::pair<int, uint32_t>> &changes) {
    for (const auto &[index, value] : changes) w[static_cast<size_t>(index)] = value;
    return w;
}

TEST(Conformance, HandWrittenCallsReachTheBackEndWithTheseWords) {
    const WordCase cases[] = {
        // length-appending entries pass 1 for every CHARACTER length, whatever the caller passed
        {"dgemm_", 'v', first(13) + std::vector<uint32_t>{5, 7}, "DGEMM", first(13) + std::vector<uint32_t>{1, 1}},
        {"DTRSM", 'v', first(11) + std::vector<uint32_t>{2, 3, 4, 5}, "DTRSM",
         first(11) + std::vector<uint32_t>{1, 1, 1, 1}},
        {"dgesvd_", 'v', first(14) + std::vector<uint32_t>{3, 4}, "DGESVD", first(14) + std::vector<uint32_t>{1, 1}},
        {"slarfx_", 'v', first(8) + std::vector<uint32_t>{5}, "SLARFX", first(8) + std::vector<uint32_t>{1}},
        // these declare their lengths as ordinary words and pass the caller's on
        {"clarfx_", 'v', first(8) + std::vector<uint32_t>{5}, "CLARFX", first(8) + std::vector<uint32_t>{5}},
        {"lsame_", 'i', first(2) + std::vector<uint32_t>{5, 7}, "LSAME", first(2) + std::vector<uint32_t>{5, 7}},
        // the longest argument list, handed on untouched
        {"LAPACKE_zuncsd_work", 'i', first(32), "LAPACKE_zuncsd_work", first(32)},
        // 16-bit and 8-bit offsets and char selectors arrive sign-extended
        {"cblas_gemm_s16s16s32", 'v', with(first(18), {{10, 0x1234FFFEu}, {13, 0xABCD0005u}}), "cblas_gemm_s16s16s32",
         with(first(18), {{10, 0xFFFFFFFEu}, {13, 0x00000005u}})},
        {"CBLAS_GEMM_S8U8S32", 'v', with(first(18), {{10, 0x123456F0u}, {13, 0xABCDEF7Fu}}), "cblas_gemm_s8u8s32",
         with(first(18), {{10, 0xFFFFFFF0u}, {13, 0x0000007Fu}})},
        {"ZRV_Zomatadd", 'v', with(first(22), {{0, 0xDEAD0052u}, {1, 0x7F7F7F43u}, {2, 0x000000E9u}}), "ZRV_Zomatadd",
         with(first(22), {{0, 0x00000052u}, {1, 0x00000043u}, {2, 0xFFFFFFE9u}})},
    };
    for (const WordCase &c : cases) {
        SCOPED_TRACE(c.name);
        clear_log();
        call(c.name, c.kind, c.sent);
        const std::vector<std::string> log = log_lines();
        ASSERT_EQ(log.size(), 1u);
        EXPECT_EQ(without_result(log[0]),
                  expected_record("vexlo", c.backend, c.received, std::string(c.received.size(), 'w'), 0));
    }
}

// With the back-end logging one word past its arguments: a FEAST, solver, sparse or PDE entry
// re-pushes exactly its words, so a hidden length that the caller passes after them stays behind;
// a Fortran-callable transposition entry hands on the caller's own argument area, hidden length
// included.
TEST(Conformance, OnlyDeclaredWordsAreForwarded) {
    const struct {
        const char *name;
        const char *backend;
        int words;
        bool caller_length_follows;
    } cases[] = {{"DFEAST_SYEV", "DFEAST_SYEV", 15, false},
                 {"dfeast_syev_", "DFEAST_SYEV", 15, false},
                 {"zrv_domatcopy_", "zrv_domatcopy", 11, true},
                 {"dss_create_", "dss_create", 2, false},
                 {"zrv_dcsrmv", "ZRV_DCSRMV", 14, false},
                 {"D_HELMHOLTZ_3D", "D_HELMHOLTZ_3D", 12, false},
                 // a DNN entry hands on the whole argument area (the back-end logs eight words of it)
                 {"dnnExecute_F64", "dnnExecute_F64", 8, true}};
    setenv("ZRV_RECORD_EXTRA_WORDS", "1", 1);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        clear_log();
        const std::vector<uint32_t> sent = first(c.words) + std::vector<uint32_t>{0x5EED0005u};
        call(c.name, 'v', sent);
        const std::vector<std::string> log = log_lines();
        ASSERT_EQ(log.size(), 1u);
        const std::string record = without_result(log[0]);
        const std::string declared =
            expected_record("vexlo", c.backend, sent, std::string(static_cast<size_t>(c.words), 'w'), 0);
        ASSERT_EQ(record.compare(0, declared.size(), declared), 0) << record;
        EXPECT_EQ(record.substr(declared.size()) == " 5eed0005", c.caller_length_follows) << record;
    }
    unsetenv("ZRV_RECORD_EXTRA_WORDS");
}

// Results of every kind come back as the back-end returned them, through pass-through entries,
// length-appending ones and checked ones, with the x87 stack balanced.
TEST(Conformance, ResultsComeBackUnchanged) {
    const struct {
        const char *name;
        char kind;
    } cases[] = {
        {"DSECND", 'd'},
        {"dsecnd_", 'd'},
        {"zrv_serv_iface_dsecnd", 'd'},
        {"ZRV_Get_Cpu_Frequency", 'd'},
        {"second_", 'f'},
        {"DDOT", 'd'},
        {"sdot_", 'f'},
        {"DLAMCH", 'd'},
        {"slamch_", 'f'},
        {"IDAMAX", 'i'},
        {"clange_", 'f'},
        {"ZLANHE", 'd'},
        {"cblas_ddot", 'd'},
        {"cblas_snrm2_", 'f'},
        {"LAPACKE_dlange", 'd'},
        {"LAPACKE_slapy2_work", 'f'},
        {"cblas_dgemm_alloc", 'p'},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        clear_log();
        const CallResult r = call(c.name, c.kind, distinct_words(9));
        ASSERT_EQ(log_lines().size(), 1u);
        EXPECT_EQ(r.text, result_of(log_lines()[0]));
        EXPECT_NE(r.text, c.kind == 'i' || c.kind == 'p' ? "00000000" : "0");
        EXPECT_TRUE(r.x87_balanced);
    }
}

// Without an application's own cdecl_xerbla, the CBLAS reporters reach the library's entry and
// through it the back-end: the name, the address of a copy of the error number, and the name's
// length measured up to 4,096 characters. (reporter_test.cpp defines cdecl_xerbla.)
TEST(Conformance, CblasReportersReachTheLibrarysCdeclXerbla) {
    const std::string long_name(5000, 'N');
    const struct {
        const char *reporter;
        const char *name;
        uint32_t length;
    } cases[] = {{"cblas_xerbla", long_name.c_str(), 4096}, {"cblas_xerbla_malloc_error", "cblas_dgemm", 11}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.reporter);
        clear_log();
        const uint32_t name = address(c.name);
        call(c.reporter, 'v', {name, 7});
        const std::vector<std::string> log = log_lines();
        ASSERT_EQ(log.size(), 1u);
        unsigned words[3] = {};
        ASSERT_EQ(std::sscanf(log[0].c_str(), "vexlo cdecl_xerbla %x %x %x = void", &words[0], &words[1], &words[2]), 3)
            << log[0];
        EXPECT_EQ(words[0], name);
        EXPECT_NE(words[1], 0u);
        EXPECT_EQ(words[2], c.length);
    }
}
}  // namespace

namespace {
// Eight threads make first calls at the same moment: the same entries in different orders, and
// entries of their own. Every call reaches its back-end function with its own words and returns
// its result; afterwards every slot is resolved (a further call looks nothing up).
TEST(Concurrency, EightThreadsRacingOnUnresolvedEntries) {
    const std::vector<std::string> shared = {"DSECND", "SECOND", "ZRV_MEM_STAT", "ZRV_CALLOC", "XERBLA", "LSAME"};
    std::vector<const EntryRow *> rows;
    for (const EntryRow &row : entry_rows())
        if (std::string(row.backend) != "ZRV_SET_EXIT_HANDLER") rows.push_back(&row);
    auto row_of = [&](const std::string &backend) -> const EntryRow * {
        for (const EntryRow *row : rows)
            if (backend == row->backend) return row;
        return nullptr;
    };

    constexpr int kThreads = 8;
    RacePlans plans(kThreads);
    for (int t = 0; t < kThreads; ++t) {
        for (size_t k = 0; k < shared.size(); ++k) {
            const EntryRow *row = row_of(shared[(k + t) % shared.size()]);
            ASSERT_NE(row, nullptr);
            plans[t].push_back({row, row->names[t % row->names.size()], {}, {}});
        }
        for (size_t k = 0; k < 2; ++k) {  // two entries that only this thread calls
            const EntryRow *row = rows[rows.size() - 1 - (2 * t + k)];
            plans[t].push_back({row, row->names[0], {}, {}});
        }
        for (size_t k = 0; k < plans[t].size(); ++k) plans[t][k].words = distinct_words(0x100 * (t + 1) + k);
    }

    race(plans);
    EXPECT_EQ(race_mismatches(plans), std::vector<std::string>());
    EXPECT_EQ(resolved_again(plans), std::vector<std::string>()) << "every slot resolved for good";
}
}  // namespace
