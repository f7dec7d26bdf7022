// The sizer trees of the main window and of the countdown dialog, node by
// node: which sizer holds what, in which order, with which proportion, flags
// and border.
#include "tests/window/frame_fixture.h"
#include "tests/window/sizer_tree.h"

namespace {

using SizerTreeTest = FrameTest;
using namespace sizertree;

// The flag values as the sizers take them.
static_assert(wxLEFT == 0x10 && wxRIGHT == 0x20 && wxTOP == 0x40 && wxBOTTOM == 0x80 && wxALL == 0xF0, "sides");
static_assert(wxEXPAND == 0x2000 && wxSHAPED == 0x4000, "stretching");
static_assert(wxALIGN_CENTER_HORIZONTAL == 0x0100 && wxALIGN_CENTER_VERTICAL == 0x0800 && wxALIGN_CENTER == 0x0900,
              "centring");
static_assert(wxHORIZONTAL == 0x04 && wxVERTICAL == 0x08, "orientations");

TEST_F(SizerTreeTest, MainWindowPlacesItsControlsThroughTheStatusBoxAndTheRightColumn)
{
    MyFrame1& f = Open();
    // Every item, control or sizer, goes in with a border of 5.
    const Added cell{0, wxALL, 5};  // each item of the two grids
    const Added group{0, wxEXPAND, 5};  // each static box in its column
    const Added row{1, wxEXPAND, 5};    // each row of the settings box
    const Node expected =
        Box("top", wxHORIZONTAL, Added{}, {
            StaticBox("status box", L"状态", wxVERTICAL, group, {
                // Both grids are described with 2 rows. wxWidgets 3.2 asserts as soon as
                // a grid holds more items than rows times columns, so the program declares
                // the rows that its items fill: 3 here and 4 in the figures grid. What
                // matters is the layout that results, the same either way.
                Grid("status grid", 3, 2, 0, 0, {1, wxEXPAND, 5}, {
                    Control("ipHelperLabel", f.ipHelperLabel, cell),
                    Control("ipHelperStatus", f.ipHelperStatus, cell),
                    Control("privilegeLabel", f.privilegeLabel, cell),
                    Control("privilegeStatus", f.privilegeStatus, cell),
                    Control("autoShutdownLabel", f.autoShutdownLabel, cell),
                    Control("monitorStatus", f.monitorStatus, cell),
                }),
                Control("authorLabel", f.authorLabel, {0, wxALL, 5}),
                Control("contactLabel", f.contactLabel, {0, wxALL, 5}),
                Control("linkLabel", f.linkLabel, {0, wxALL, 5}),
            }),
            Box("right column", wxVERTICAL, {1, wxEXPAND, 5}, {
                StaticBox("interface box", L"网卡", wxVERTICAL, group, {
                    Control("adapterChoice", f.adapterChoice, {0, wxEXPAND | wxALL, 5}),
                }),
                StaticBox("figures box", L"监控数据", wxVERTICAL, group, {
                    Grid("figures grid", 4, 3, 0, 0, {1, wxEXPAND, 5}, {  // declared 2 rows: see above
                        Control("downTotalCaption", f.downTotalCaption, cell),
                        Control("downTotalValue", f.downTotalValue, cell),
                        Control("downTotalUnit", f.downTotalUnit, cell),
                        Control("upTotalCaption", f.upTotalCaption, cell),
                        Control("upTotalValue", f.upTotalValue, cell),
                        Control("upTotalUnit", f.upTotalUnit, cell),
                        Control("downSpeedCaption", f.downSpeedCaption, cell),
                        Control("downSpeedValue", f.downSpeedValue, cell),
                        Control("downSpeedUnit", f.downSpeedUnit, cell),
                        Control("upSpeedCaption", f.upSpeedCaption, cell),
                        Control("upSpeedValue", f.upSpeedValue, cell),
                        Control("upSpeedUnit", f.upSpeedUnit, cell),
                    }),
                }),
                StaticBox("settings box", L"设置", wxVERTICAL, group, {
                    Box("first row", wxHORIZONTAL, row, {
                        Control("monitorCheck", f.monitorCheck, {0, wxEXPAND, 5}),
                        Control("actionChoice", f.actionChoice, {1, wxALL, 5}),
                    }),
                    Box("second row", wxHORIZONTAL, row, {
                        Control("thresholdCaption", f.thresholdCaption, {0, wxSHAPED | wxEXPAND | wxALIGN_CENTER, 5}),
                        Control("thresholdText", f.thresholdText, {0, wxEXPAND | wxALL, 5}),
                        Control("durationCaption", f.durationCaption, {0, wxSHAPED | wxEXPAND | wxALIGN_CENTER, 5}),
                        Control("durationText", f.durationText, {0, wxALL, 5}),
                        Control("counterCaption", f.counterCaption, {0, wxSHAPED | wxALIGN_CENTER, 5}),
                        Control("counterText", f.counterText, {0, wxALL, 5}),
                        Control("counterUnit", f.counterUnit, {0, wxSHAPED | wxALIGN_CENTER, 5}),
                    }),
                }),
            }),
        });
    ExpectTree(f.GetSizer(), expected);
}

TEST_F(SizerTreeTest, CountdownDialogStacksItsTextRowOverItsCentredButtonRow)
{
    Open();
    MyDialog1& d = Dialog();
    const Node expected =
        Box("outer column", wxVERTICAL, Added{}, {
            Box("text row", wxHORIZONTAL, {1, wxEXPAND, 5}, {
                Control("leadLabel", d.leadLabel, {0, wxALL, 5}),
                Control("secondsLabel", d.secondsLabel, {0, wxALL, 5}),
                Control("trailLabel", d.trailLabel, {0, wxALL, 5}),
                Control("actionLabel", d.actionLabel, {0, wxALL, 5}),
            }),
            Box("button row", wxHORIZONTAL, {0, wxALIGN_CENTER_HORIZONTAL, 5}, {
                Control("executeButton", d.executeButton, {0, wxALL, 5}),
                Control("cancelButton", d.cancelButton, {0, wxALL, 5}),
            }),
        });
    ExpectTree(d.GetSizer(), expected);
}

}  // namespace
