// The concurrency stress, repeated in many fresh processes (each a stress_round with its own
// seed): first calls and the first back-end load race anew in every process.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <vector>

extern char **environ;

namespace {
int run_round(unsigned seed) {
    const std::string program = ZRV_STRESS_ROUND, seed_text = std::to_string(seed);
    std::vector<char *> argv = {const_cast<char *>(program.c_str()), const_cast<char *>(seed_text.c_str()), nullptr};
    pid_t pid;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

TEST(Stress, SixteenThreadsInFiftyFreshProcesses) {
    for (unsigned seed = 1; seed <= 50; ++seed) EXPECT_EQ(run_round(seed), 0) << "seed " << seed;
}
}  // namespace
