// LAPACK through libzrv.so loses nothing against the wrapped OpenBLAS called directly: the same
// tuning answers (ILAENV reads the routine's whole name, so its hidden lengths must arrive as the
// caller passed them) and the same workspace from the blocked and 2-stage drivers. The wrapped
// libraries' calls of their own functions skip the library's entries, but for the functions the
// back-end implements itself, and an application's own ilaenv_ is still what the wrapped library
// calls. Each side runs in a process of its own (lapack_answers).
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace {

std::string run(const char *program, const char *side, const char *library, const std::string &environment = "") {
    const std::string command = environment + " " + program + " " + side + " " + library + " 2>&1";
    std::string out;
    if (FILE *pipe = popen(command.c_str(), "r")) {
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
        EXPECT_EQ(pclose(pipe), 0) << command << "\n" << out;
    }
    return out;
}

// "DGEQRF lwork 32000 info 0" -> 32000
double lwork_of(const std::string &out, const std::string &driver) {
    std::istringstream lines(out);
    std::string line;
    while (std::getline(lines, line))
        if (line.rfind(driver + " lwork ", 0) == 0) return std::stod(line.substr(driver.size() + 7));
    ADD_FAILURE() << "no line for " << driver << " in\n" << out;
    return 0;
}

TEST(LapackTuning, AnswersAndWorkspacesEqualOpenBlasDirect) {
    const std::string direct = run(ZRV_LAPACK_ANSWERS, "direct", ZRV_OPENBLAS_FILE);
    const std::string through = run(ZRV_LAPACK_ANSWERS, "library", ZRV_LIBRARY_FILE);
    EXPECT_EQ(through, direct);
    // Blocked, not one column at a time: DGEQRF asks for n times a block size above 1.
    EXPECT_GT(lwork_of(direct, "DGEQRF"), 1000);
    EXPECT_NE(direct.find("ilaenv_(1, 'DGEQRF', ' ', 1000, 1000, -1, -1) = "), std::string::npos) << direct;
}

TEST(LapackTuning, TheApplicationsOwnIlaenvTunesTheWrappedLibrary) {
    for (const auto &[side, library] :
         std::map<std::string, const char *>{{"direct", ZRV_OPENBLAS_FILE}, {"library", ZRV_LIBRARY_FILE}}) {
        const std::string out = run(ZRV_LAPACK_ANSWERS_OWN_ILAENV, side.c_str(), library);
        EXPECT_EQ(lwork_of(out, "DGEQRF"), 7 * 1000) << side << "\n" << out;
        EXPECT_NE(out.find("own ilaenv_ called: yes"), std::string::npos) << side << "\n" << out;
    }
}

// The calls that travelled through the library's entries, counted by an audit module.
std::map<std::string, long> entry_calls(const char *side) {
    const std::string counts = testing::TempDir() + "entry_calls.txt";
    std::remove(counts.c_str());
    // An audit module is loaded ahead of everything, a sanitizer runtime included: in a sanitized
    // build AddressSanitizer is told that this order is intended.
    run(ZRV_LAPACK_ANSWERS, side, ZRV_LIBRARY_FILE,
        std::string("ASAN_OPTIONS=\"$ASAN_OPTIONS:verify_asan_link_order=0\" LD_AUDIT=") + ZRV_CALL_COUNTER +
            " ZRV_CALL_COUNTS=" + counts);
    std::map<std::string, long> calls;
    std::ifstream in(counts);
    std::string name;
    long count;
    while (in >> name >> count) calls[name] = count;
    return calls;
}

TEST(WrappedLibraryCalls, SkipTheEntriesButForTheBackEndsOwnFunctions) {
    // OpenBLAS's drivers call DGEMM, ILAENV, DLAMCH ... many thousand times: none through an
    // entry. XERBLA is the back-end's own, and reaches it through its entry.
    const auto calls = entry_calls("library");
    for (const auto &[name, count] : calls) EXPECT_EQ(name, "xerbla_") << count;
    // LAPACKE (linked with -z now, its call slots read-only) calls its own _work and check
    // functions past the entries; its one call into OpenBLAS, of DGESV, keeps its entry.
    const auto lapacke = entry_calls("lapacke");
    for (const auto &[name, count] : lapacke) EXPECT_EQ(name, "dgesv_") << count;
    EXPECT_EQ(lapacke.count("dgesv_"), 1u);
}

TEST(WrappedLibraryCalls, LapackeStillSolves) {
    EXPECT_EQ(run(ZRV_LAPACK_ANSWERS, "lapacke", ZRV_LIBRARY_FILE),
              "LAPACKE_dgesv info 0 x 1.000000000000 2.000000000000 3.000000000000\n");
}

}  // namespace
