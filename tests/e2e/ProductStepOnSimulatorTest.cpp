// The product/step page, shown as the main window's second tab, on the real
// serial backend against lumet-sim --kind product-step, with the real 1500 ms
// wait for the parameter block.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <cstdlib>

#include "serial/QtSerialLibrary.h"
#include "shell/LumetDlg.h"
#include "support/RecordingHost.h"
#include "support/SimulatorProcess.h"
#include "ui/ScrollBar.h"

namespace lumet::testing {
namespace {

TEST(ProductStepOnSimulator, AStepSetOnTheControllerComesBackInTheParameterRead) {
    SimulatorProcess simulator({"--kind", "product-step"});
    ::setenv("LUMET_COM6", simulator.LinkPath().c_str(), 1);
    QtSerialLibrary serial;
    RecordingHost host(true);
    CLumetDlg window(serial, host);
    window.Create(CLumetDlg::IDD, nullptr);
    window.m_comboPort.SetCurSel(6);
    window.Item<QAbstractButton>(1003)->click();
    ASSERT_EQ(window.m_comm.m_bOpen, 1) << serial.LastError();

    // The operator adds the page from the window's menu (or with --product-step).
    window.ShowProductStepPage();
    CPsTwoChCtl& page = window.m_pageProductStep;
    ASSERT_TRUE(page.IsCreated());
    EXPECT_EQ(page.parentWidget(), window.m_tabSheet.Widget());
    page.Item<QAbstractButton>(1103)->click();  // 产品D of channel 2 (通道3)
    page.Item<QAbstractButton>(1109)->click();  // 步骤4
    auto* timeBar = page.Item<ui::ScrollBar>(1038);
    timeBar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    timeBar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    ASSERT_EQ(page.m_StepTable[2][3][3].time, 20);

    page.m_StepTable = {};
    page.Item<QAbstractButton>(1007)->click();
    EXPECT_EQ(page.m_StepTable[2][3][3].time, 20);
    EXPECT_EQ(page.m_StepTable[2][3][2].time, 0);
    EXPECT_EQ(host.messages.size(), 0u);
    ::unsetenv("LUMET_COM6");
}

}  // namespace
}  // namespace lumet::testing
