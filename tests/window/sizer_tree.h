// A window's sizer tree as a test expects it, written as nested data, and the
// walk that compares it with the tree a window has built.
#pragma once

#include <wx/sizer.h>
#include <wx/string.h>

#include <string>
#include <vector>

namespace sizertree {

// How an item is added to the sizer that holds it.
struct Added {
    int proportion = 0;
    int flags = 0;
    int border = 0;
};

struct Node {
    enum class Kind { control, box, staticBox, grid };

    Kind kind = Kind::control;
    std::string name;             // for the path in failure messages
    Added added;                  // not checked on the top sizer
    wxWindow* control = nullptr;  // controls
    int orient = 0;               // box and static-box sizers
    wxString caption;             // static-box sizers: the static box's label
    int rows = 0, cols = 0, vgap = 0, hgap = 0;  // grid sizers, as declared
    std::vector<Node> items;      // sizers, in order
};

Node Control(const std::string& name, wxWindow* control, Added added);
Node Box(const std::string& name, int orient, Added added, std::vector<Node> items);
Node StaticBox(const std::string& name, const wxString& caption, int orient, Added added, std::vector<Node> items);
Node Grid(const std::string& name, int rows, int cols, int vgap, int hgap, Added added, std::vector<Node> items);

// Adds one test failure for each difference between `actual` and `expected`:
// a sizer's exact class, orientation, grid dimensions or caption; the number
// of items; an item's control or sizer, proportion, flags, border and user
// data. Each failure names its node as a path, for example
// "top/right column/settings box/first row/item 1 actionChoice: proportion is 0, expected 1".
void ExpectTree(wxSizer* actual, const Node& expected);

}  // namespace sizertree
