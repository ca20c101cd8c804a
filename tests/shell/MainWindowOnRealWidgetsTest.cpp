// The main window with the real host: real message boxes with their modal
// loops, Qt's own scroll-bar auto-repeat, real key and mouse events.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

#include "link/Frames.h"
#include "link/TrafficTrace.h"
#include "shell/LumetDlg.h"
#include "shell/QtTranslation.h"
#include "shell/StartOptions.h"
#include "shell/TraceWindow.h"
#include "sim/ControllerLine.h"
#include "support/FakeSerialLibrary.h"
#include "support/MessageBoxWatcher.h"
#include "support/ScrollBarPoints.h"
#include "support/TemporaryFolder.h"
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

// Typing into an editable list selects the first entry that begins with the
// text, or none; each command then acts on what the field shows.
TEST_F(MainWindowOnRealWidgets, TypedTextSelectsTheEntryItBeginsOrNone) {
    auto* ports = window.Item<QComboBox>(1000);
    const struct {
        const char* typed;
        int index;
    } cases[] = {{"Com25", -1}, {"Com3", 3}, {"com1", 1}, {"Com", 0}, {"xyz", -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        ports->lineEdit()->clear();
        QTest::keyClicks(ports->lineEdit(), c.typed);
        EXPECT_EQ(ports->currentIndex(), c.index);
        EXPECT_EQ(ports->currentText().toStdString(), c.typed) << "the typing stays as typed";
    }
    ports->lineEdit()->clear();
    QTest::keyClicks(ports->lineEdit(), "Com25");
    MessageBoxWatcher boxes;
    serial.openResult = -1;
    window.Item<QPushButton>(1003)->click();
    EXPECT_EQ(serial.calls.front(), (FakeSerialLibrary::Call{FakeSerialLibrary::Op::Open, -1}));
    EXPECT_EQ(boxes.texts, std::vector<std::string>{"串口-1打开失败!"});
    EXPECT_EQ(window.m_listLog.GetText(0), "-->通信端口打开失败");
}

TEST_F(MainWindowOnRealWidgets, TypedTextThatMatchesNoEntryIsRefusedByTheCommands) {
    OpenPort();
    Page().m_nDeviceId = 0;
    Page().Item<QCheckBox>(1066)->click();
    auto* target = Page().Item<QComboBox>(1074);
    target->setCurrentIndex(2);
    QTest::keyClicks(target->lineEdit(), "xyz");
    auto* mode = Page().Item<QComboBox>(1000);
    mode->setCurrentIndex(1);
    mode->lineEdit()->selectAll();
    QTest::keyClicks(mode->lineEdit(), "abc");

    MessageBoxWatcher boxes;
    Page().Item<QPushButton>(1023)->click();
    Page().Item<QPushButton>(1007)->click();
    EXPECT_EQ(boxes.texts, (std::vector<std::string>{"请先选择新的设备ID!", "请先选择工作模式!"}));
    EXPECT_TRUE(Writes().empty());

    // Chinese text comes from the input method as one committed string.
    target->lineEdit()->clear();
    QInputMethodEvent typed;
    typed.setCommitString(QStringLiteral("设备ID3"));
    QApplication::sendEvent(target->lineEdit(), &typed);
    EXPECT_EQ(target->currentIndex(), 3);
}

TEST_F(MainWindowOnRealWidgets, IsAWindowOfItsOwnWithTheDialogsFrame) {
    EXPECT_EQ(window.windowType(), Qt::Window) << "a dialog type hides it from task bars";
    const Qt::WindowFlags flags = window.windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(window.minimumSize(), window.maximumSize()) << "fixed size";

    // It runs until closed, but modal to nothing: window managers keep modal windows off the
    // task bar.
    QWidget* modal = window.windowHandle() != nullptr ? &window : nullptr;
    QTimer::singleShot(0, [&] {
        modal = QApplication::activeModalWidget();
        window.close();
    });
    window.DoModal();
    EXPECT_EQ(modal, nullptr);
    EXPECT_FALSE(window.isVisible());
}

// The window's menu, as a right click anywhere but in a field or on a scroll bar opens it.
class WindowMenu : public MainWindowOnRealWidgets {
protected:
    // Right-clicks `widget` and returns the texts of the menu that opened, closing it, or
    // picks the entry `choose` when given.
    std::vector<std::string> RightClick(QWidget* widget, const std::string& choose = {}) {
        std::vector<std::string> entries;
        QTimer::singleShot(0, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (menu == nullptr) {
                return;
            }
            QAction* chosen = nullptr;
            for (QAction* action : menu->actions()) {
                if (!action->isSeparator()) {
                    entries.push_back(action->text().toStdString() +
                                      (action->isEnabled() ? "" : " (disabled)"));
                }
                if (action->text().toStdString() == choose) {
                    chosen = action;
                }
            }
            menu->close();
            if (chosen != nullptr) {
                chosen->trigger();
            }
        });
        const QPoint point = widget->mapTo(&window, QPoint(2, widget->height() / 2));
        QTest::mouseClick(window.windowHandle(), Qt::RightButton, {}, point);
        QApplication::processEvents();
        return entries;
    }
};

TEST_F(WindowMenu, OpensOverThePagesAndTheWindowButNotOverAScrollBar) {
    const std::vector<std::string> menu = {"产品/步进控制器", "导出设置", "导入设置",
                                           "关于 Lumet(&A)..."};
    EXPECT_EQ(RightClick(Page().GetDlgItem(1075)), menu) << "the page's count label";
    EXPECT_EQ(RightClick(Page().GetDlgItem(1008)), menu) << "a button on the page";
    EXPECT_EQ(RightClick(window.GetDlgItem(1019)), menu) << "the status icon";
    EXPECT_TRUE(RightClick(&Bar()).empty());
}

TEST_F(WindowMenu, AddsTheProductStepPageAsASecondTabOnce) {
    RightClick(Page().GetDlgItem(1075), "产品/步进控制器");
    auto* tabs = window.findChild<QTabBar*>();
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->tabText(1), "产品/步进控制器");
    EXPECT_EQ(tabs->currentIndex(), 1);
    EXPECT_TRUE(window.m_pageProductStep.isVisible());
    EXPECT_FALSE(Page().isVisible());
    EXPECT_EQ(window.m_pageProductStep.geometry(), Page().geometry());
    EXPECT_EQ(window.m_pageProductStep.m_pComm, &window.m_comm);
    // Its larger template fits: the parameter read and save buttons can be reached.
    const QRect tabArea = window.m_tabSheet.Widget()->geometry();
    for (const int button : {1007, 1008}) {
        QWidget* widget = window.m_pageProductStep.GetDlgItem(button);
        const QRect inWindow(widget->mapTo(&window, QPoint(0, 0)), widget->size());
        EXPECT_TRUE(tabArea.contains(inWindow)) << button;
    }
    EXPECT_TRUE(window.rect().contains(tabArea));

    EXPECT_EQ(RightClick(&window.m_pageProductStep),
              (std::vector<std::string>{"产品/步进控制器 (disabled)", "导出设置", "导入设置",
                                        "关于 Lumet(&A)..."}));
    window.ShowProductStepPage();
    EXPECT_EQ(tabs->count(), 2);
}

// The menu entry runs the desktop's own file dialog, modal, from inside the menu's action.
TEST_F(WindowMenu, ExportsThroughTheRealFileDialog) {
    sim::ControllerLine controllers = sim::ControllerLine::SixChannel({0});
    serial.responder = [&](std::span<const std::uint8_t> frame) {
        return controllers.Receive(frame);
    };
    OpenPort();
    Page().m_nDeviceId = 0;
    TemporaryFolder folder("export-dialog");
    const QString path = QString::fromStdString((folder.Path() / "zero.json").string());
    QString title;
    QTimer answer;
    answer.callOnTimeout([&] {
        if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            title = dialog->windowTitle();
            dialog->selectFile(path);
            static_cast<QDialog*>(dialog)->accept();  // virtual: the file dialog's own
        }
    });
    answer.start(20);
    RightClick(Page().GetDlgItem(1075), "导出设置");
    EXPECT_EQ(title, "导出设置");
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_EQ(window.m_listLog.GetText(0), "-->设备ID0设置已导出到 " + path.toStdString());
}

TEST_F(WindowMenu, OffersTheTraceWindowWhenThereIsATrace) {
    TrafficTrace trace(serial);
    window.SetTrafficTrace(&trace);
    EXPECT_EQ(RightClick(Page().GetDlgItem(1075), "通信记录..."),
              (std::vector<std::string>{"产品/步进控制器", "导出设置", "导入设置", "通信记录...",
                                        "关于 Lumet(&A)..."}));
    auto* traceWindow = window.findChild<TraceWindow*>();
    ASSERT_NE(traceWindow, nullptr);
    EXPECT_TRUE(traceWindow->isVisible());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "not modal";
    traceWindow->close();
}

// Live while it is open, nothing while it is closed, and never more than its cap.
TEST(TraceWindowTest, ShowsTheLineLiveCappedAndSavesIt) {
    FakeSerialLibrary serial;
    TrafficTrace trace(serial, [] { return std::chrono::system_clock::time_point(); });
    TraceWindow view(trace, nullptr);
    const std::uint8_t frame[] = {0xAB, 0xBA, 0x03};
    trace.Write(1, frame, 3);
    view.show();
    trace.Write(1, frame, 3);
    ASSERT_EQ(view.LineCount(), 1) << "what passed while it was closed is not kept";
    EXPECT_TRUE(view.Text().endsWith(" tx AB BA 03")) << view.Text().toStdString();
    view.hide();
    trace.Write(1, frame, 3);
    EXPECT_EQ(view.LineCount(), 1);

    view.show();
    for (int i = 0; i < TraceWindow::kMaxLines + 10; ++i) {
        trace.Write(1, frame, 3);
    }
    EXPECT_EQ(view.LineCount(), TraceWindow::kMaxLines);
    const QString path = QDir::temp().filePath(QStringLiteral("lumet-trace-test.txt"));
    ASSERT_EQ(view.SaveTo(path), std::nullopt);
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll().count('\n'), TraceWindow::kMaxLines);
    saved.remove();
    view.Clear();
    EXPECT_EQ(view.LineCount(), 0);
    // A short text that a buffer holds until the file is closed is not said saved either.
    trace.Write(1, frame, 3);
    EXPECT_EQ(view.SaveTo(QStringLiteral("/dev/full")), "is a character device");
}

TEST(StartOptions, ProductStepAddsTheSecondPage) {
    EXPECT_FALSE(ParseStartOptions({"lumet"}).productStepPage);
    EXPECT_TRUE(ParseStartOptions({"lumet", "--product-step"}).productStepPage);
    EXPECT_EQ(ParseStartOptions({"lumet", "--trace", "/tmp/line.log"}).traceFile, "/tmp/line.log");
    EXPECT_EQ(ParseStartOptions({"lumet"}).traceFile, "");
}

// Without DISPLAY and WAYLAND_DISPLAY the window may still have a display: one that Qt's
// options name.
TEST(StartOptions, QtsPlatformOrDisplayOptionGivesTheWindowADisplay) {
    const struct {
        QStringList arguments;
        bool chosen;
    } cases[] = {
        {{"lumet"}, false},
        {{"lumet", "--product-step"}, false},
        {{"lumet", "-platform", "offscreen"}, true},
        {{"lumet", "-display", ":1"}, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseStartOptions(c.arguments).displayChosen, c.chosen)
            << c.arguments.join(' ').toStdString();
    }
}

TEST(QtTranslation, MessageBoxButtonsSpeakChinese) {
    QTranslator* translator = InstallQtChineseTranslation();
    ASSERT_NE(translator, nullptr) << "qt6-translations-l10n is not installed";
    QMessageBox box(QMessageBox::Warning, "Lumet", "串口1打开失败!", QMessageBox::Ok);
    box.setDetailedText("detail");
    std::vector<std::string> buttons;
    for (QAbstractButton* button : box.buttons()) {
        buttons.push_back(button->text().toStdString());
    }
    QCoreApplication::removeTranslator(translator);
    delete translator;
    std::sort(buttons.begin(), buttons.end());
    EXPECT_EQ(buttons, (std::vector<std::string>{"显示详情...", "确定"}));
}

}  // namespace
}  // namespace lumet::testing
