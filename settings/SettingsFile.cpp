#include "settings/SettingsFile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <type_traits>

#include "settings/WholeFile.h"

namespace lumet::settings {

namespace {

constexpr std::string_view kSixChannel = "six-channel";
constexpr std::string_view kProductStep = "product-step";
constexpr const char* kModeNames[] = {"constant", "trigger"};

QString ProductLetter(std::size_t product) {
    return QString(QChar('A' + static_cast<int>(product)));
}

std::string ChannelName(std::size_t channel) {
    return "channel " + std::to_string(channel + 1);
}

std::string StepName(std::size_t channel, std::size_t product, std::size_t step) {
    return ChannelName(channel) + " product " + ProductLetter(product).toStdString() + " step " +
           std::to_string(step + 1);
}

QJsonObject SixChannelObject(const SixChannelBlock& block) {
    QJsonArray channels;
    for (const SixChannelBlock::Channel& channel : block.channels) {
        channels.append(QJsonObject{{"mode", ModeJson(channel.mode)},
                                    {"brightness", channel.brightness},
                                    {"enable", channel.enable},
                                    {"on_delay", channel.onDelay},
                                    {"off_delay", channel.offDelay}});
    }
    return {{"logo", block.logo}, {"fan", block.fan}, {"channels", channels}};
}

QJsonObject ProductStepObject(const ProductStepBlock& block) {
    QJsonArray channels;
    for (std::size_t c = 0; c < ProductStepBlock::kChannels; ++c) {
        QJsonObject products;
        for (std::size_t p = 0; p < ProductStepBlock::kProducts; ++p) {
            QJsonArray brightness;
            QJsonArray time;
            for (const ProductStepBlock::Step& step : block.steps[c][p]) {
                brightness.append(step.brightness);
                time.append(step.time);
            }
            products[ProductLetter(p)] = QJsonObject{{"brightness", brightness}, {"time", time}};
        }
        const std::uint8_t selected = block.products[c];
        channels.append(QJsonObject{{"selected_product", selected < ProductStepBlock::kProducts
                                                             ? QJsonValue(ProductLetter(selected))
                                                             : QJsonValue(selected)},
                                    {"products", products}});
    }
    return {{"logo", block.logo}, {"fan", block.fan}, {"channels", channels}};
}

// Reads values and keeps the first fault, named by where it lies.
class Reader {
public:
    std::optional<std::string> fault;

    QJsonValue Member(const QJsonObject& object, const char* key, const std::string& where) {
        const QJsonValue value = object.value(QLatin1String(key));
        if (value.isUndefined()) {
            Fault(where + key + " is missing");
        }
        return value;
    }
    QJsonObject Object(const QJsonValue& value, const std::string& what) {
        if (!value.isObject()) {
            Fault(what + " must be an object");
        }
        return value.toObject();
    }
    QJsonArray Array(const QJsonValue& value, std::size_t size, const std::string& what) {
        if (!value.isArray() || static_cast<std::size_t>(value.toArray().size()) != size) {
            Fault(what + " must be a list of " + std::to_string(size));
        }
        return value.toArray();
    }
    int Number(const QJsonValue& value, Range range, const std::string& what) {
        if (fault) {
            return 0;
        }
        const double number = value.toDouble(-1.5);
        if (!value.isDouble() || std::floor(number) != number) {
            Fault(what + " must be a whole number");
            return 0;
        }
        // Compared as read: a number past any integer type must not be converted first.
        if (number < range.min || number > range.max) {
            Fault(what + ": " + QString::number(number, 'g', 17).toStdString() +
                  " is out of range " + std::to_string(range.min) + "-" +
                  std::to_string(range.max));
            return 0;
        }
        return static_cast<int>(number);
    }
    int Field(const QJsonObject& object, const char* key, Range range, const std::string& owner) {
        const std::string where = owner.empty() ? "" : owner + " ";
        return Number(Member(object, key, where), range, where + key);
    }

private:
    void Fault(std::string text) {
        if (!fault) {
            fault = std::move(text);
        }
    }
};

std::uint8_t Byte(int value) {
    return static_cast<std::uint8_t>(value);
}

SixChannelBlock ReadSixChannel(Reader& reader, const QJsonObject& root) {
    SixChannelBlock block;
    block.logo = Byte(reader.Field(root, "logo", kSwitchRange, ""));
    block.fan = Byte(reader.Field(root, "fan", kSwitchRange, ""));
    const QJsonArray channels =
        reader.Array(reader.Member(root, "channels", ""), block.channels.size(), "channels");
    for (std::size_t k = 0; k < block.channels.size() && !reader.fault; ++k) {
        const std::string name = ChannelName(k);
        const QJsonObject object = reader.Object(channels[static_cast<int>(k)], name);
        SixChannelBlock::Channel& channel = block.channels[k];
        const QJsonValue mode = reader.Member(object, "mode", name + " ");
        const std::optional<std::uint8_t> known = ModeFromName(mode.toString().toStdString());
        if (!reader.fault && !known) {
            reader.fault = name + " mode must be \"constant\" or \"trigger\"";
        }
        channel.mode = known.value_or(0);
        channel.brightness = Byte(reader.Field(object, "brightness", kByteRange, name));
        channel.enable = Byte(reader.Field(object, "enable", kSwitchRange, name));
        channel.onDelay = Byte(reader.Field(object, "on_delay", kByteRange, name));
        channel.offDelay = Byte(reader.Field(object, "off_delay", kByteRange, name));
    }
    return block;
}

// The selected product travels in no frame; it is kept for reading only.
std::uint8_t ReadSelectedProduct(const QJsonValue& value) {
    const QString letter = value.toString();
    if (letter.size() == 1 && letter[0] >= 'A' &&
        letter[0] < QChar('A' + static_cast<int>(ProductStepBlock::kProducts))) {
        return Byte(letter[0].unicode() - 'A');
    }
    return Byte(value.toInt(0));
}

ProductStepBlock ReadProductStep(Reader& reader, const QJsonObject& root) {
    ProductStepBlock block;
    block.logo = Byte(reader.Field(root, "logo", kSwitchRange, ""));
    block.fan = Byte(reader.Field(root, "fan", kSwitchRange, ""));
    const QJsonArray channels =
        reader.Array(reader.Member(root, "channels", ""), ProductStepBlock::kChannels, "channels");
    for (std::size_t c = 0; c < ProductStepBlock::kChannels && !reader.fault; ++c) {
        const std::string name = ChannelName(c);
        const QJsonObject channel = reader.Object(channels[static_cast<int>(c)], name);
        block.products[c] = ReadSelectedProduct(channel.value("selected_product"));
        const QJsonObject products =
            reader.Object(reader.Member(channel, "products", name + " "), name + " products");
        for (std::size_t p = 0; p < ProductStepBlock::kProducts && !reader.fault; ++p) {
            const std::string product = name + " product " + ProductLetter(p).toStdString();
            const QJsonObject entry = reader.Object(
                reader.Member(products, ProductLetter(p).toLatin1().constData(), name + " "),
                product);
            const QJsonArray brightness =
                reader.Array(reader.Member(entry, "brightness", product + " "),
                             ProductStepBlock::kSteps, product + " brightness");
            const QJsonArray time = reader.Array(reader.Member(entry, "time", product + " "),
                                                 ProductStepBlock::kSteps, product + " time");
            for (std::size_t s = 0; s < ProductStepBlock::kSteps && !reader.fault; ++s) {
                const std::string step = StepName(c, p, s);
                const auto index = static_cast<int>(s);
                block.steps[c][p][s] = {
                    static_cast<std::uint16_t>(reader.Number(
                        brightness[index], kStepBrightnessRange, step + " brightness")),
                    static_cast<std::uint16_t>(
                        reader.Number(time[index], kStepTimeRange, step + " time"))};
            }
        }
    }
    return block;
}

// The first key that an object holds twice, with where it stands; QJsonDocument keeps the
// last silently. Run on text that has parsed, but checked as it goes all the same.
std::optional<std::string> DuplicateKey(const QByteArray& text) {
    struct Open {
        bool object;
        bool keyNext;  // in an object, the next string is a key
        std::set<QString> keys;
    };
    std::vector<Open> open;
    for (qsizetype at = 0; at < text.size(); ++at) {
        const char c = text[at];
        if (c == '{' || c == '[') {
            open.push_back({c == '{', c == '{', {}});
        } else if ((c == '}' || c == ']') && !open.empty()) {
            open.pop_back();
        } else if (c == ',' && !open.empty()) {
            open.back().keyNext = open.back().object;
        } else if (c == '"') {
            const qsizetype start = at;
            for (++at; at < text.size() && text[at] != '"'; ++at) {
                at += text[at] == '\\' ? 1 : 0;
            }
            if (!open.empty() && open.back().keyNext) {
                open.back().keyNext = false;
                // Escapes decoded, so that "\u0066an" is found to be "fan".
                const QString key =
                    QJsonDocument::fromJson("[" + text.mid(start, at + 1 - start) + "]")
                        .array()
                        .first()
                        .toString();
                if (!open.back().keys.insert(key).second) {
                    // Characters, not bytes: UTF-8's continuation bytes are not counted.
                    const auto characters =
                        std::count_if(text.begin(), text.begin() + start,
                                      [](char byte) { return (byte & 0xC0) != 0x80; });
                    return "key \"" + key.toStdString() + "\" appears twice, at character " +
                           std::to_string(characters);
                }
            }
        }
    }
    return std::nullopt;
}

void Compare(std::vector<std::string>& differences, const std::string& what, int wanted, int read) {
    if (wanted != read) {
        differences.push_back(what + ": " + std::to_string(wanted) + " wanted, " +
                              std::to_string(read) + " read");
    }
}

void CompareBlocks(std::vector<std::string>& out, const SixChannelBlock& wanted,
                   const SixChannelBlock& read) {
    Compare(out, "logo", wanted.logo, read.logo);
    Compare(out, "fan", wanted.fan, read.fan);
    for (std::size_t k = 0; k < wanted.channels.size(); ++k) {
        const auto& w = wanted.channels[k];
        const auto& r = read.channels[k];
        const std::string name = ChannelName(k) + " ";
        Compare(out, name + "mode", w.mode, r.mode);
        Compare(out, name + "brightness", w.brightness, r.brightness);
        Compare(out, name + "enable", w.enable, r.enable);
        Compare(out, name + "on_delay", w.onDelay, r.onDelay);
        Compare(out, name + "off_delay", w.offDelay, r.offDelay);
    }
}

void CompareBlocks(std::vector<std::string>& out, const ProductStepBlock& wanted,
                   const ProductStepBlock& read) {
    Compare(out, "logo", wanted.logo, read.logo);
    Compare(out, "fan", wanted.fan, read.fan);
    for (std::size_t c = 0; c < ProductStepBlock::kChannels; ++c) {
        for (std::size_t p = 0; p < ProductStepBlock::kProducts; ++p) {
            for (std::size_t s = 0; s < ProductStepBlock::kSteps; ++s) {
                const auto& w = wanted.steps[c][p][s];
                const auto& r = read.steps[c][p][s];
                Compare(out, StepName(c, p, s) + " brightness", w.brightness, r.brightness);
                Compare(out, StepName(c, p, s) + " time", w.time, r.time);
            }
        }
    }
}

}  // namespace

std::optional<std::string_view> ModeName(std::uint8_t mode) {
    if (mode < std::size(kModeNames)) {
        return kModeNames[mode];
    }
    return std::nullopt;
}

std::optional<std::uint8_t> ModeFromName(std::string_view name) {
    for (std::uint8_t mode = 0; mode < std::size(kModeNames); ++mode) {
        if (name == kModeNames[mode]) {
            return mode;
        }
    }
    return std::nullopt;
}

QJsonValue ModeJson(std::uint8_t mode) {
    const std::optional<std::string_view> name = ModeName(mode);
    return name ? QJsonValue(QString::fromLatin1(name->data(), static_cast<int>(name->size())))
                : QJsonValue(mode);
}

std::string_view KindName(const ParameterBlock& values) {
    return std::holds_alternative<SixChannelBlock>(values) ? kSixChannel : kProductStep;
}

QJsonObject ToJsonObject(const ControllerSettings& settings) {
    const auto* six = std::get_if<SixChannelBlock>(&settings.values);
    QJsonObject object = six != nullptr
                             ? SixChannelObject(*six)
                             : ProductStepObject(std::get<ProductStepBlock>(settings.values));
    const std::string_view kind = KindName(settings.values);
    object["format_version"] = kFormatVersion;
    object["controller"] = QString::fromLatin1(kind.data(), static_cast<int>(kind.size()));
    object["device_id"] = settings.deviceId;
    return object;
}

QByteArray ToJson(const ControllerSettings& settings) {
    return QJsonDocument(ToJsonObject(settings)).toJson(QJsonDocument::Indented);
}

std::optional<std::string> WriteFile(const std::string& path, const ControllerSettings& settings) {
    const QByteArray text = ToJson(settings);
    return WriteWhole(path, std::span(text.constData(), static_cast<std::size_t>(text.size())));
}

std::variant<ControllerSettings, Refusal> FromJson(const QByteArray& text) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError) {
        return Refusal{"not a settings file: " + error.errorString().toStdString() +
                           " at character " + std::to_string(error.offset),
                       true};
    }
    if (!document.isObject()) {
        return Refusal{"not a settings file: no JSON object", true};
    }
    if (const std::optional<std::string> key = DuplicateKey(text)) {
        return Refusal{"not a settings file: " + *key, true};
    }
    const QJsonObject root = document.object();
    Reader reader;
    const int version =
        reader.Field(root, "format_version", {1, std::numeric_limits<int>::max()}, "");
    if (!reader.fault && version > kFormatVersion) {
        return Refusal{"written in settings format " + std::to_string(version) +
                       ", newer than this program's " + std::to_string(kFormatVersion) +
                       "; use a newer lumet"};
    }
    ControllerSettings settings;
    settings.deviceId = Byte(reader.Field(root, "device_id", kDeviceIdRange, ""));
    const std::string kind = reader.Member(root, "controller", "").toString().toStdString();
    if (kind == kSixChannel) {
        settings.values = ReadSixChannel(reader, root);
    } else if (kind == kProductStep) {
        settings.values = ReadProductStep(reader, root);
    } else if (!reader.fault) {
        reader.fault = "controller must be \"six-channel\" or \"product-step\"";
    }
    if (reader.fault) {
        return Refusal{*reader.fault};
    }
    return settings;
}

std::variant<ControllerSettings, Refusal> ReadFile(const std::string& path) {
    // A product/step file, the larger kind, is about 12 KiB.
    constexpr std::size_t kLargest = 1 << 20;
    const auto read = ReadWhole(path, kLargest);
    if (const auto* reason = std::get_if<std::string>(&read)) {
        return Refusal{"cannot read " + path + ": " + *reason, true};
    }
    const QByteArray& text = std::get<QByteArray>(read);
    if (static_cast<std::size_t>(text.size()) > kLargest) {
        return Refusal{path + ": larger than any settings file", true};
    }
    auto settings = FromJson(text);
    if (auto* refusal = std::get_if<Refusal>(&settings)) {
        refusal->reason = path + ": " + refusal->reason;
    }
    return settings;
}

std::vector<std::string> Differences(const ParameterBlock& wanted, const ParameterBlock& read) {
    std::vector<std::string> differences;
    if (wanted.index() != read.index()) {
        differences.push_back("controller: " + std::string(KindName(wanted)) + " wanted, " +
                              std::string(KindName(read)) + " read");
        return differences;
    }
    std::visit(
        [&](const auto& block) {
            CompareBlocks(differences, block, std::get<std::decay_t<decltype(block)>>(read));
        },
        wanted);
    return differences;
}

}  // namespace lumet::settings
