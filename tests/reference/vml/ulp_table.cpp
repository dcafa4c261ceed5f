// The table of the largest errors the accuracy tests measured, printed in markdown at the end
// of the run when ZRV_VML_ULP_TABLE is set (for the README).
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "vml_test_support.h"

namespace {
std::map<std::string, std::array<double, 4>> &largest_errors() {
    static std::map<std::string, std::array<double, 4>> table;
    return table;
}

class UlpTablePrinter : public testing::Environment {
public:
    void TearDown() override {
        if (!std::getenv("ZRV_VML_ULP_TABLE")) return;
        std::printf("| function | s | d | c | z |\n| --- | --- | --- | --- | --- |\n");
        for (const auto &row : largest_errors()) {
            std::printf("| %s |", row.first.c_str());
            for (double e : row.second) e < 0 ? std::printf("  |") : std::printf(" %.2f |", e);
            std::printf("\n");
        }
    }
};
const testing::Environment *const kPrinter = testing::AddGlobalTestEnvironment(new UlpTablePrinter);
}  // namespace

namespace vml_test {
void record_error(const std::string &function, int precision, double ulps) {
    auto &row = largest_errors().emplace(function, std::array<double, 4>{-1, -1, -1, -1}).first->second;
    row[precision] = std::max(row[precision], ulps);
}
}  // namespace vml_test
