// The main window's controls and the sizer tree that places them.
#include "app/main_frame.h"

#include "app/window_building.h"

#include <wx/statbox.h>
#include <wx/settings.h>

namespace {

// The box widths are meant to hold a few digits (30 pixels three, 40 four).
// Where this desktop's padding leaves less room than that, the box grows just
// enough to show them.
wxTextCtrl* NewTextBox(wxWindow* parent, const wxString& value, int width, int digits)
{
    // A height of -1 leaves the height to the control's default.
    auto* box = new wxTextCtrl(parent, wxID_ANY, value, wxDefaultPosition, wxSize(width, -1), 0,
                               wxDefaultValidator, "text");
    // This is the width of the given number of '0' digits plus the box's own padding. With width
    // 30 and 3 digits, a fit of 38 widens the box to 38; a fit of 28 leaves it at 30.
    const int fit = box->GetSizeFromTextSize(box->GetTextExtent(wxString('0', digits)).x).x;
    if (fit > width) {
        // SetInitialSize also makes this the minimum size, so the sizer will not shrink the box
        // below it.
        box->SetInitialSize(wxSize(fit, -1));
    }
    return box;
}

wxComboBox* NewDropDown(wxWindow* parent, const wxString& value)
{
    // The read-only style lets the user only pick from the list; no entries are given here.
    return new wxComboBox(parent, wxID_ANY, value, wxDefaultPosition, wxDefaultSize, 0, nullptr,
                          wxCB_DROPDOWN | wxCB_READONLY, wxDefaultValidator, "comboBox");
}

wxStaticBoxSizer* NewGroup(wxWindow* parent, const wxString& caption)
{
    auto* box = new wxStaticBox(parent, wxID_ANY, caption, wxDefaultPosition, wxDefaultSize, 0, "groupBox");
    return new wxStaticBoxSizer(box, wxVERTICAL);
}

}  // namespace

void MyFrame1::BuildControls()
{
    // Default hints put no minimum or maximum on the frame's size.
    SetSizeHints(wxDefaultSize, wxDefaultSize);
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));

    auto* top = new wxBoxSizer(wxHORIZONTAL);

    // Status panel: three caption/status pairs, then the contact lines.
    // (The grids name their row counts: wxWidgets 3.2 asserts when a grid
    // sizer gets more items than rows times columns.)
    wxStaticBoxSizer* statusBox = NewGroup(this, L"状态");
    // The grid has 3 rows of 2 columns, exactly the six labels added below.
    auto* statusGrid = new wxGridSizer(3, 2, 0, 0);
    ipHelperLabel = NewLabel(this, "iphlpapi.dll");
    statusGrid->Add(ipHelperLabel, 0, wxALL, kBorder);
    ipHelperStatus = NewLabel(this, L"不存在");
    statusGrid->Add(ipHelperStatus, 0, wxALL, kBorder);
    privilegeLabel = NewLabel(this, L"关机权限");
    statusGrid->Add(privilegeLabel, 0, wxALL, kBorder);
    privilegeStatus = NewLabel(this, L"失败");
    statusGrid->Add(privilegeStatus, 0, wxALL, kBorder);
    autoShutdownLabel = NewLabel(this, L"自动关机");
    statusGrid->Add(autoShutdownLabel, 0, wxALL, kBorder);
    monitorStatus = NewLabel(this, L"未启动");
    statusGrid->Add(monitorStatus, 0, wxALL, kBorder);
    // Proportion 1 with wxEXPAND lets the grid take the box's spare height.
    statusBox->Add(statusGrid, 1, wxEXPAND, kBorder);
    authorLabel = NewLabel(this, L"制作：tidewell@example.org");
    statusBox->Add(authorLabel, 0, wxALL, kBorder);
    contactLabel = NewLabel(this, "QQ: 10000");
    statusBox->Add(contactLabel, 0, wxALL, kBorder);
    linkLabel = NewLabel(this, "Web: tidewell.example.org");
    statusBox->Add(linkLabel, 0, wxALL, kBorder);
    top->Add(statusBox, 0, wxEXPAND, kBorder);

    auto* rightColumn = new wxBoxSizer(wxVERTICAL);

    // Interface panel.
    wxStaticBoxSizer* adapterBox = NewGroup(this, L"网卡");
    adapterChoice = NewDropDown(this, wxEmptyString);
    adapterBox->Add(adapterChoice, 0, wxEXPAND | wxALL, kBorder);
    rightColumn->Add(adapterBox, 0, wxEXPAND, kBorder);

    // Live figures: one row of caption, value and unit per figure.
    wxStaticBoxSizer* figuresBox = NewGroup(this, L"监控数据");
    // The grid has 4 rows of 3 columns: caption, value and unit for each of the four figures.
    auto* figuresGrid = new wxGridSizer(4, 3, 0, 0);
    downTotalCaption = NewLabel(this, L"当前下载总量");
    figuresGrid->Add(downTotalCaption, 0, wxALL, kBorder);
    // Value labels start empty; each timer tick fills them with bytes or bytes per second.
    downTotalValue = NewLabel(this, wxEmptyString);
    figuresGrid->Add(downTotalValue, 0, wxALL, kBorder);
    downTotalUnit = NewLabel(this, L"字节");
    figuresGrid->Add(downTotalUnit, 0, wxALL, kBorder);
    upTotalCaption = NewLabel(this, L"当前上传总量");
    figuresGrid->Add(upTotalCaption, 0, wxALL, kBorder);
    upTotalValue = NewLabel(this, wxEmptyString);
    figuresGrid->Add(upTotalValue, 0, wxALL, kBorder);
    upTotalUnit = NewLabel(this, L"字节");
    figuresGrid->Add(upTotalUnit, 0, wxALL, kBorder);
    downSpeedCaption = NewLabel(this, L"实时下载速度");
    figuresGrid->Add(downSpeedCaption, 0, wxALL, kBorder);
    downSpeedValue = NewLabel(this, wxEmptyString);
    figuresGrid->Add(downSpeedValue, 0, wxALL, kBorder);
    downSpeedUnit = NewLabel(this, L"字节/秒");
    figuresGrid->Add(downSpeedUnit, 0, wxALL, kBorder);
    upSpeedCaption = NewLabel(this, L"实时上传速度");
    figuresGrid->Add(upSpeedCaption, 0, wxALL, kBorder);
    upSpeedValue = NewLabel(this, wxEmptyString);
    figuresGrid->Add(upSpeedValue, 0, wxALL, kBorder);
    upSpeedUnit = NewLabel(this, L"字节/秒");
    figuresGrid->Add(upSpeedUnit, 0, wxALL, kBorder);
    figuresBox->Add(figuresGrid, 1, wxEXPAND, kBorder);
    rightColumn->Add(figuresBox, 0, wxEXPAND, kBorder);

    // Settings of the idle rule.
    wxStaticBoxSizer* settingsBox = NewGroup(this, L"设置");
    auto* firstRow = new wxBoxSizer(wxHORIZONTAL);
    monitorCheck = new wxCheckBox(this, wxID_ANY, L"启动 满足条件时", wxDefaultPosition,
                                  wxDefaultSize, 0, wxDefaultValidator, "check");
    firstRow->Add(monitorCheck, 0, wxEXPAND, kBorder);
    // A read-only drop-down without items takes no value, so this selects nothing.
    actionChoice = NewDropDown(this, L"关机（默认关机）");
    // The order of these entries gives the selection index (0, 1, 2) that the idle rule passes on
    // as the action code, so reordering them changes which power action runs.
    actionChoice->Append(L"关机（默认关机）");
    actionChoice->Append(L"关机（强制关机）");
    actionChoice->Append(L"休眠（需要开启休眠支持）");
    firstRow->Add(actionChoice, 1, wxALL, kBorder);
    settingsBox->Add(firstRow, 1, wxEXPAND, kBorder);

    auto* secondRow = new wxBoxSizer(wxHORIZONTAL);
    thresholdCaption = NewLabel(this, L"下载速度低于");
    // wxSHAPED keeps the caption's width-to-height ratio as the row grows.
    secondRow->Add(thresholdCaption, 0, wxSHAPED | wxEXPAND | wxALIGN_CENTER, kBorder);
    thresholdText = NewTextBox(this, "50", 30, 3);
    // At most 10 characters can be typed; ParseRuleNumber still rejects values outside the 32-bit
    // range.
    thresholdText->SetMaxLength(10);
    secondRow->Add(thresholdText, 0, wxEXPAND | wxALL, kBorder);
    durationCaption = NewLabel(this, L"KB/S  累计");
    secondRow->Add(durationCaption, 0, wxSHAPED | wxEXPAND | wxALIGN_CENTER, kBorder);
    durationText = NewTextBox(this, "60", 40, 4);
    secondRow->Add(durationText, 0, wxALL, kBorder);
    counterCaption = NewLabel(this, L"S  已累计");
    secondRow->Add(counterCaption, 0, wxSHAPED | wxALIGN_CENTER, kBorder);
    // The tick rewrites this box every second while monitoring; an edited value is read back as
    // the count to continue from.
    counterText = NewTextBox(this, "0", 40, 4);
    secondRow->Add(counterText, 0, wxALL, kBorder);
    counterUnit = NewLabel(this, "S");
    secondRow->Add(counterUnit, 0, wxSHAPED | wxALIGN_CENTER, kBorder);
    settingsBox->Add(secondRow, 1, wxEXPAND, kBorder);
    rightColumn->Add(settingsBox, 0, wxEXPAND, kBorder);

    top->Add(rightColumn, 1, wxEXPAND, kBorder);

    // Passing true deletes any sizer the frame had before.
    SetSizer(top, true);
    // The window grows now to fit its controls, and once the window manager has framed it, it is
    // checked again and recentred.
    KeepEveryControlVisible(this, OnceFramed::centreOnScreen);
    Layout();
    Centre(wxBOTH);
}
