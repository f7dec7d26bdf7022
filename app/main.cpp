#include "app/corvane_app.h"

wxIMPLEMENT_APP(CorvaneApp);
