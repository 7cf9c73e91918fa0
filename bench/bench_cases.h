// The cases that both measuring programs run: the Google Benchmark program
// (wall-clock time) and the instruction counter run under callgrind. Keeping
// one list means the two sets of figures always describe the same work.
#ifndef ZQ_ANM_BENCH_BENCH_CASES_H
#define ZQ_ANM_BENCH_BENCH_CASES_H

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace zq::bench {

struct Case {
    // "Export/what/size" for the module, "baseline/..." for the comparisons.
    std::string name;
    // The case this one is the floor for; empty for module cases.
    std::string baseline_for;
    // Export calls (or baseline lookups) in one operation; per-call figures
    // divide by this.
    std::int64_t calls = 1;
    // Deliveries (search hits, animation steps, pages) in one operation; 0
    // when a per-hit figure means nothing for the case.
    std::int64_t hits = 0;
    // Puts the module into the state the operation needs and checks that the
    // operation gives the answers it is supposed to measure; may fill in calls
    // and hits where only the module's answers tell them. False, with a
    // reason, when it cannot (an export that does not work yet).
    std::function<bool(Case& self, std::string& why)> prepare;
    // Run before every operation and left out of the measurement; may be empty.
    std::function<void()> untimed;
    std::function<void()> operation;
};

// Builds every case with its data (index files in a scratch folder that lives
// as long as the cases do).
std::vector<Case> make_cases();

}  // namespace zq::bench

#endif
