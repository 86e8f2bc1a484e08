// A window of a toolkit that marks no element as showing (GTK 4), for the accessibility tests: a label,
// a button with a tooltip, a stack whose second page is hidden, a label set invisible, an unnamed menu
// button and icon button, a button labelled "GtkButton", an icon button labelled "YouTube", a switch
// labelled "DarkMode", a label in a frame titled "StartSeite", two tabs, an empty label, a frame of the app's
// own type, a check box with a mnemonic, frames of types a language binding names, a pane scrolling many
// labels, a pane holding a menu button with its popover open and a message dialog. Prints "ready" once all
// are shown and runs until it is ended.

#include <gtk/gtk.h>

#include <array>
#include <cstdio>
#include <ranges>

namespace {

// A widget type of the app's own, named as C, JavaScript or Python names it.
GType frameType(const char* name) {
    return g_type_register_static_simple(GTK_TYPE_FRAME, name, sizeof(GtkFrameClass), nullptr,
                                         sizeof(GtkFrame), nullptr, static_cast<GTypeFlags>(0));
}

// A pane `height` high over `child`.
GtkWidget* pane(GtkWidget* child, int height) {
    GtkWidget* out = gtk_scrolled_window_new();
    gtk_scrolled_window_set_child(GTK_SCROLLED_WINDOW(out), child);
    gtk_scrolled_window_set_min_content_height(GTK_SCROLLED_WINDOW(out), height);
    gtk_scrolled_window_set_max_content_height(GTK_SCROLLED_WINDOW(out), height);
    return out;
}

// A pane of a few lines' height over many labels.
GtkWidget* scrolledLabels() {
    GtkWidget* labels = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    for (std::array<char, 32> text{}; int i : std::views::iota(0, 13)) {
        std::snprintf(text.data(), text.size(), "Scrolled label %d", i);
        gtk_box_append(GTK_BOX(labels), gtk_label_new(text.data()));
    }
    return pane(labels, 60);
}

// A pane lower than the menu button it holds, whose popover of one label opens once the button shows; ready
// is announced then.
GtkWidget* paneWithPopover() {
    GtkWidget* popover = gtk_popover_new();
    gtk_popover_set_child(GTK_POPOVER(popover), gtk_label_new("Popover label"));
    gtk_popover_set_autohide(GTK_POPOVER(popover), FALSE);
    GtkWidget* opener = gtk_menu_button_new();
    gtk_menu_button_set_popover(GTK_MENU_BUTTON(opener), popover);
    g_signal_connect(opener, "map", reinterpret_cast<GCallback>(+[](GtkWidget* button, gpointer) {
                         g_idle_add_once(
                             [](gpointer menu) {
                                 gtk_menu_button_popup(GTK_MENU_BUTTON(menu));
                                 std::puts("ready");
                                 std::fflush(stdout);
                             },
                             button);
                     }),
                     nullptr);
    GtkWidget* out = pane(opener, 16);
    // No scroll bar: the button keeps the pane's width and the pane stays lower than the button.
    gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(out), GTK_POLICY_NEVER, GTK_POLICY_EXTERNAL);
    return out;
}

void activate(GtkApplication* application, gpointer) {
    GtkWidget* window = gtk_application_window_new(application);
    gtk_window_set_title(GTK_WINDOW(window), "Orvel GTK window");
    gtk_window_set_default_size(GTK_WINDOW(window), 400, 300);
    GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 4);
    gtk_box_append(GTK_BOX(box), scrolledLabels());
    gtk_box_append(GTK_BOX(box), paneWithPopover());
    gtk_box_append(GTK_BOX(box), gtk_label_new("Hello label"));
    GtkWidget* button = gtk_button_new_with_label("Press me");
    gtk_widget_set_tooltip_text(button, "Presses the button");
    gtk_box_append(GTK_BOX(box), button);
    GtkWidget* stack = gtk_stack_new();
    gtk_stack_add_titled(GTK_STACK(stack), gtk_label_new("Visible page label"), "visible", "Visible page");
    gtk_stack_add_titled(GTK_STACK(stack), gtk_label_new("Hidden page label"), "hidden", "Hidden page");
    GtkWidget* switcher = gtk_stack_switcher_new();
    gtk_stack_switcher_set_stack(GTK_STACK_SWITCHER(switcher), GTK_STACK(stack));
    gtk_box_append(GTK_BOX(box), switcher);
    gtk_box_append(GTK_BOX(box), stack);
    GtkWidget* invisible = gtk_label_new("Invisible label");
    gtk_widget_set_visible(invisible, FALSE);
    gtk_box_append(GTK_BOX(box), invisible);
    // Widgets that nothing names, which the toolkit names by their types, and a button whose real label
    // has the form of such a name.
    GtkWidget* menu = gtk_menu_button_new();
    gtk_menu_button_set_icon_name(GTK_MENU_BUTTON(menu), "open-menu-symbolic");
    gtk_box_append(GTK_BOX(box), menu);
    gtk_box_append(GTK_BOX(box), gtk_button_new_from_icon_name("list-add-symbolic"));
    gtk_box_append(GTK_BOX(box), gtk_button_new_with_label("GtkButton"));
    // Names of the same form that the app gives: an icon button and a switch with no other text.
    GtkWidget* iconButton = gtk_button_new_from_icon_name("go-home-symbolic");
    gtk_accessible_update_property(GTK_ACCESSIBLE(iconButton), GTK_ACCESSIBLE_PROPERTY_LABEL, "YouTube", -1);
    gtk_box_append(GTK_BOX(box), iconButton);
    GtkWidget* toggle = gtk_switch_new();
    gtk_accessible_update_property(GTK_ACCESSIBLE(toggle), GTK_ACCESSIBLE_PROPERTY_LABEL, "DarkMode", -1);
    gtk_box_append(GTK_BOX(box), toggle);
    // A label inside a titled frame.
    GtkWidget* frame = gtk_frame_new("StartSeite");
    gtk_frame_set_child(GTK_FRAME(frame), gtk_label_new("Framed text"));
    gtk_box_append(GTK_BOX(box), frame);
    // Tabs, which the toolkit names "Tab" whatever their labels say.
    GtkWidget* notebook = gtk_notebook_new();
    gtk_notebook_append_page(GTK_NOTEBOOK(notebook), gtk_label_new("General page label"),
                             gtk_label_new("General"));
    gtk_notebook_append_page(GTK_NOTEBOOK(notebook), gtk_label_new("Advanced page label"),
                             gtk_label_new("Advanced"));
    gtk_box_append(GTK_BOX(box), notebook);
    gtk_box_append(GTK_BOX(box), gtk_label_new(""));
    gtk_box_append(GTK_BOX(box), GTK_WIDGET(g_object_new(frameType("OrvelSidePanel"), nullptr)));
    gtk_box_append(GTK_BOX(box), gtk_check_button_new_with_mnemonic("_Remember me"));
    for (const char* type : std::array{"Gjs_SidePanel", "__main__+NotesPanel"}) {
        GtkWidget* panel = GTK_WIDGET(g_object_new(frameType(type), nullptr));
        gtk_frame_set_child(GTK_FRAME(panel), gtk_label_new("Bound panel label"));
        gtk_box_append(GTK_BOX(box), panel);
    }
    gtk_window_set_child(GTK_WINDOW(window), box);
    gtk_window_present(GTK_WINDOW(window));
    GtkWidget* dialog = gtk_message_dialog_new(GTK_WINDOW(window), GTK_DIALOG_DESTROY_WITH_PARENT,
                                               GTK_MESSAGE_INFO, GTK_BUTTONS_OK, "Dialog heading");
    gtk_window_present(GTK_WINDOW(dialog));
}

} // namespace

int main(int argc, char** argv) {
    GtkApplication* application = gtk_application_new("org.orvel.TestWindow", G_APPLICATION_NON_UNIQUE);
    g_signal_connect(application, "activate", reinterpret_cast<GCallback>(&activate), nullptr);
    const int status = g_application_run(G_APPLICATION(application), argc, argv);
    g_object_unref(application);
    return status;
}
