// Start-up: the application's OnInit brings up the decorated main window.
#include "app/main_frame.h"
#include "tests/window/frame_fixture.h"

#include <algorithm>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct ArgsCase {
    const char* name;
    std::vector<std::string> args;
};

void PrintTo(const ArgsCase& c, std::ostream* os) { *os << c.name; }

// This fixture does not use FrameTest. It resets the fake platform itself and cleans up whatever
// OnInit created.
class StartupTest : public ::testing::TestWithParam<ArgsCase> {
protected:
    void SetUp() override { fakeplat::reset(); }
    void TearDown() override
    {
        // The weak reference is null once the frame is destroyed, so a window that is already gone
        // is not closed again.
        if (frame) {
            frame->Close(true);
        }
        // Pending deletes are flushed first, so windows that were closed are really gone before
        // the check. Without this, leftover windows would fail this test or reach the next one.
        wintest::FlushPendingDeletes();
        EXPECT_TRUE(wxTopLevelWindows.empty());
    }
    wxWeakRef<MyFrame1> frame;
};

TEST_P(StartupTest, OnInitShowsTheDecoratedMainWindowWhateverTheArguments)
{
    // Whatever the program was started with; the library's own options included.
    std::vector<std::string> args = GetParam().args;
    // The program name goes in as argv[0], ahead of the case's own arguments.
    args.insert(args.begin(), "tidewell");
    std::vector<char*> argv;
    for (std::string& arg : args) {
        // The pointers stay valid because args outlives the call to Init below.
        argv.push_back(arg.data());
    }
    // The list ends in a null pointer, as in the argv that main receives.
    argv.push_back(nullptr);
    wxTheApp->argc = static_cast<int>(args.size());
    wxTheApp->argv.Init(wxTheApp->argc, argv.data());

    ASSERT_TRUE(wxTopLevelWindows.empty());
    // OnInit runs with the arguments set above and must succeed for every case.
    ASSERT_TRUE(wxTheApp->CallOnInit());

    ASSERT_EQ(wxTopLevelWindows.size(), 2u) << "the main window and its hidden countdown dialog";
    frame = dynamic_cast<MyFrame1*>(wxTheApp->GetTopWindow());
    ASSERT_TRUE(frame) << "the main window is the application's top window";
    EXPECT_EQ(frame->GetTitle(), "TidewellV1.01");
    // 514 by 304, or just large enough for every control where this
    // desktop's fonts need more.
    const wxSize needed = frame->ClientToWindowSize(frame->GetSizer()->GetMinSize());
    EXPECT_EQ(frame->GetSize(), wxSize(std::max(514, needed.x), std::max(304, needed.y)));
    EXPECT_TRUE(frame->IsShown());
    // The one 16x16 icon (GetIcon() would ask for the system's 32 pixels).
    ASSERT_EQ(frame->GetIcons().GetIconCount(), 1u);
    const wxIcon icon = frame->GetIcons().GetIconByIndex(0);
    ASSERT_TRUE(icon.IsOk());
    EXPECT_EQ(icon.GetSize(), wxSize(16, 16));
    EXPECT_FALSE(frame->countdownDialog->IsShown());
    EXPECT_EQ(frame->GetWindowStyleFlag(), wxDEFAULT_FRAME_STYLE | wxTAB_TRAVERSAL);
}

INSTANTIATE_TEST_SUITE_P(Arguments, StartupTest,
                         ::testing::Values(ArgsCase{"None", {}}, ArgsCase{"Help", {"--help"}},
                                           ArgsCase{"Unknown", {"-v", "--bogus", "file.txt"}},
                                           ArgsCase{"LibraryOptions", {"--verbose", "--", "-x"}}),
                         [](const ::testing::TestParamInfo<ArgsCase>& info) { return info.param.name; });

}  // namespace
