/*
 * Builds an expected sizer tree from Node values and checks a window's real sizer tree against it.
 * ExpectTree starts at the root. ExpectSizer checks the exact class and the properties of that
 * kind, then pairs the children with the expected items. ExpectItem checks each item's proportion,
 * flags and border, then either compares the control pointer or descends. Every difference is a
 * non-fatal failure whose path joins node names with slashes.
 */
#include "tests/window/sizer_tree.h"

#include <gtest/gtest.h>
#include <wx/statbox.h>
#include <wx/window.h>

#include <cstdio>
#include <typeinfo>
#include <utility>

namespace sizertree {

namespace {

// Fills the fields all kinds share. A control node uses it with no items.
Node Sizer(Node::Kind kind, const std::string& name, Added added, std::vector<Node> items)
{
    Node node;
    node.kind = kind;
    node.name = name;
    node.added = added;
    node.items = std::move(items);
    return node;
}

// The value is cast to unsigned, so negative values print in two's complement. 16 bytes fit "0x",
// eight hex digits and the null.
std::string Hex(int value)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%X", static_cast<unsigned>(value));
    return text;
}

std::string Orientation(int orient)
{
    // Any other value is shown in hex.
    return orient == wxHORIZONTAL ? "wxHORIZONTAL" : orient == wxVERTICAL ? "wxVERTICAL" : Hex(orient);
}

std::string ClassName(wxObject* object)
{
    return wxString(object->GetClassInfo()->GetClassName()).utf8_string();
}

// What an item holds, in words.
std::string Held(wxSizerItem* item)
{
    if (wxWindow* window = item->GetWindow()) {
        return ClassName(window) + " \"" + window->GetLabel().utf8_string() + "\"";
    }
    if (wxSizer* sizer = item->GetSizer()) {
        return ClassName(sizer);
    }
    return "a spacer";
}

// T needs == and <<. Only a mismatch adds a failure.
template <typename T>
void Same(const std::string& path, const char* what, const T& actual, const T& expected)
{
    if (!(actual == expected)) {
        ADD_FAILURE() << path << ": " << what << " is " << actual << ", expected " << expected;
    }
}

struct Class {
    const std::type_info& type;
    const char* name;
};

Class ClassOf(Node::Kind kind)
{
    switch (kind) {
    case Node::Kind::box:
        return {typeid(wxBoxSizer), "wxBoxSizer"};
    case Node::Kind::staticBox:
        return {typeid(wxStaticBoxSizer), "wxStaticBoxSizer"};
    case Node::Kind::grid:
        return {typeid(wxGridSizer), "wxGridSizer"};
    case Node::Kind::control:
        break;
    }
    // Reached only for a control node passed straight to ExpectTree; ExpectItem never descends
    // into controls.
    return {typeid(wxWindow), "control"};
}

void ExpectSizer(wxSizer* actual, const Node& expected, const std::string& path);

void ExpectItem(wxSizerItem* item, const Node& expected, const std::string& path)
{
    Same(path, "proportion", item->GetProportion(), expected.added.proportion);
    // Flags are compared as hex text, so a failure shows readable bit patterns.
    Same(path, "flags", Hex(item->GetFlag()), Hex(expected.added.flags));
    Same(path, "border", item->GetBorder(), expected.added.border);
    if (item->GetUserData() != nullptr) {
        ADD_FAILURE() << path << ": has user data";
    }
    if (expected.kind == Node::Kind::control) {
        // Compares window pointers. The name appears only in the message.
        if (item->GetWindow() != expected.control) {
            ADD_FAILURE() << path << ": holds " << Held(item) << ", not " << expected.name;
        }
    } else if (item->GetSizer() == nullptr) {
        ADD_FAILURE() << path << ": holds " << Held(item) << ", not a sizer";
    } else {
        ExpectSizer(item->GetSizer(), expected, path);
    }
}

void ExpectSizer(wxSizer* actual, const Node& expected, const std::string& path)
{
    // The exact class: a static-box sizer is also a box sizer, a flexible grid also a grid.
    const Class want = ClassOf(expected.kind);
    // typeid on a dereferenced polymorphic pointer yields the dynamic class, so a subclass fails
    // here.
    if (typeid(*actual) != want.type) {
        ADD_FAILURE() << path << ": is a " << ClassName(actual) << ", expected a " << want.name;
    }
    if (expected.kind == Node::Kind::box || expected.kind == Node::Kind::staticBox) {
        // The casts keep the property checks safe after a class mismatch.
        if (auto* box = dynamic_cast<wxBoxSizer*>(actual)) {
            Same(path, "orientation", Orientation(box->GetOrientation()), Orientation(expected.orient));
        }
    }
    if (expected.kind == Node::Kind::staticBox) {
        if (auto* group = dynamic_cast<wxStaticBoxSizer*>(actual)) {
            Same(path, "caption", group->GetStaticBox()->GetLabel().utf8_string(), expected.caption.utf8_string());
        }
    }
    if (expected.kind == Node::Kind::grid) {
        if (auto* grid = dynamic_cast<wxGridSizer*>(actual)) {
            Same(path, "declared rows", grid->GetRows(), expected.rows);
            Same(path, "declared columns", grid->GetCols(), expected.cols);
            Same(path, "vertical gap", grid->GetVGap(), expected.vgap);
            Same(path, "horizontal gap", grid->GetHGap(), expected.hgap);
        }
    }

    const wxSizerItemList& items = actual->GetChildren();
    // On a count mismatch the items are not compared one by one, since the pairing would be
    // shifted. The message lists what the sizer does hold.
    if (items.size() != expected.items.size()) {
        std::string held;
        for (wxSizerItem* item : items) {
            held += "\n  " + Held(item);
        }
        ADD_FAILURE() << path << ": holds " << items.size() << " items, expected " << expected.items.size() << ":"
                      << held;
        return;
    }
    std::size_t i = 0;
    for (wxSizerItem* item : items) {
        const Node& node = expected.items[i];
        // Controls are named by index and name, sizers by name alone. For example:
        // "root/status/item 1 ipHelperStatus".
        const std::string name =
            node.kind == Node::Kind::control ? "item " + std::to_string(i) + " " + node.name : node.name;
        ExpectItem(item, node, path + "/" + name);
        ++i;
    }
}

}  // namespace

Node Control(const std::string& name, wxWindow* control, Added added)
{
    Node node = Sizer(Node::Kind::control, name, added, {});
    node.control = control;
    return node;
}

Node Box(const std::string& name, int orient, Added added, std::vector<Node> items)
{
    Node node = Sizer(Node::Kind::box, name, added, std::move(items));
    node.orient = orient;
    return node;
}

Node StaticBox(const std::string& name, const wxString& caption, int orient, Added added, std::vector<Node> items)
{
    Node node = Sizer(Node::Kind::staticBox, name, added, std::move(items));
    node.orient = orient;
    node.caption = caption;
    return node;
}

Node Grid(const std::string& name, int rows, int cols, int vgap, int hgap, Added added, std::vector<Node> items)
{
    Node node = Sizer(Node::Kind::grid, name, added, std::move(items));
    node.rows = rows;
    node.cols = cols;
    node.vgap = vgap;
    node.hgap = hgap;
    return node;
}

void ExpectTree(wxSizer* actual, const Node& expected)
{
    // A window without a sizer gives one failure, and nothing else is checked.
    if (actual == nullptr) {
        ADD_FAILURE() << expected.name << ": the window has no sizer";
        return;
    }
    ExpectSizer(actual, expected, expected.name);
}

}  // namespace sizertree
