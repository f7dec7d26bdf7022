#include "app/every_pick.h"

#include <gtk/gtk.h>

namespace {

// The combo box's list is a menu attached to it; every item activated in it
// goes through the menu's "menu-activate", whose first handler (the combo
// box's own) selects the item and, when that changes the selection, emits
// "changed", on which wxWidgets sends the selection event.
struct PickWatch {
    wxComboBox* comboBox;
    GtkWidget* menu;
    guint menuActivate;
    bool reported;  // the pick being handled has already sent its event
};

void OnChanged(GtkComboBox*, gpointer data)
{
    auto* watch = static_cast<PickWatch*>(data);
    const GSignalInvocationHint* hint = g_signal_get_invocation_hint(watch->menu);
    if (hint != nullptr && hint->signal_id == watch->menuActivate) {
        watch->reported = true;
    }
}

// Runs after the combo box's own handler, so the pick is already selected.
void OnMenuActivate(GtkWidget*, const gchar*, gpointer data)
{
    auto* watch = static_cast<PickWatch*>(data);
    if (!watch->reported) {
        watch->comboBox->SendSelectionChangedEvent(wxEVT_COMBOBOX);
    }
    watch->reported = false;
}

void DeleteWatch(gpointer data)
{
    delete static_cast<PickWatch*>(data);
}

}  // namespace

void ReportEveryPick(wxComboBox* comboBox)
{
    GtkWidget* widget = comboBox->GetHandle();
    GList* menus = gtk_menu_get_for_attach_widget(widget);
    if (menus == nullptr) {
        return;  // no list menu: nothing to watch
    }
    GtkWidget* menu = GTK_WIDGET(menus->data);
    const guint menuActivate = g_signal_lookup("menu-activate", G_OBJECT_TYPE(menu));
    if (menuActivate == 0) {
        return;
    }
    auto* watch = new PickWatch{comboBox, menu, menuActivate, false};
    // The watch lives as long as the combo box widget, which outlives its menu.
    g_object_set_data_full(G_OBJECT(widget), "tidewell-pick-watch", watch, DeleteWatch);
    g_signal_connect(widget, "changed", G_CALLBACK(OnChanged), watch);
    g_signal_connect(menu, "menu-activate", G_CALLBACK(OnMenuActivate), watch);
}
