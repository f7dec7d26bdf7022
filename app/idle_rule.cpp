// Sampling the chosen interface once a second and the idle rule.
#include "app/main_frame.h"

#include "app/countdown_dialog.h"
#include "app/my_timer.h"
#include "app/rule_number.h"
#include "host/interface_counters.h"

namespace {

wxString Decimal(std::uint32_t value)
{
    return wxString::Format("%u", static_cast<unsigned>(value));
}

}  // namespace

// Monitoring stops and the idle count returns to 0, but the sample timer keeps running, so the
// figures go on updating.
void MyFrame1::StopMonitoring()
{
    monitorStatus->SetLabel(L"未启动");
    monitoring = 0;
    monitorCheck->SetValue(false);
    counterText->SetValue("0");
    countdownActive = 0;
}

// Any pick, the current one included, stops monitoring, so the box must be ticked again for the
// new interface.
void MyFrame1::OnAdapterSelected(wxCommandEvent& event)
{
    StopMonitoring();
    adapterIndex = adapterChoice->GetSelection();
    if (adapterIndex >= 0 && ipHelperReady != 0) {
        // Zeroed previous readings make the first tick after a pick show speeds of 0.
        lastInOctets = 0;
        lastOutOctets = 0;
        sampleTimer->Start(1000, false);
    }
    event.Skip();
}

void MyFrame1::OnMonitorToggled(wxCommandEvent&)
{
    if (monitorCheck->GetValue()) {
        monitorStatus->SetLabel(L"启动");
        monitoring = 1;
    } else {
        monitorStatus->SetLabel(L"未启动");
        monitoring = 0;
    }
}

void MyFrame1::OnTimerTick()
{
    // No row is chosen (a selection event reported none): nothing to read.
    if (adapterIndex < 0) {
        return;
    }

    std::uint32_t inOctets = 0;
    std::uint32_t outOctets = 0;
    ReadInterfaceCounters(adapterIndex, &inOctets, &outOctets);

    downTotalValue->SetLabel(Decimal(inOctets));
    upTotalValue->SetLabel(Decimal(outOctets));

    // A previous reading of 0 means there is none: the tick shows 0.
    std::uint32_t received = 0;
    // Ticks are one second apart, so the difference is bytes per second: readings of 5000 then
    // 8000 show 3000.
    if (lastInOctets != 0) {
        received = inOctets - lastInOctets;
        downSpeedValue->SetLabel(Decimal(received));
    } else {
        downSpeedValue->SetLabel("0");
    }
    if (lastOutOctets != 0) {
        upSpeedValue->SetLabel(Decimal(outOctets - lastOutOctets));
    } else {
        upSpeedValue->SetLabel("0");
    }
    lastInOctets = inOctets;
    lastOutOctets = outOctets;

    if (monitoring != 0) {
        std::uint32_t threshold = 0;
        if (ParseRuleNumber(thresholdText->GetValue(), &threshold)) {
            // The box holds KB/s, so the default "50" compares against 50000 bytes per second;
            // text that does not parse falls back to that same value.
            threshold *= 1000u;
        } else {
            threshold = 50000;
        }
        std::uint32_t duration = 0;
        if (!ParseRuleNumber(durationText->GetValue(), &duration)) {
            duration = 60;
        }
        std::uint32_t count = 0;
        if (!ParseRuleNumber(counterText->GetValue(), &count)) {
            count = 0;
        }

        // A slow second raises the count; a fast one lowers it, never below 0.
        if (received < threshold) {
            count += 1;
        } else if (count != 0) {
            count -= 1;
        }
        // ChangeValue, not SetLabel: on GTK a text box's label is not its text.
        counterText->ChangeValue(Decimal(count));

        // With a duration of 60, the countdown starts on the tick where the count reaches 61.
        if (count > duration) {
            // StopMonitoring clears countdownActive, so it must run before the flag is set to 1.
            StopMonitoring();
            countdownDialog->Show(true);
            countdownActive = 1;
            const wxString text = actionChoice->GetValue();
            const std::int32_t action = actionChoice->GetSelection();
            countdownDialog->StartCountdown(action, text);
        }
    }

    // This also runs on the tick that armed the countdown, so "10" becomes "9" at once.
    if (countdownActive != 0) {
        countdownDialog->CountdownTick();
    }
}
