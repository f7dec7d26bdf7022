// One application object for the whole binary: registered like the program's
// own, initialised once, with wxWidgets assertions turned into test failures.
#include "app/corvane_app.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

wxIMPLEMENT_APP_NO_MAIN(CorvaneApp);

namespace {

void FailOnAssert(const wxString& file, int line, const wxString& func, const wxString& cond, const wxString& msg)
{
    ADD_FAILURE_AT(file.ToStdString().c_str(), line)
        << "wxWidgets assertion in " << func << ": " << cond << " " << msg;
}

}  // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    // Listing the tests needs no display.
    if (testing::GTEST_FLAG(list_tests)) {
        return RUN_ALL_TESTS();
    }

    // A UTF-8 locale, whatever the caller's: the local-encoding conversion of
    // interface descriptions then rejects malformed UTF-8.
    setenv("LC_ALL", "C.UTF-8", 1);
    setenv("NO_AT_BRIDGE", "1", 1);

    if (!wxEntryStart(argc, argv)) {
        std::fprintf(stderr, "wxWidgets could not start (is there a display?)\n");
        return 1;
    }
    wxSetAssertHandler(FailOnAssert);
    const int result = RUN_ALL_TESTS();
    wxEntryCleanup();
    return result;
}
