// The main window: status panel, interface choice, live figures and the
// settings of the idle rule.
#pragma once

#include <wx/wx.h>

#include <cstdint>

class myTimer;
class myTaskBarIcon;
class MyDialog1;

class MyFrame1 : public wxFrame {
public:
    MyFrame1(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
             const wxSize& size, long style);
    ~MyFrame1() override;

    // Controls, in creation order.
    wxStaticText* ipHelperLabel;
    wxStaticText* ipHelperStatus;
    wxStaticText* privilegeLabel;
    wxStaticText* privilegeStatus;
    wxStaticText* autoShutdownLabel;
    wxStaticText* monitorStatus;
    wxStaticText* authorLabel;
    wxStaticText* contactLabel;
    wxStaticText* linkLabel;
    wxComboBox* adapterChoice;
    wxStaticText* downTotalCaption;
    wxStaticText* downTotalValue;
    wxStaticText* downTotalUnit;
    wxStaticText* upTotalCaption;
    wxStaticText* upTotalValue;
    wxStaticText* upTotalUnit;
    wxStaticText* downSpeedCaption;
    wxStaticText* downSpeedValue;
    wxStaticText* downSpeedUnit;
    wxStaticText* upSpeedCaption;
    wxStaticText* upSpeedValue;
    wxStaticText* upSpeedUnit;
    wxCheckBox* monitorCheck;
    wxComboBox* actionChoice;
    wxStaticText* thresholdCaption;
    wxTextCtrl* thresholdText;
    wxStaticText* durationCaption;
    wxTextCtrl* durationText;
    wxStaticText* counterCaption;
    wxTextCtrl* counterText;
    wxStaticText* counterUnit;

    // State.
    myTimer* sampleTimer = nullptr;
    myTaskBarIcon* trayIcon = nullptr;
    std::int32_t adapterIndex = -1;
    std::uint32_t lastInOctets = 0;
    std::uint32_t lastOutOctets = 0;
    std::int32_t ipHelperReady = 0;
    std::int32_t privilegeReady = 0;
    std::int32_t monitoring = 0;
    std::int32_t countdownActive = 0;
    MyDialog1* countdownDialog = nullptr;

    // Fills adapterChoice with the interface descriptions; the number listed.
    std::int32_t FillAdapterList();

    void OnIconize(wxIconizeEvent& event);
    void OnLinkLabelDown(wxMouseEvent& event);
    void OnClose(wxCloseEvent& event);
    virtual void OnActionSelected(wxCommandEvent& event);

    // Sampling and the idle rule (idle_rule.cpp).
    void StopMonitoring();
    void OnAdapterSelected(wxCommandEvent& event);
    void OnMonitorToggled(wxCommandEvent& event);
    void OnTimerTick();

private:
    // Creates the controls and the sizer tree (main_frame_layout.cpp).
    void BuildControls();
};
