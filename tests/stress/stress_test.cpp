// The concurrency stress, repeated in many fresh processes (each a stress_round with its own
// seed): first calls and the first back-end load race anew in every process.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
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

// ZRV_STRESS_ROUNDS lowers the number of rounds for runs under memcheck, which checks each
// round's memory use at many times the cost and needs no fifty of them to see it.
unsigned rounds() {
    const char *text = std::getenv("ZRV_STRESS_ROUNDS");
    const unsigned long wanted = text ? std::strtoul(text, nullptr, 10) : 50;
    return wanted >= 1 && wanted <= 50 ? static_cast<unsigned>(wanted) : 50;
}

TEST(Stress, SixteenThreadsInFiftyFreshProcesses) {
    for (unsigned seed = 1, last = rounds(); seed <= last; ++seed) EXPECT_EQ(run_round(seed), 0) << "seed " << seed;
}
}  // namespace
