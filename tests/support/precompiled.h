// Headers that nearly every test includes, compiled once per build tree and shared by all test
// programs. Qt's join where Qt is on the include path; a program whose flags do not match the
// shared copy compiles this file as it is.
#pragma once

#include <gtest/gtest.h>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#if __has_include(<QObject>)
#include <QDir>
#include <QFile>
#include <QObject>
#include <QString>
#include <QTemporaryDir>
#endif
#if __has_include(<QImage>)
#include <QImage>
#include <QPainter>
#endif
#if __has_include(<QWidget>)
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>
#include <QWidget>
#endif
#if __has_include(<QSignalSpy>)
#include <QSignalSpy>
#endif
