#include "app/corvane_app.h"

#include "app/main_frame.h"
#include "resources/aaaa.xpm"

CorvaneApp::~CorvaneApp() = default;

// The base class's OnInit is left out on purpose: it would parse the command
// line, and this program takes no arguments (any it gets are ignored).
bool CorvaneApp::OnInit()
{
    MyFrame1* frame = new MyFrame1(nullptr, wxID_ANY, "TidewellV1.01", wxDefaultPosition, wxSize(514, 304),
                                   wxDEFAULT_FRAME_STYLE | wxTAB_TRAVERSAL);
    frame->SetIcon(wxICON(aaaa));
    frame->Show(true);
    return true;
}
