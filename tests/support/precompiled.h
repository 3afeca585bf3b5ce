// Headers that nearly every test includes, compiled once per build tree and shared by all test
// programs: those the program's and the libraries' units share, and the test frameworks'. Qt's join
// where Qt is on the include path; a program whose flags do not match the shared copy compiles this
// file as it is.
#pragma once

#include "../../cmake/precompiled/opencv.h"
#include "../../cmake/precompiled/qt.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>

#if __has_include(<QObject>)
#include <QTemporaryDir>
#endif
#if __has_include(<QWidget>)
#include <QApplication>
#endif
#if __has_include(<QSignalSpy>)
#include <QSignalSpy>
#endif
