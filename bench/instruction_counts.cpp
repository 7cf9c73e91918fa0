// Instruction counts of the same cases as the benchmark program, for figures
// that do not move with the machine's load. Run under callgrind with
// collection off at start (bench/run-callgrind.sh does): each case's
// operations are collected alone and dumped under the case's name, together
// with what a per-call figure divides by. Without callgrind the program runs
// every case once and checks its answers.
//
//   zq_anm_instr [--repeat N] [name-part ...]
#include <valgrind/callgrind.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/bench_cases.h"

int main(int argc, char** argv) {
    int repeat = 5;
    std::vector<std::string> wanted;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--repeat") == 0 && i + 1 < argc) {
            repeat = std::atoi(argv[++i]);
        } else {
            wanted.emplace_back(argv[i]);
        }
    }
    if (repeat < 1) repeat = 1;

    std::vector<zq::bench::Case> cases = zq::bench::make_cases();
    int failed = 0;
    for (zq::bench::Case& c : cases) {
        bool selected = wanted.empty();
        // A baseline runs with the case it is the floor for.
        for (const std::string& part : wanted) {
            selected = selected || c.name.find(part) != std::string::npos ||
                       c.baseline_for.find(part) != std::string::npos;
        }
        if (!selected) continue;

        std::string why;
        if (!c.prepare(c, why)) {
            std::printf("%-60s cannot run: %s\n", c.name.c_str(), why.c_str());
            ++failed;
            continue;
        }
        // One untimed round first: lazy symbol binding and first-touch page
        // faults belong to no call.
        if (c.untimed) c.untimed();
        c.operation();

        CALLGRIND_ZERO_STATS;
        for (int r = 0; r < repeat; ++r) {
            if (c.untimed) c.untimed();
            CALLGRIND_TOGGLE_COLLECT;
            c.operation();
            CALLGRIND_TOGGLE_COLLECT;
        }
        const std::string description =
            "zq-case name=" + c.name + " repeat=" + std::to_string(repeat) +
            " calls=" + std::to_string(c.calls) + " hits=" + std::to_string(c.hits) +
            " baseline-for=" + (c.baseline_for.empty() ? "-" : c.baseline_for);
        CALLGRIND_DUMP_STATS_AT(description.c_str());
        std::printf("%-60s ran: %s\n", c.name.c_str(), description.c_str());
    }
    return failed == 0 ? 0 : 1;
}
