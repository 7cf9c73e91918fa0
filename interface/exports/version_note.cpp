// The module's version as an ELF note ("zq_anm", type 1, the version text),
// so that a program that loaded the module can tell which version it got from
// the loaded image itself; the Windows build carries a version resource
// instead. Constant data in a note section: nothing runs, nothing is exported.
#include <cstdint>

#include "zq_anm/course_module.h"

namespace {

constexpr char version_text[] = ZQ_ANM_VERSION;
constexpr std::uint32_t padded(std::uint32_t size) {
    return (size + 3u) / 4u * 4u;
}

struct VersionNote {
    std::uint32_t name_size;
    std::uint32_t text_size;
    std::uint32_t type;
    char name[padded(sizeof "zq_anm")];
    char text[padded(sizeof version_text)];
};

constexpr VersionNote make_note() {
    VersionNote note{sizeof "zq_anm", sizeof version_text, 1, {}, {}};
    for (std::uint32_t i = 0; i < sizeof "zq_anm"; ++i) note.name[i] = "zq_anm"[i];
    for (std::uint32_t i = 0; i < sizeof version_text; ++i) note.text[i] = version_text[i];
    return note;
}

[[gnu::used, gnu::section(".note.zq_anm.version")]] alignas(4) constexpr VersionNote version_note =
    make_note();

}  // namespace
