/*
 * Tests the stored-configuration read, which clicking kRead starts as a one-second timer on the
 * page. The first tick only arms the read. Later ticks read the fake port every other time. A
 * reply holding a parameter block sets the first four mode lists, stops the timer and sends the
 * main window a result of 1, 1. Ten ticks without one send 1, 0 instead. After either end, the
 * shared read state's toggle and tick count are back at 0.
 */
#include "SixChannelFixture.h"

namespace lumet::testing {
namespace {

constexpr int kRead = 1020;
constexpr int kTimer = 1;

// Stands in for the main window: records the results it is sent.
class ResultWindow : public ui::Dialog {
public:
    // Records only WM_READ_EEPROM_RESULT pairs, which tests compare with the expected results.
    explicit ResultWindow(ui::Host& host) : ui::Dialog(100, host) {}
    std::vector<std::pair<std::uintptr_t, std::intptr_t>> results;

protected:
    std::intptr_t OnMessage(unsigned message, std::uintptr_t wParam,
                            std::intptr_t lParam) override {
        if (message == WM_READ_EEPROM_RESULT) {
            results.emplace_back(wParam, lParam);
        }
        return 0;
    }
};

// Wraps a 'Q' block, with the four mode values at every other byte, in a reply frame.
ByteList StoredModes(std::uint8_t m0, std::uint8_t m1, std::uint8_t m2, std::uint8_t m3) {
    return sim::EncodeReply(ByteList{'Q', 0, m0, 0, m1, 0, m2, 0, m3});
}

class StoredConfigurationTest : public SixChannelPageTest {
protected:
    void SetUp() override {
        SixChannelPageTest::SetUp();
        // The page sends its read results to this window.
        page.m_hMainWnd = &mainWindow;
        OpenPort();
    }
    // Returns false once the timer has stopped.
    bool Tick() { return host.Fire(page, kTimer); }

    ResultWindow mainWindow{host};
};

TEST_F(StoredConfigurationTest, AReplyAtTheFirstReadSetsTheFirstFourModes) {
    // Channel 5 is given a mode beforehand, to show that a reply touches only the first four
    // lists.
    page.m_nMode[4] = 1;
    page.UpdateData(false);
    Click(kRead);
    EXPECT_EQ(host.timerCalls,
              (std::vector<RecordingHost::TimerCall>{{true, &page, 1, std::chrono::seconds(1)}}));
    ASSERT_TRUE(Tick());
    EXPECT_EQ(readState.toggle, 1);
    EXPECT_TRUE(serial.calls.empty()) << "the arming tick does not read";

    // Queued for the next read, on the second tick; a stored mode of 2 leaves its list with no
    // selection.
    serial.received = {StoredModes(1, 0, 2, 1)};
    ASSERT_TRUE(Tick());
    EXPECT_FALSE(host.IsRunning(page, kTimer));
    EXPECT_EQ(mainWindow.results, (std::vector<std::pair<std::uintptr_t, std::intptr_t>>{{1, 1}}));
    EXPECT_EQ(page.Item<QComboBox>(1000)->currentIndex(), 1);
    EXPECT_EQ(page.Item<QComboBox>(1001)->currentIndex(), 0);
    EXPECT_EQ(page.Item<QComboBox>(1002)->currentIndex(), -1) << "mode 2 selects nothing";
    EXPECT_EQ(page.Item<QComboBox>(1003)->currentIndex(), 1);
    EXPECT_EQ(page.Item<QComboBox>(1004)->currentIndex(), 1) << "channel 5 keeps its mode";
    EXPECT_EQ(readState.toggle, 0);
    EXPECT_EQ(readState.ticks, 0);
}

TEST_F(StoredConfigurationTest, NoReplyTimesOutOnceAfterTenTicks) {
    Click(kRead);
    for (int tick = 1; tick <= 10; ++tick) {
        EXPECT_TRUE(Tick()) << tick;
        // The timeout result is sent on the tenth tick and on no earlier one.
        EXPECT_EQ(mainWindow.results.empty(), tick < 10) << tick;
    }
    EXPECT_FALSE(Tick()) << "the timer has stopped";
    EXPECT_EQ(mainWindow.results, (std::vector<std::pair<std::uintptr_t, std::intptr_t>>{{1, 0}}));
    EXPECT_EQ(readState.ticks, 0);
    EXPECT_EQ(readState.toggle, 0);
    std::size_t reads = 0;
    for (const auto& call : serial.calls) {
        reads += call.op == FakeSerialLibrary::Op::Read;
    }
    EXPECT_EQ(reads, 5u) << "every other tick reads";
}

// Only a parameter block inside a reply frame ends the read.
TEST_F(StoredConfigurationTest, OtherBytesAreIgnored) {
    const struct {
        const char* name;
        ByteList bytes;
    } cases[] = {
        {"an acknowledgement", sim::EncodeReply(ByteList{'R', 'o', 'k'})},
        {"a block without its CD DC header", ByteList{'Q', 0, 1, 0, 1, 0, 1, 0, 1}},
        {"a block after half a header", ByteList{0xCD, 0x00, 0x09, 'Q', 0, 1, 0, 1, 0, 1, 0, 1}},
        {"a lone start byte at the end", ByteList{0x00, 0xCD}},
    };
    // The timer keeps running from one case to the next, and each click restarts its period.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Click(kRead);
        Tick();
        serial.received = {c.bytes};
        Tick();
        EXPECT_TRUE(host.IsRunning(page, kTimer));
        EXPECT_TRUE(mainWindow.results.empty());
        EXPECT_EQ(page.Item<QComboBox>(1000)->currentIndex(), -1);
    }
}

TEST_F(StoredConfigurationTest, PressingAgainOnlyRestartsThePeriod) {
    Click(kRead);
    Tick();
    // The second press keeps the toggle and tick count, so ticks 2 to 10 complete the first
    // press's ten and give one timeout.
    Click(kRead);
    EXPECT_EQ(readState.toggle, 1);
    EXPECT_EQ(readState.ticks, 1);
    for (int tick = 2; tick <= 10; ++tick) {
        Tick();
    }
    EXPECT_EQ(mainWindow.results.size(), 1u);
}

TEST_F(StoredConfigurationTest, WithoutThePortObjectTheReadTimesOut) {
    // The read still runs and times out even though nothing can reach the port.
    page.m_pComm = nullptr;
    Click(kRead);
    while (Tick()) {
    }
    EXPECT_EQ(mainWindow.results, (std::vector<std::pair<std::uintptr_t, std::intptr_t>>{{1, 0}}));
    EXPECT_TRUE(serial.calls.empty());
}

}  // namespace
}  // namespace lumet::testing
