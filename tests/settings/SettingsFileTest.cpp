#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <filesystem>
#include <fstream>

#include "settings/SettingsFile.h"
#include "support/TemporaryFolder.h"

namespace lumet::settings {
namespace {

SixChannelBlock SampleSixChannel() {
    SixChannelBlock block;
    block.logo = 1;
    for (std::uint8_t k = 0; k < 6; ++k) {
        block.channels[k] = {static_cast<std::uint8_t>(255 - k), static_cast<std::uint8_t>(k % 2),
                             static_cast<std::uint8_t>(k * 50), 255,
                             static_cast<std::uint8_t>(k % 2)};
    }
    return block;
}

ProductStepBlock SampleProductStep() {
    ProductStepBlock block;
    block.fan = 1;
    block.products = {0, 5, 2, 3};
    block.steps[0][0][0] = {50, 999};
    block.steps[3][5][5] = {100, 1};
    block.steps[2][1][3] = {7, 0};
    return block;
}

QJsonObject Document(const ControllerSettings& settings) {
    return QJsonDocument::fromJson(ToJson(settings)).object();
}

TEST(SettingsFile, EitherKindComesBackAsItWasWritten) {
    for (const ControllerSettings& settings :
         {ControllerSettings{2, SampleSixChannel()}, ControllerSettings{0, SampleProductStep()}}) {
        SCOPED_TRACE(std::string(KindName(settings.values)));
        const auto read = FromJson(ToJson(settings));
        ASSERT_TRUE(std::holds_alternative<ControllerSettings>(read))
            << std::get<Refusal>(read).reason;
        EXPECT_EQ(std::get<ControllerSettings>(read).deviceId, settings.deviceId);
        EXPECT_EQ(std::get<ControllerSettings>(read).values, settings.values);
    }
}

TEST(SettingsFile, NamesEveryValue) {
    const QJsonObject six = Document({2, SampleSixChannel()});
    EXPECT_EQ(six["format_version"].toInt(), 1);
    EXPECT_EQ(six["controller"].toString(), "six-channel");
    EXPECT_EQ(six["device_id"].toInt(), 2);
    const QJsonObject channel = six["channels"].toArray()[1].toObject();
    EXPECT_EQ(channel, (QJsonObject{{"mode", "trigger"},
                                    {"brightness", 254},
                                    {"enable", 1},
                                    {"on_delay", 255},
                                    {"off_delay", 50}}));

    const QJsonObject table = Document({0, SampleProductStep()});
    EXPECT_EQ(table["controller"].toString(), "product-step");
    const QJsonObject channel4 = table["channels"].toArray()[3].toObject();
    EXPECT_EQ(channel4["selected_product"].toString(), "D");
    EXPECT_EQ(channel4["products"].toObject()["F"].toObject()["time"].toArray()[5].toInt(), 1);
}

TEST(SettingsFile, RefusesWhatItCannotLoadAndSaysWhy) {
    const QJsonObject six = Document({1, SampleSixChannel()});
    const QJsonObject table = Document({0, SampleProductStep()});
    const auto changed = [](QJsonObject object, const QString& key, const QJsonValue& value) {
        object[key] = value;
        return QJsonDocument(object).toJson();
    };
    auto channels = six["channels"].toArray();
    const auto withChannel = [&](const char* key, const QJsonValue& value) {
        auto list = channels;
        QJsonObject third = list[2].toObject();
        third[key] = value;
        list[2] = third;
        return changed(six, "channels", list);
    };
    auto stepChannels = table["channels"].toArray();
    QJsonObject second = stepChannels[1].toObject();
    QJsonObject products = second["products"].toObject();
    QJsonObject productC = products["C"].toObject();
    productC["time"] = QJsonArray{0, 0, 0, 1000, 0, 0};
    products["C"] = productC;
    second["products"] = products;
    stepChannels[1] = second;

    struct Case {
        const char* name;
        QByteArray text;
        const char* reason;
    };
    const Case cases[] = {
        {"not JSON", "{\"format_version\": 1,", "not a settings file: "},
        {"a list", "[1, 2]", "not a settings file: no JSON object"},
        {"newer format", changed(six, "format_version", 2),
         "written in settings format 2, newer than this program's 1; use a newer lumet"},
        {"unknown kind", changed(six, "controller", "dimmer"),
         "controller must be \"six-channel\" or \"product-step\""},
        {"device ID", changed(six, "device_id", 4), "device_id: 4 is out of range 0-3"},
        {"five channels", changed(six, "channels", QJsonArray{1, 2, 3, 4, 5}),
         "channels must be a list of 6"},
        {"brightness", withChannel("brightness", 256),
         "channel 3 brightness: 256 is out of range 0-255"},
        {"far out of range", withChannel("brightness", 1.5e52),
         "channel 3 brightness: 1.5e+52 is out of range 0-255"},
        {"negative delay", withChannel("on_delay", -1),
         "channel 3 on_delay: -1 is out of range 0-255"},
        {"fraction", withChannel("enable", 0.5), "channel 3 enable must be a whole number"},
        {"missing", withChannel("off_delay", QJsonValue::Undefined),
         "channel 3 off_delay is missing"},
        {"mode", withChannel("mode", "blink"),
         "channel 3 mode must be \"constant\" or \"trigger\""},
        {"step time", changed(table, "channels", stepChannels),
         "channel 2 product C step 4 time: 1000 is out of range 0-999"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto read = FromJson(c.text);
        ASSERT_TRUE(std::holds_alternative<Refusal>(read));
        EXPECT_EQ(std::get<Refusal>(read).reason.rfind(c.reason, 0), 0u)
            << std::get<Refusal>(read).reason;
    }
}

TEST(SettingsFile, AFileIsReadWhole) {
    testing::TemporaryFolder folder("settings-file");
    const std::string path = (folder.Path() / "one.json").string();
    ASSERT_EQ(WriteFile(path, {3, SampleSixChannel()}), std::nullopt);
    const auto read = ReadFile(path);
    ASSERT_TRUE(std::holds_alternative<ControllerSettings>(read));
    EXPECT_EQ(std::get<ControllerSettings>(read).values, ParameterBlock(SampleSixChannel()));

    const std::string missing = (folder.Path() / "missing.json").string();
    const auto unreadable = ReadFile(missing);
    ASSERT_TRUE(std::holds_alternative<Refusal>(unreadable));
    EXPECT_TRUE(std::get<Refusal>(unreadable).unreadable);
    EXPECT_EQ(std::get<Refusal>(unreadable).reason.rfind("cannot read " + missing + ": ", 0), 0u);

    // A file that cannot be settings (a disk image chosen by mistake) is not read whole.
    const std::string huge = (folder.Path() / "huge.json").string();
    std::ofstream{huge}.close();
    std::filesystem::resize_file(huge, 8 << 20);
    const auto tooLarge = ReadFile(huge);
    ASSERT_TRUE(std::holds_alternative<Refusal>(tooLarge));
    EXPECT_FALSE(std::get<Refusal>(tooLarge).unreadable);
    EXPECT_EQ(std::get<Refusal>(tooLarge).reason, huge + ": larger than any settings file");
    EXPECT_TRUE(
        WriteFile((folder.Path() / "no-folder" / "x.json").string(), {0, SampleSixChannel()}));
}

TEST(SettingsFile, DifferencesNameTheValuesThatDidNotTake) {
    SixChannelBlock read = SampleSixChannel();
    read.fan = 1;
    read.channels[2].brightness = 100;
    EXPECT_EQ(Differences(SampleSixChannel(), read),
              (std::vector<std::string>{"fan: 0 wanted, 1 read",
                                        "channel 3 brightness: 253 wanted, 100 read"}));
    ProductStepBlock table = SampleProductStep();
    table.steps[3][5][5].time = 2;
    table.products = {};  // sent in no frame, so not compared
    EXPECT_EQ(Differences(SampleProductStep(), table),
              (std::vector<std::string>{"channel 4 product F step 6 time: 1 wanted, 2 read"}));
    EXPECT_EQ(Differences(SampleSixChannel(), SampleProductStep()),
              (std::vector<std::string>{"controller: six-channel wanted, product-step read"}));
}

}  // namespace
}  // namespace lumet::settings
