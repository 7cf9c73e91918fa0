#include "tools/course/core/animation_preview.h"

#include "tools/host/module_client.h"

namespace zq::course {

std::string animation_name(const AnimationPreview& animation) {
    const std::string key = host::title_key(animation.title.c_str());
    // Built by appending: a short literal before a temporary string sets off
    // a false -Wrestrict warning in the Windows cross compiler's GCC 12.
    std::string name(key.empty() ? "#" : "[");
    name += key.empty() ? std::to_string(animation.index) : key;
    if (!key.empty()) name += ']';
    return name;
}

int counted_flags(const AnimationPreview& animation) {
    int counted = 0;
    for (const Flag& flag : animation.flags) {
        if (flag.reason.empty()) ++counted;
    }
    return counted;
}

}  // namespace zq::course
