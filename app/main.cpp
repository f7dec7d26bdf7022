// The program's entry. It takes no arguments, and whatever it is given must
// change nothing; but GTK reads options of its own from the arguments that
// reach it (--display, --class, --name, --gtk-module, --g-fatal-warnings...)
// and may act on them or end the program. So the toolkit gets the program's
// name and nothing else.
#include "app/corvane_app.h"

wxIMPLEMENT_APP_NO_MAIN(CorvaneApp);

int main(int argc, char** argv)
{
    char name[] = "tidewell";
    char* nameOnly[] = {argc > 0 && argv[0] != nullptr ? argv[0] : name, nullptr};
    int count = 1;
    return wxEntry(count, nameOnly);
}
