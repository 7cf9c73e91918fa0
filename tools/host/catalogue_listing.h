// Every answer of the catalogue queries, asked through the six exports and
// written down as one text: the golden listing the tests compare with, and
// the listing a release's tool compares a module file with.
#ifndef ZQ_ANM_TOOLS_HOST_CATALOGUE_LISTING_H
#define ZQ_ANM_TOOLS_HOST_CATALOGUE_LISTING_H

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "tools/host/module_file.h"

namespace zq::host {

// The listing of an initialised module. The help keys are asked for in the
// order given; every other question is worked out from the answers.
std::string catalogue_listing(const ModuleExports& api, const std::vector<std::string>& help_keys);

// The same, handed to `sink` a few whole lines at a time, each part as soon
// as the questions behind it are answered. Runs cut off at the bounds of
// answer_bounds.h show as a "cut ..." line.
using ListingSink = std::function<void(std::string_view)>;
void catalogue_listing(const ModuleExports& api, const std::vector<std::string>& help_keys,
                       const ListingSink& sink);

// The help keys that a listing asked for, in its order.
std::vector<std::string> help_keys_of_listing(std::string_view listing);

// One image step of an animation as a listing records it.
struct ListedStep {
    std::string file;  // Windows-1252 bytes, unescaped
    int x = 0;
    int y = 0;
    int delay = 0;
};

// Per animation position, the image steps of its first pass as the listing
// recorded them (the background and the later passes left out).
std::map<int, std::vector<ListedStep>> listed_first_passes(std::string_view listing);

// Empty when the two listings agree; else the first line that differs, with
// the lines around it, a few further differences, and how many lines differ,
// each place named as `name`:LINE.
std::string compare_listings(const std::string& name, std::string_view listing,
                             std::string_view answers);

}  // namespace zq::host

#endif
