/*
 * Creates the QApplication on the first call, registers the resources once it exists, and returns
 * that same object from then on.
 */
#include "gui_test_app.h"

#include "register_resources.h"

#include <QApplication>

namespace tarnwick::test {

QApplication& guiApplication()
{
    // QApplication keeps referring to argc and argv, so all three are static and outlive it.
    static int argc = 1;
    static char name[] = "tarnwick_gui_test";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        auto* created = new QApplication(argc, argv);
        registerResources();
        return created;
    }();
    return *app;
}

}  // namespace tarnwick::test
