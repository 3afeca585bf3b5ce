#pragma once

#include <gtest/gtest.h>

class QApplication;

namespace tarnwick::test {

// The one application object of a GUI test program, with the program's pictures registered.
QApplication& guiApplication();

// A test that needs the application object.
class GuiTest : public ::testing::Test {
protected:
    void SetUp() override { guiApplication(); }
};

}  // namespace tarnwick::test
