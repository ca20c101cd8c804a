/*
 * Tests the settings module. ToJson and FromJson turn a ControllerSettings, a device ID with
 * either a six-channel or a product/step block, into JSON text and back. ReadFile and WriteFile
 * move that text to and from disk, and Differences compares two blocks. FromJson and ReadFile give
 * a variant holding either the settings or a Refusal; its reason is checked by prefix or in full,
 * and its unreadable flag separates text that is no settings file from text that parses but does
 * not fit. The file tests also check that only regular files are read or written over, that links
 * are followed, and that a failed write leaves the old file and the folder's entries as they were.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "settings/SettingsFile.h"
#include "support/FileFaults.h"
#include "support/FileText.h"
#include "support/TemporaryFolder.h"

namespace lumet::settings {
namespace {

// Channel k gets brightness 255 - k, off_delay k * 50, on_delay 255 and k % 2 in its two other
// fields. The channel at index 1 therefore holds 254, 50, 255 and 1, as NamesEveryValue expects,
// and the channel at index 2 has brightness 253, as Differences expects.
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
    // One selected product per channel: the channel at index 3 selects product 3, which the JSON
    // writes as "D".
    block.products = {0, 5, 2, 3};
    // Steps are indexed [channel][product][step] with the time second. These entries set the first
    // and last corners and one inner step, with times at 999, the top of their range, and at 1 and
    // 0.
    block.steps[0][0][0] = {50, 999};
    block.steps[3][5][5] = {100, 1};
    block.steps[2][1][3] = {7, 0};
    return block;
}

// Parses ToJson's output back into an object so single keys can be checked or edited.
QJsonObject Document(const ControllerSettings& settings) {
    return QJsonDocument::fromJson(ToJson(settings)).object();
}

// The JSON text with `inserted` put in right before the first `before`.
QByteArray Inserted(QByteArray text, const char* before, const char* inserted) {
    return text.insert(text.indexOf(before), inserted);
}

TEST(SettingsFile, EitherKindComesBackAsItWasWritten) {
    for (const ControllerSettings& settings :
         {ControllerSettings{2, SampleSixChannel()}, ControllerSettings{0, SampleProductStep()}}) {
        SCOPED_TRACE(std::string(KindName(settings.values)));
        // A full round trip through text; on failure the refusal's reason is printed.
        const auto read = FromJson(ToJson(settings));
        ASSERT_TRUE(std::holds_alternative<ControllerSettings>(read))
            << std::get<Refusal>(read).reason;
        EXPECT_EQ(std::get<ControllerSettings>(read).deviceId, settings.deviceId);
        // The whole block is compared, every channel and step included.
        EXPECT_EQ(std::get<ControllerSettings>(read).values, settings.values);
    }
}

TEST(SettingsFile, NamesEveryValue) {
    const QJsonObject six = Document({2, SampleSixChannel()});
    EXPECT_EQ(six["format_version"].toInt(), 1);
    EXPECT_EQ(six["controller"].toString(), "six-channel");
    EXPECT_EQ(six["device_id"].toInt(), 2);
    // Channels are a JSON list in order, so index 1 is the second channel; mode is written as a
    // word and the rest as numbers.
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
    // Products are keyed by letter from A, so index 5 is "F", and each product holds a "time" list
    // indexed by step.
    EXPECT_EQ(channel4["products"].toObject()["F"].toObject()["time"].toArray()[5].toInt(), 1);
}

TEST(SettingsFile, RefusesWhatItCannotLoadAndSaysWhy) {
    const QJsonObject six = Document({1, SampleSixChannel()});
    const QJsonObject table = Document({0, SampleProductStep()});
    // Each call edits a copy of the object, so the same source serves every case.
    const auto changed = [](QJsonObject object, const QString& key, const QJsonValue& value) {
        object[key] = value;
        return QJsonDocument(object).toJson();
    };
    auto channels = six["channels"].toArray();
    // Edits the third channel (index 2), which reasons call channel 3, since they count from one.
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
    // The step at index 3 of product C in the channel at index 1 gets 1000, one past the limit;
    // the reason calls it channel 2 product C step 4.
    productC["time"] = QJsonArray{0, 0, 0, 1000, 0, 0};
    products["C"] = productC;
    second["products"] = products;
    stepChannels[1] = second;

    // These unchanged texts are where the duplicate-key cases splice a second key.
    const QByteArray sixText = QJsonDocument(six).toJson();
    const QByteArray tableText = QJsonDocument(table).toJson();

    // Text that is no settings file at all is unreadable; one that reads but does not fit is not.
    struct Case {
        const char* name;
        QByteArray text;
        const char* reason;
        bool unreadable = false;
    };
    // Cases that fail to parse or repeat a key are marked unreadable; those that parse but hold a
    // wrong value are not.
    const Case cases[] = {
        {"not JSON", "{\"format_version\": 1,", "not a settings file: ", true},
        {"a list", "[1, 2]", "not a settings file: no JSON object", true},
        {"a key twice", Inserted(sixText, "\"logo\"", "\"logo\": 0, "),
         "not a settings file: key \"logo\" appears twice", true},
        {"a key twice, spelt otherwise", Inserted(sixText, "\"fan\"", "\"\\u0066an\": 0, "),
         "not a settings file: key \"fan\" appears twice", true},
        {"a key twice in a channel", Inserted(sixText, "\"brightness\"", "\"brightness\": 0, "),
         "not a settings file: key \"brightness\" appears twice", true},
        {"a key twice in a product", Inserted(tableText, "\"time\"", "\"time\": [], "),
         "not a settings file: key \"time\" appears twice", true},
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
        // rfind with position 0 finds the text only at the start, so each expected reason may be
        // just a prefix of the full one.
        EXPECT_EQ(std::get<Refusal>(read).reason.rfind(c.reason, 0), 0u)
            << std::get<Refusal>(read).reason;
        EXPECT_EQ(std::get<Refusal>(read).unreadable, c.unreadable);
    }
    // The same keys in different objects are no duplicates.
    EXPECT_TRUE(std::holds_alternative<ControllerSettings>(FromJson(tableText)));
}

// Where the second key stands is counted in characters, as an editor shows them.
TEST(SettingsFile, ADuplicateKeyIsPlacedByCharacters) {
    // The inserted pair's characters take several bytes each in UTF-8 and stand before a second
    // "logo", so byte and character offsets differ.
    const QByteArray text =
        Inserted(QJsonDocument(Document({1, SampleSixChannel()})).toJson(), "\"logo\"",
                 "\"\u5907\u6ce8\": \"\u63a7\u5236\u5668\", \"logo\": 0, ");
    // The search starts one past the first "logo", so this is the byte offset of the second.
    const qsizetype second = text.indexOf("\"logo\"", text.indexOf("\"logo\"") + 1);
    // Decoding the bytes before it into code points gives the character position the refusal must
    // report.
    const auto characters = QString::fromUtf8(text.left(second)).toUcs4().size();
    // If no multi-byte character came first, the test could not tell bytes from characters, so it
    // stops here.
    ASSERT_LT(characters, second) << "the text before it holds characters of several bytes";
    const auto read = FromJson(text);
    ASSERT_TRUE(std::holds_alternative<Refusal>(read));
    EXPECT_EQ(std::get<Refusal>(read).reason,
              "not a settings file: key \"logo\" appears twice, at character " +
                  std::to_string(characters));
}

TEST(SettingsFile, AFileIsReadWhole) {
    testing::TemporaryFolder folder("settings-file");
    const std::string path = (folder.Path() / "one.json").string();
    // WriteFile returns nullopt on success and otherwise its reason.
    ASSERT_EQ(WriteFile(path, {3, SampleSixChannel()}), std::nullopt);
    const auto read = ReadFile(path);
    ASSERT_TRUE(std::holds_alternative<ControllerSettings>(read));
    EXPECT_EQ(std::get<ControllerSettings>(read).values, ParameterBlock(SampleSixChannel()));

    const std::string missing = (folder.Path() / "missing.json").string();
    const auto unreadable = ReadFile(missing);
    ASSERT_TRUE(std::holds_alternative<Refusal>(unreadable));
    EXPECT_TRUE(std::get<Refusal>(unreadable).unreadable);
    // A missing file counts as unreadable, and the reason starts with the path and is followed by
    // the system's message.
    EXPECT_EQ(std::get<Refusal>(unreadable).reason.rfind("cannot read " + missing + ": ", 0), 0u);

    // A file that cannot be settings (a disk image chosen by mistake) is not read whole.
    const std::string huge = (folder.Path() / "huge.json").string();
    std::ofstream{huge}.close();
    // 8 << 20 is 8,388,608 bytes of zeros; ReadFile must refuse the file by its size, mark it
    // unreadable, and name no other cause.
    std::filesystem::resize_file(huge, 8 << 20);
    const auto tooLarge = ReadFile(huge);
    ASSERT_TRUE(std::holds_alternative<Refusal>(tooLarge));
    EXPECT_TRUE(std::get<Refusal>(tooLarge).unreadable);
    EXPECT_EQ(std::get<Refusal>(tooLarge).reason, huge + ": larger than any settings file");
    // A folder that does not exist makes WriteFile return a reason; only that some reason is given
    // is checked.
    EXPECT_TRUE(
        WriteFile((folder.Path() / "no-folder" / "x.json").string(), {0, SampleSixChannel()}));
}

// Opening a FIFO for reading blocks until a writer comes, and opening a device may act on it.
TEST(SettingsFile, OnlyARegularFileIsRead) {
    testing::TemporaryFolder folder("settings-file");
    // The FIFO, the folder itself and /dev/null each must be refused with their kind of node named
    // and marked unreadable.
    ASSERT_TRUE(testing::MakeFifo(folder.Path() / "fifo"));
    const struct {
        std::filesystem::path path;
        const char* what;
    } cases[] = {
        {folder.Path() / "fifo", "is a FIFO"},
        {folder.Path(), "is a directory"},
        {"/dev/null", "is a character device"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const auto read = ReadFile(c.path.string());
        ASSERT_TRUE(std::holds_alternative<Refusal>(read));
        EXPECT_EQ(std::get<Refusal>(read).reason, "cannot read " + c.path.string() + ": " + c.what);
        EXPECT_TRUE(std::get<Refusal>(read).unreadable);
    }
}

// Writing over a FIFO or a device would replace the node with a regular file.
TEST(SettingsFile, OnlyARegularFileIsWrittenOverAndALinkIsFollowed) {
    testing::TemporaryFolder folder("settings-file");
    const std::filesystem::path& at = folder.Path();
    ASSERT_TRUE(testing::MakeFifo(at / "fifo"));
    std::filesystem::create_directory(at / "folder");
    // The relative link resolves inside the folder, so a write through it must reach the FIFO and
    // report it, while the link remains a link.
    std::filesystem::create_symlink("fifo", at / "link-to-fifo");
    // The device node can only be made as root; its case is added only if it exists, and the test
    // is marked skipped at the end, after the other cases have run.
    const bool device = testing::MakeFullDevice(at / "full");
    struct Case {
        std::filesystem::path path;
        const char* reason;
        std::filesystem::file_type stays;
    };
    std::vector<Case> cases = {
        {at / "fifo", "is a FIFO", std::filesystem::file_type::fifo},
        {at / "folder", "is a directory", std::filesystem::file_type::directory},
        {at / "link-to-fifo", "is a FIFO", std::filesystem::file_type::symlink},
    };
    if (device) {
        cases.push_back(
            {at / "full", "is a character device", std::filesystem::file_type::character});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(WriteFile(c.path.string(), {0, SampleSixChannel()}), c.reason);
        // symlink_status checks each path as itself, not its target, so every node must keep its
        // own kind after the refused write.
        EXPECT_EQ(std::filesystem::symlink_status(c.path).type(), c.stays);
    }

    // Through a link, the file it names takes the settings and the link stays.
    std::ofstream(at / "one.json") << "an earlier file\n";
    // The 0640 mode given here must survive the write through the link.
    std::filesystem::permissions(at / "one.json", std::filesystem::perms(0640));
    std::filesystem::create_symlink("one.json", at / "link");
    ASSERT_EQ(WriteFile((at / "link").string(), {3, SampleSixChannel()}), std::nullopt);
    EXPECT_TRUE(std::filesystem::is_symlink(at / "link"));
    // The target holds exactly what ToJson produces.
    EXPECT_EQ(testing::FileText(at / "one.json"), ToJson({3, SampleSixChannel()}).toStdString());
    EXPECT_EQ(std::filesystem::status(at / "one.json").permissions(), std::filesystem::perms(0640));
    if (!device) {
        GTEST_SKIP() << "no device node could be made here (it needs root)";
    }
}

// The folder would let the file be replaced; the file's own permissions would not.
TEST(SettingsFile, AFileThatMayNotBeWrittenIsNotReplaced) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root may write any file";
    }
    testing::TemporaryFolder folder("settings-file");
    const std::filesystem::path path = folder.Path() / "one.json";
    std::ofstream(path) << "an earlier file\n";
    // The folder still lets this user replace the file, but its mode leaves only owner_read, so
    // WriteFile must refuse and give the system's message.
    std::filesystem::permissions(path, std::filesystem::perms::owner_read);
    EXPECT_EQ(WriteFile(path.string(), {0, SampleSixChannel()}), "Permission denied");
    EXPECT_EQ(testing::FileText(path), "an earlier file\n");
}

// The settings file and the folder's entries after a write that failed part way: as before.
void ExpectAFailedWriteChangesNothing(const std::filesystem::path& path, const char* reason) {
    const std::string before = testing::FileText(path);
    // The folder's entries are listed before and after, so a leftover temporary file or a lost
    // original would show as a difference.
    const auto entries = [&] {
        std::set<std::filesystem::path> names;
        for (const auto& entry : std::filesystem::directory_iterator(path.parent_path())) {
            names.insert(entry.path());
        }
        return names;
    };
    const auto entriesBefore = entries();
    // Product/step settings are written because they make the larger file.
    EXPECT_EQ(WriteFile(path.string(), {0, SampleProductStep()}), reason);
    EXPECT_EQ(testing::FileText(path), before);
    EXPECT_EQ(entries(), entriesBefore);
}

TEST(SettingsFile, AFullDiskLeavesTheOldFileAsItWas) {
    testing::TemporaryFolder folder("settings-file");
    // Writing must hit a full disk for real, so a small filesystem is mounted over the folder;
    // that needs root.
    testing::SmallFilesystem disk(folder.Path());
    if (!disk.Mounted()) {
        GTEST_SKIP() << "no filesystem could be mounted here (it needs root)";
    }
    std::ofstream(folder.Path() / "one.json") << "an earlier file\n";
    ASSERT_TRUE(disk.Fill());
    ExpectAFailedWriteChangesNothing(folder.Path() / "one.json", "No space left on device");
}

// The process's file size limit cuts a write short as a full disk does, without root.
TEST(SettingsFile, AWriteCutShortLeavesTheOldFileAsItWas) {
    testing::TemporaryFolder folder("settings-file");
    std::ofstream(folder.Path() / "one.json") << "an earlier file\n";
    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    rlimit limit = before;
    limit.rlim_cur = 4096;  // a product/step file is larger
    // With SIGXFSZ ignored, going over the limit makes the write fail with "File too large"
    // instead of ending the test process. The old handler is kept and restored afterwards.
    const auto signal = ::signal(SIGXFSZ, SIG_IGN);
    // The limit is set only after the old file was written, so that file is complete.
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    ExpectAFailedWriteChangesNothing(folder.Path() / "one.json", "File too large");
    ::setrlimit(RLIMIT_FSIZE, &before);
    ::signal(SIGXFSZ, signal);
}

TEST(SettingsFile, DifferencesNameTheValuesThatDidNotTake) {
    SixChannelBlock read = SampleSixChannel();
    read.fan = 1;
    read.channels[2].brightness = 100;
    // The first argument is what was wanted and the second what was read; each difference is one
    // line, and channels count from one.
    EXPECT_EQ(Differences(SampleSixChannel(), read),
              (std::vector<std::string>{"fan: 0 wanted, 1 read",
                                        "channel 3 brightness: 253 wanted, 100 read"}));
    ProductStepBlock table = SampleProductStep();
    table.steps[3][5][5].time = 2;
    table.products = {};  // sent in no frame, so not compared
    // Product selections are not compared, so only the changed step time shows, with its channel,
    // product letter and step counted as in the JSON.
    EXPECT_EQ(Differences(SampleProductStep(), table),
              (std::vector<std::string>{"channel 4 product F step 6 time: 1 wanted, 2 read"}));
    // Blocks of different kinds give one line naming both kinds and nothing about their values.
    EXPECT_EQ(Differences(SampleSixChannel(), SampleProductStep()),
              (std::vector<std::string>{"controller: six-channel wanted, product-step read"}));
}

}  // namespace
}  // namespace lumet::settings
