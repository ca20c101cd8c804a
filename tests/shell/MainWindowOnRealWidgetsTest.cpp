// The main window with the real host: real message boxes with their modal
// loops, Qt's own scroll-bar auto-repeat, real key and mouse events.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "link/Frames.h"
#include "shell/LumetDlg.h"
#include "support/FakeSerialLibrary.h"
#include "support/MessageBoxWatcher.h"
#include "support/ScrollBarPoints.h"
#include "ui/QtHost.h"

namespace lumet::testing {
namespace {

using namespace std::chrono_literals;
using ByteList = std::vector<std::uint8_t>;

constexpr int kBar = 1034;
constexpr int kBarLabel = 1068;
const std::string kOpenPortFirst = "请先打开通信端口!";

class MainWindowOnRealWidgets : public ::testing::Test {
protected:
    void SetUp() override {
        window.Create(CLumetDlg::IDD, nullptr);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    CFourChDigCtl& Page() { return window.m_pageSixChannel; }
    ui::ScrollBar& Bar() { return *Page().Item<ui::ScrollBar>(kBar); }
    std::vector<ByteList> Writes() const { return serial.Writes(); }
    void OpenPort() {
        window.Item<QPushButton>(1003)->click();
        serial.calls.clear();
    }

    FakeSerialLibrary serial;
    ui::QtHost host;
    ConnectionWatchState watch;
    CLumetDlg window{serial, host, watch};
};

// With the port closed each notification is refused with one box: the arrow's
// step and its end. The first box stays up past Qt's auto-repeat delay.
TEST_F(MainWindowOnRealWidgets, AnArrowClickWithThePortClosedShowsOneBoxPerNotification) {
    MessageBoxWatcher boxes(700ms);
    boxes.runaway = [this] { Bar().hide(); };
    const QPoint arrow = PointOn(Bar(), QStyle::SC_ScrollBarAddLine);
    QTest::mousePress(&Bar(), Qt::LeftButton, {}, arrow);
    QTest::mouseRelease(&Bar(), Qt::LeftButton, {}, arrow);
    QTest::qWait(100);
    EXPECT_EQ(boxes.texts, (std::vector<std::string>{kOpenPortFirst, kOpenPortFirst}));
    EXPECT_EQ(Page().GetDlgItemText(kBarLabel), "1");
    EXPECT_EQ(Bar().value(), 1);
}

TEST_F(MainWindowOnRealWidgets, ADragInterruptedByABoxEndsThere) {
    MessageBoxWatcher boxes;
    boxes.runaway = [this] { Bar().hide(); };
    const QPoint thumb = PointOn(Bar(), QStyle::SC_ScrollBarSlider);
    QTest::mousePress(&Bar(), Qt::LeftButton, {}, thumb);
    QTest::mouseMove(&Bar(), thumb + QPoint(40, 0));
    const std::string dragged = Page().GetDlgItemText(kBarLabel);
    QTest::mouseMove(&Bar(), thumb + QPoint(80, 0));
    QTest::mouseRelease(&Bar(), Qt::LeftButton, {}, thumb + QPoint(80, 0));
    // The track, then the end that the box's interruption gives: position and end scroll.
    EXPECT_EQ(boxes.texts, std::vector<std::string>(3, kOpenPortFirst));
    EXPECT_NE(dragged, "0");
    EXPECT_EQ(Page().GetDlgItemText(kBarLabel), dragged)
        << "the thumb stays where the box found it";
    EXPECT_EQ(Bar().value(), std::stoi(dragged));
}

// A box that the bar's owner did not open (here, from a timer) while an arrow
// is held stops the auto-repeat too; the end follows once the box is closed.
TEST_F(MainWindowOnRealWidgets, ABoxFromElsewhereStopsAHeldArrow) {
    OpenPort();
    MessageBoxWatcher boxes(700ms);
    boxes.runaway = [this] { Bar().hide(); };
    const QPoint arrow = PointOn(Bar(), QStyle::SC_ScrollBarAddLine);
    QTimer::singleShot(50, [this] { host.ShowMessage({"x"}); });
    QTest::mousePress(&Bar(), Qt::LeftButton, {}, arrow);
    QTest::qWait(900);
    QTest::mouseRelease(&Bar(), Qt::LeftButton, {}, arrow);
    EXPECT_EQ(boxes.texts, std::vector<std::string>{"x"});
    // No controller is selected yet: device ID 5, channel 0, brightness 1.
    const RequestFrame expected = BrightnessFrame(5, 0, 1);
    const ByteList frame(expected.Bytes().begin(), expected.Bytes().end());
    EXPECT_EQ(Writes(), (std::vector<ByteList>{frame, frame})) << "the step, then its end";
}

}  // namespace
}  // namespace lumet::testing
