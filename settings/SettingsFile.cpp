/*
 * Turns a controller's settings into indented JSON text and back, and lists how two parameter
 * blocks differ. Writing walks a six-channel or a product/step block through its field tables,
 * putting each field under its name as a value name where the field has one, else as a number.
 * Reading parses with QJsonDocument, refuses duplicate keys and newer format versions, then reads
 * every field through Reader, which keeps only the first fault so that one message names where the
 * file went wrong. ReadFile and WriteFile wrap these around whole-file reads and writes, and
 * Differences compares the same fields, naming places as "channel 1 product A step 1".
 */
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

// The values of "controller" that choose the block kind, both when writing and when reading.
constexpr std::string_view kSixChannel = "six-channel";
constexpr std::string_view kProductStep = "product-step";

// QLatin1String views `name`'s bytes without copying, so the key is used at once as a JSON key.
QLatin1String Key(std::string_view name) {
    return QLatin1String(name.data(), static_cast<qsizetype>(name.size()));
}

// Products are lettered from 'A': product 0 is "A" and product 2 is "C"; nothing here bounds
// `product`, so callers keep it below kProducts.
QString ProductLetter(std::size_t product) {
    return QString(QChar('A' + static_cast<int>(product)));
}

// Names shown to the user count from 1: channel index 0 is "channel 1".
std::string ChannelName(std::size_t channel) {
    return "channel " + std::to_string(channel + 1);
}

// For example channel 1, product 2, step 0 gives "channel 2 product C step 1".
std::string StepName(std::size_t channel, std::size_t product, std::size_t step) {
    return ChannelName(channel) + " product " + ProductLetter(product).toStdString() + " step " +
           std::to_string(step + 1);
}

// Each of `fields` of `owner` into `object`, by name.
template <typename Owner, typename Value, std::size_t N>
void PutFields(QJsonObject& object, const Field<Owner, Value> (&fields)[N], const Owner& owner) {
    for (const Field<Owner, Value>& field : fields) {
        // The value is read as an int whatever the field's type, and is written as its name when
        // ValueName gives one, else as the number.
        const int value = owner.*field.member;
        object[Key(field.name)] = ValueJson(field.ValueName(value), value);
    }
}

// The channel objects go into "channels" in block order, and the block's switch fields sit beside
// that list at the top level.
QJsonObject SixChannelObject(const SixChannelBlock& block) {
    QJsonArray channels;
    for (const SixChannelBlock::Channel& channel : block.channels) {
        QJsonObject object;
        PutFields(object, kChannelFields, channel);
        channels.append(object);
    }
    QJsonObject object{{"channels", channels}};
    PutFields(object, kSwitchFields<SixChannelBlock>, block);
    return object;
}

QJsonObject ProductStepObject(const ProductStepBlock& block) {
    QJsonArray channels;
    // Each channel holds its products keyed by letter, and each product holds one list per step
    // field rather than one object per step.
    for (std::size_t c = 0; c < ProductStepBlock::kChannels; ++c) {
        QJsonObject products;
        for (std::size_t p = 0; p < ProductStepBlock::kProducts; ++p) {
            // Per field, the values of the product's steps in order.
            QJsonObject entry;
            for (const StepField& field : kStepFields) {
                QJsonArray values;
                for (const ProductStepBlock::Step& step : block.steps[c][p]) {
                    values.append(step.*field.member);
                }
                entry[Key(field.name)] = values;
            }
            products[ProductLetter(p)] = entry;
        }
        // A selected product below kProducts is written as its letter; any other byte is written
        // as its number, so it is kept as it was.
        const std::uint8_t selected = block.products[c];
        channels.append(QJsonObject{{"selected_product", selected < ProductStepBlock::kProducts
                                                             ? QJsonValue(ProductLetter(selected))
                                                             : QJsonValue(selected)},
                                    {"products", products}});
    }
    QJsonObject object{{"channels", channels}};
    PutFields(object, kSwitchFields<ProductStepBlock>, block);
    return object;
}

// Reads values and keeps the first fault, named by where it lies.
class Reader {
public:
    // The first fault, or none; later calls to Fault keep it, and Number then returns 0 without
    // looking.
    std::optional<std::string> fault;

    QJsonValue Member(const QJsonObject& object, std::string_view key, const std::string& where) {
        const QJsonValue value = object.value(Key(key));
        // The undefined value is still returned, so the steps that follow run on with it while the
        // fault already kept is the one reported.
        if (value.isUndefined()) {
            Fault(where + std::string(key) + " is missing");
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
        // A wrong type and a wrong length give the same message; the callers stop their loops once
        // a fault is kept, so a short list is never indexed.
        if (!value.isArray() || static_cast<std::size_t>(value.toArray().size()) != size) {
            Fault(what + " must be a list of " + std::to_string(size));
        }
        return value.toArray();
    }
    int Number(const QJsonValue& value, Range range, const std::string& what) {
        if (fault) {
            return 0;
        }
        // The -1.5 fallback is never taken as a result: a value that is not a double faults on the
        // next line. 2.5 fails the whole-number test, 3.0 passes it.
        const double number = value.toDouble(-1.5);
        if (!value.isDouble() || std::floor(number) != number) {
            Fault(what + " must be a whole number");
            return 0;
        }
        // Compared as read: a number past any integer type must not be converted first.
        if (number < range.min || number > range.max) {
            // Seventeen significant digits print a large value such as 4294967296 exactly as it
            // was read.
            Fault(what + ": " + QString::number(number, 'g', 17).toStdString() +
                  " is out of range " + std::to_string(range.min) + "-" +
                  std::to_string(range.max));
            return 0;
        }
        return static_cast<int>(number);
    }
    int Field(const QJsonObject& object, std::string_view key, Range range,
              const std::string& owner) {
        // An owner of "channel 1" gives messages such as "channel 1 <key> is missing"; an empty
        // owner gives just the key.
        const std::string where = owner.empty() ? "" : owner + " ";
        return Number(Member(object, key, where), range, where + std::string(key));
    }
    // A field's value by its name, or a number within its range when it names no values.
    template <typename Owner, typename Value>
    Value Named(const QJsonObject& object, const lumet::Field<Owner, Value>& field,
                const std::string& owner) {
        // A field with no value names is a plain number checked against its range.
        if (field.valueNames.empty()) {
            return static_cast<Value>(Field(object, field.name, field.range, owner));
        }
        const std::string where = owner.empty() ? "" : owner + " ";
        const QJsonValue value = Member(object, field.name, where);
        const std::optional<Value> known = field.FromName(value.toString().toStdString());
        if (!known) {
            std::vector<std::string> quoted;
            for (const std::string_view name : field.valueNames) {
                quoted.push_back('"' + std::string(name) + '"');
            }
            // With names a, b and c this reads: <field> must be "a", "b" or "c".
            Fault(where + std::string(field.name) + " must be " + Alternatives(quoted));
        }
        // 0 is only a placeholder: the fault kept already makes the whole read a refusal.
        return known.value_or(0);
    }
    template <typename Owner, typename Value, std::size_t N>
    void Fields(const QJsonObject& object, const lumet::Field<Owner, Value> (&fields)[N],
                Owner& into, const std::string& owner) {
        for (const lumet::Field<Owner, Value>& field : fields) {
            into.*field.member = Named(object, field, owner);
        }
    }

private:
    void Fault(std::string text) {
        if (!fault) {
            fault = std::move(text);
        }
    }
};

// A value above 255 wraps modulo 256, so 256 becomes 0.
std::uint8_t Byte(int value) {
    return static_cast<std::uint8_t>(value);
}

// The switch fields are read first, then the fixed-length channel list; the channel loop ends at
// the first fault.
SixChannelBlock ReadSixChannel(Reader& reader, const QJsonObject& root) {
    SixChannelBlock block;
    reader.Fields(root, kSwitchFields<SixChannelBlock>, block, "");
    const QJsonArray channels =
        reader.Array(reader.Member(root, "channels", ""), block.channels.size(), "channels");
    for (std::size_t k = 0; k < block.channels.size() && !reader.fault; ++k) {
        const std::string name = ChannelName(k);
        const QJsonObject object = reader.Object(channels[static_cast<int>(k)], name);
        reader.Fields(object, kChannelFields, block.channels[k], name);
    }
    return block;
}

// The selected product travels in no frame; it is kept for reading only.
std::uint8_t ReadSelectedProduct(const QJsonValue& value) {
    // "B" gives 1 and a number such as 7 gives 7; any other string reads as 0, and no fault is
    // kept for this value.
    const QString letter = value.toString();
    if (letter.size() == 1 && letter[0] >= 'A' &&
        letter[0] < QChar('A' + static_cast<int>(ProductStepBlock::kProducts))) {
        return Byte(letter[0].unicode() - 'A');
    }
    return Byte(value.toInt(0));
}

// Each product's step lists are all checked to hold kSteps values before any step is read, so
// values[f][s] lies within a checked list whenever no fault is kept.
ProductStepBlock ReadProductStep(Reader& reader, const QJsonObject& root) {
    ProductStepBlock block;
    reader.Fields(root, kSwitchFields<ProductStepBlock>, block, "");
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
                reader.Member(products, ProductLetter(p).toStdString(), name + " "), product);
            // One list per step field, in the order of kStepFields.
            std::array<QJsonArray, std::size(kStepFields)> values;
            for (std::size_t f = 0; f < values.size(); ++f) {
                const std::string what = product + " " + std::string(kStepFields[f].name);
                values[f] = reader.Array(reader.Member(entry, kStepFields[f].name, product + " "),
                                         ProductStepBlock::kSteps, what);
            }
            for (std::size_t s = 0; s < ProductStepBlock::kSteps && !reader.fault; ++s) {
                const std::string step = StepName(c, p, s);
                for (std::size_t f = 0; f < values.size(); ++f) {
                    const StepField& field = kStepFields[f];
                    // Number has already checked the value against the field's range; after a
                    // fault it is 0.
                    block.steps[c][p][s].*field.member = static_cast<std::uint16_t>(
                        reader.Number(values[f][static_cast<int>(s)], field.range,
                                      step + " " + std::string(field.name)));
                }
            }
        }
    }
    return block;
}

// The first key that an object holds twice, with where it stands; QJsonDocument keeps the
// last silently. Run on text that has parsed, but checked as it goes all the same.
std::optional<std::string> DuplicateKey(const QByteArray& text) {
    // One entry per open brace or bracket; keyNext is true at an object's start and after each
    // comma inside an object, so the next string is its key, while a value string comes after a
    // colon, when keyNext is false.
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
            // The inner loop skips the whole string, so braces, brackets and commas inside strings
            // change nothing.
            for (++at; at < text.size() && text[at] != '"'; ++at) {
                // A backslash skips the byte after it, so an escaped quote does not end the
                // string.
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
    // For example "channel 1 <field>: 5 wanted, 7 read".
    if (wanted != read) {
        differences.push_back(what + ": " + std::to_string(wanted) + " wanted, " +
                              std::to_string(read) + " read");
    }
}

// `owner` names the fields' owner, with a space after it, or is empty.
template <typename Owner, typename Value, std::size_t N>
void CompareFields(std::vector<std::string>& out, const std::string& owner,
                   const Field<Owner, Value> (&fields)[N], const Owner& wanted, const Owner& read) {
    for (const Field<Owner, Value>& field : fields) {
        Compare(out, owner + std::string(field.name), wanted.*field.member, read.*field.member);
    }
}

// Fields are compared in the order they are read, one line for each field that differs.
void CompareBlocks(std::vector<std::string>& out, const SixChannelBlock& wanted,
                   const SixChannelBlock& read) {
    CompareFields(out, "", kSwitchFields<SixChannelBlock>, wanted, read);
    for (std::size_t k = 0; k < wanted.channels.size(); ++k) {
        CompareFields(out, ChannelName(k) + " ", kChannelFields, wanted.channels[k],
                      read.channels[k]);
    }
}

// Every step of every product of every channel is compared, each named as in StepName.
void CompareBlocks(std::vector<std::string>& out, const ProductStepBlock& wanted,
                   const ProductStepBlock& read) {
    CompareFields(out, "", kSwitchFields<ProductStepBlock>, wanted, read);
    for (std::size_t c = 0; c < ProductStepBlock::kChannels; ++c) {
        for (std::size_t p = 0; p < ProductStepBlock::kProducts; ++p) {
            for (std::size_t s = 0; s < ProductStepBlock::kSteps; ++s) {
                CompareFields(out, StepName(c, p, s) + " ", kStepFields, wanted.steps[c][p][s],
                              read.steps[c][p][s]);
            }
        }
    }
}

}  // namespace

std::optional<std::string_view> ModeName(std::uint8_t mode) {
    return kModeField.ValueName(mode);
}

QJsonValue ValueJson(std::optional<std::string_view> name, int value) {
    // The value name when there is one, else the number itself.
    return name
               ? QJsonValue(QString::fromLatin1(name->data(), static_cast<qsizetype>(name->size())))
               : QJsonValue(value);
}

QJsonValue ModeJson(std::uint8_t mode) {
    return ValueJson(ModeName(mode), mode);
}

std::string Alternatives(const std::vector<std::string>& words) {
    std::string text;
    for (std::size_t k = 0; k < words.size(); ++k) {
        // {"a"} gives "a", {"a", "b"} gives "a or b", {"a", "b", "c"} gives "a, b or c", and an
        // empty list gives "".
        text += (k == 0 ? "" : k + 1 == words.size() ? " or " : ", ") + words[k];
    }
    return text;
}

std::string_view KindName(const ParameterBlock& values) {
    // Any block that is not six-channel is named product-step.
    return std::holds_alternative<SixChannelBlock>(values) ? kSixChannel : kProductStep;
}

QJsonObject ToJsonObject(const ControllerSettings& settings) {
    const auto* six = std::get_if<SixChannelBlock>(&settings.values);
    QJsonObject object = six != nullptr
                             ? SixChannelObject(*six)
                             : ProductStepObject(std::get<ProductStepBlock>(settings.values));
    const std::string_view kind = KindName(settings.values);
    // These keys are set after the block's object is built, so they replace any block field of the
    // same name.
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
    // The checks run in order: parse errors, then a root that is no object, then duplicate keys,
    // all before any value is read; these refusals pass true as their second value.
    if (error.error != QJsonParseError::NoError) {
        return Refusal{"not a settings file: " + error.errorString().toStdString() +
                           " at character " + std::to_string(error.offset),
                       true};
    }
    if (!document.isObject()) {
        return Refusal{"not a settings file: no JSON object", true};
    }
    // Only text that parsed reaches the duplicate scan, whose bracket counting assumes well-formed
    // JSON.
    if (const std::optional<std::string> key = DuplicateKey(text)) {
        return Refusal{"not a settings file: " + *key, true};
    }
    const QJsonObject root = document.object();
    Reader reader;
    // The version is read first so that a newer file is refused with its version, not with a fault
    // from a field this program does not know; 0 or less is a fault.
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
    // Checked again on the text returned, so more than kLargest bytes is refused here too.
    if (static_cast<std::size_t>(text.size()) > kLargest) {
        return Refusal{path + ": larger than any settings file", true};
    }
    auto settings = FromJson(text);
    if (auto* refusal = std::get_if<Refusal>(&settings)) {
        // The file's path is put in front of every refusal's reason.
        refusal->reason = path + ": " + refusal->reason;
    }
    return settings;
}

std::vector<std::string> Differences(const ParameterBlock& wanted, const ParameterBlock& read) {
    std::vector<std::string> differences;
    // Blocks of different kinds give a single line and no field comparison.
    if (wanted.index() != read.index()) {
        differences.push_back("controller: " + std::string(KindName(wanted)) + " wanted, " +
                              std::string(KindName(read)) + " read");
        return differences;
    }
    std::visit(
        [&](const auto& block) {
            // The indices are equal here, so std::get finds the same alternative in `read`.
            CompareBlocks(differences, block, std::get<std::decay_t<decltype(block)>>(read));
        },
        wanted);
    return differences;
}

}  // namespace lumet::settings
