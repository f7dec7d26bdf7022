// The start-up checks of the main window and what the status panel and the
// interface drop-down make of them.
#include "app/my_timer.h"
#include "app/tray_icon.h"
#include "tests/window/frame_fixture.h"
#include "tests/support/heap_probe.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// What start-up gave back of the interface descriptions it was handed.
struct FreedDescriptions {
    std::vector<int> textFrees;  // per description: freed blocks that held exactly it
    int arrayFrees = 0;          // freed blocks that held exactly their addresses, in order
    int textsStillHeld = 0;      // blocks still held that hold one of them
};

// A freed block counts as a description only when its bytes equal that description with its
// terminating zero. A block counts as the array only when its bytes are exactly the addresses of
// the description blocks freed before it, in the order they were freed. An array freed before its
// texts, or one holding the addresses in another order, is therefore not counted.
FreedDescriptions WhatWasFreed(const std::vector<std::string>& texts)
{
    const auto textIn = [&texts](const std::string& contents) {
        for (std::size_t i = 0; i < texts.size(); ++i) {
            // The terminator is part of the comparison: for "lo" the block must be exactly 3
            // bytes, 'l', 'o' and 0, so a longer block that starts with the same text does not
            // match.
            if (contents == std::string(texts[i].c_str(), texts[i].size() + 1)) {
                return static_cast<int>(i);
            }
        }
        // Returns -1 when no description matches.
        return -1;
    };
    FreedDescriptions result;
    result.textFrees.assign(texts.size(), 0);
    std::vector<const void*> textBlocks;
    for (const heapprobe::Freed& block : heapprobe::freed()) {
        const int text = textIn(block.contents);
        if (text >= 0) {
            ++result.textFrees[static_cast<std::size_t>(text)];
            // The addresses are kept in the order they were freed, which is the order the array
            // comparison expects.
            textBlocks.push_back(block.address);
        } else if (!textBlocks.empty() && block.contents.size() == textBlocks.size() * sizeof(void*) &&
                   std::memcmp(block.contents.data(), textBlocks.data(), block.contents.size()) == 0) {
            ++result.arrayFrees;
        }
    }
    // Only blocks still held when the probe stopped are looked at, so any match here is a
    // description that start-up kept.
    for (const std::string& contents : heapprobe::heldContents()) {
        if (textIn(contents) >= 0) {
            ++result.textsStillHeld;
        }
    }
    return result;
}

// The script sets up the fake platform before the window opens. The remaining fields are what the
// window should then show: the two status words, the drop-down entries in order, and the two ready
// flags.
struct StartupCase {
    const char* name;
    std::function<void(fakeplat::State&)> script;
    const wchar_t* ipHelperWord;
    const wchar_t* privilegeWord;
    std::vector<std::wstring> entries;
    int ipHelperReady;
    int privilegeReady;
};

void ThreeInterfaces(fakeplat::State& s)
{
    // Three rows, with indices 1, 7 and 9. The second one's description comes out as an empty
    // drop-down entry in the cases that list interfaces.
    s.interfaces = {wintest::Iface(1, "lo"), wintest::Iface(7, "\xff\xfe broken"),
                    wintest::Iface(9, "Ethernet \xe4\xb8\xad\xe6\x96\x87")};
}

// The first four cases each remove one part of the library, and all four expect the same status
// word and an empty list even though three interfaces exist. NoToken sets no interfaces, so its
// list is empty too.
const StartupCase kStartupCases[] = {
    {"NoLibrary", [](fakeplat::State& s) { s.ipHelperLoadable = false; ThreeInterfaces(s); }, L"不存在", L"获取成功", {}, 0, 1},
    {"NoGetAdaptersInfo", [](fakeplat::State& s) { s.hasGetAdaptersInfo = false; ThreeInterfaces(s); }, L"不存在", L"获取成功", {}, 0, 1},
    {"NoGetIfTable", [](fakeplat::State& s) { s.hasGetIfTable = false; ThreeInterfaces(s); }, L"不存在", L"获取成功", {}, 0, 1},
    {"NoGetIfEntry", [](fakeplat::State& s) { s.hasGetIfEntry = false; ThreeInterfaces(s); }, L"不存在", L"获取成功", {}, 0, 1},
    {"EmptyTable", [](fakeplat::State&) {}, L"加载成功", L"获取成功", {}, 0, 1},
    {"UnreadableTable",
     [](fakeplat::State& s) {
         ThreeInterfaces(s);
         // Two failing answers are queued, one for each GetIfTable call. The library still reads
         // as loaded, but the list stays empty and ipHelperReady stays 0.
         for (int call = 0; call < 2; ++call) {
             s.ifTableAnswers.push_back([](MIB_IFTABLE*, PULONG, BOOL) { return ERROR_CAN_NOT_COMPLETE; });
         }
     },
     L"加载成功", L"获取成功", {}, 0, 1},
    {"ThreeInterfacesOneUnconvertible", ThreeInterfaces, L"加载成功", L"获取成功",
     {L"lo", L"", L"Ethernet 中文"}, 1, 1},
    {"PrivilegeNotAssigned",
     [](fakeplat::State& s) { ThreeInterfaces(s); s.adjustLastError = ERROR_NOT_ALL_ASSIGNED; },
     L"加载成功", L"失败", {L"lo", L"", L"Ethernet 中文"}, 1, 0},
    {"NoToken", [](fakeplat::State& s) { s.openTokenSucceeds = false; }, L"加载成功", L"失败", {}, 0, 0},
};

// Lets GoogleTest print a case by its name instead of its bytes.
void PrintTo(const StartupCase& c, std::ostream* os) { *os << c.name; }

class StartupOutcomeTest : public FrameTest, public ::testing::WithParamInterface<StartupCase> {};

TEST_P(StartupOutcomeTest, StatusPanelAndInterfaceListShowWhatStartUpFound)
{
    const StartupCase& c = GetParam();
    // The script has to run before Open, so that the state is in place when start-up queries it.
    // The descriptions are read from that state afterwards.
    c.script(fakeplat::state());
    std::vector<std::string> descriptions;
    for (const fakeplat::Interface& row : fakeplat::state().interfaces) {
        descriptions.push_back(row.descr);
    }

    // The probe runs only around Open, so only allocations made and freed during start-up are
    // counted.
    heapprobe::start();
    MyFrame1& f = Open();
    heapprobe::stop();
    const FreedDescriptions freed = WhatWasFreed(descriptions);

    EXPECT_EQ(f.ipHelperStatus->GetLabel(), wxString(c.ipHelperWord));
    EXPECT_EQ(f.privilegeStatus->GetLabel(), wxString(c.privilegeWord));
    EXPECT_EQ(f.ipHelperReady, c.ipHelperReady);
    EXPECT_EQ(f.privilegeReady, c.privilegeReady);

    // ASSERT rather than EXPECT, so that the loop below never reads past the end of the list.
    ASSERT_EQ(f.adapterChoice->GetCount(), c.entries.size());
    for (unsigned i = 0; i < c.entries.size(); ++i) {
        EXPECT_EQ(f.adapterChoice->GetString(i), wxString(c.entries[i])) << i;
    }
    EXPECT_EQ(f.adapterChoice->GetSelection(), wxNOT_FOUND);
    EXPECT_EQ(f.adapterChoice->GetValue(), "");

    // Whatever the checks found, the rest of start-up happened.
    EXPECT_EQ(f.actionChoice->GetSelection(), 0);
    ASSERT_NE(f.sampleTimer, nullptr);
    EXPECT_FALSE(f.sampleTimer->IsRunning());
    ASSERT_NE(f.trayIcon, nullptr);
    EXPECT_TRUE(f.trayIcon->IsIconInstalled());
    ASSERT_NE(f.countdownDialog, nullptr);
    EXPECT_FALSE(f.countdownDialog->IsShown());
    EXPECT_EQ(f.adapterIndex, -1);
    EXPECT_EQ(f.monitoring, 0);
    EXPECT_EQ(f.countdownActive, 0);

    // Every description handed over, and the array holding them, freed once.
    EXPECT_EQ(freed.textsStillHeld, 0);
    // Only cases that list interfaces check the per-text and array counts. The others check only
    // that no description block is still held.
    if (!c.entries.empty()) {
        // For three entries this is {1, 1, 1}: each description freed exactly once.
        EXPECT_EQ(freed.textFrees, std::vector<int>(c.entries.size(), 1));
        EXPECT_EQ(freed.arrayFrees, 1);
    }

    // The interface list is asked for only when the library loaded.
    const auto& journal = fakeplat::state().journal;
    // rfind with position 0 is a starts-with test on each journal entry.
    const bool listed = std::any_of(journal.begin(), journal.end(),
                                    [](const std::string& call) { return call.rfind("GetIfTable", 0) == 0; });
    EXPECT_EQ(listed, std::wstring(c.ipHelperWord) == L"加载成功");
}

// The name lambda names each instance after its case, for example
// Cases/StartupOutcomeTest.NoToken/0 becomes .../NoToken.
INSTANTIATE_TEST_SUITE_P(Cases, StartupOutcomeTest, ::testing::ValuesIn(kStartupCases),
                         [](const ::testing::TestParamInfo<StartupCase>& info) { return info.param.name; });

}  // namespace
