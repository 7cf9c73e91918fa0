// When DLLInitANM loads or ignores an index file, and what the module answers
// before it has loaded one. Files it refuses, and what it keeps of them, are in
// hostile_index_test.cpp.
#include "module_exports.h"

namespace zq::test {
namespace {

class Lifecycle : public ExportsTest {};

TEST_F(Lifecycle, ASecondCallAnswersOneWithoutOpeningItsPath) {
    init_module();
    EXPECT_EQ(api().init_anm("no such folder/no such file.idx"), 1);
    EXPECT_EQ(api().init_anm(nullptr), 1);
    EXPECT_EQ(api().open_frame("M\\CHAP01.AVI"), 1);
}

TEST_F(Lifecycle, AFileThatCannotBeOpenedChangesNothing) {
    EXPECT_EQ(api().init_anm((scratch_folder() / "missing.idx").string().c_str()), 0);
    EXPECT_EQ(api().init_anm(nullptr), 0);
    EXPECT_EQ(api().open_frame("M\\CHAP01.AVI"), -1);
    EXPECT_FALSE(animations_installed());
    init_module();
    EXPECT_EQ(api().open_frame("M\\CHAP01.AVI"), 1);
}

TEST_F(Lifecycle, BeforeInitialisationFramesAreNotFound) {
    EXPECT_EQ(api().open_frame("M\\CHAP01.AVI"), -1);
    EXPECT_EQ(api().open_frame(""), -1);
}

}  // namespace
}  // namespace zq::test
