// Racing first calls: threads that start together and call entries of the tables, and what the
// back-end and the resolver must show afterwards. Shared by the conformance test's race and the
// stress rounds.
#pragma once

#include <string>
#include <vector>

#include "entry_rig.h"

namespace rig {

struct PlannedCall {
    const EntryRow *row;
    const char *name;
    std::vector<uint32_t> words;
    CallResult result;  // filled by race()
};
using RacePlans = std::vector<std::vector<PlannedCall>>;  // one list per thread

// Clears the log, starts one thread per plan, all at the same moment, and makes their calls.
void race(RacePlans &plans);

// What went wrong, one line each; empty when every call reached its back-end function once
// with its own words, returned that function's result and left the x87 stack balanced.
std::vector<std::string> race_mismatches(const RacePlans &plans);

// The names among the plans whose entries resolve again when called once more (none should: a
// slot, once set, stays).
std::vector<std::string> resolved_again(const RacePlans &plans);

}  // namespace rig
