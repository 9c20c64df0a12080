/*
 * Reads and writes the sync settings as an indented JSON object of format 1, and edits the
 * calendar options by option name. Parsed is both the reader and the check that WriteSyncSettings
 * runs on Serialized output before the atomic write, so settings Parsed rejects are never written.
 * The option helpers count "--NAME" and "--NAME=VALUE" as the same option. Setting one form
 * therefore removes every earlier form of it first.
 */
#include "sync_settings.h"

#include "json_file.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <optional>

namespace {

constexpr int Format = 1;

QString SwitchText(const QString& name) {
    return QStringLiteral("--") + name;
}

// With name "rdo", both "--rdo" and "--rdo=x" match, but "--rdox" does not: the stem must end the
// option or be followed by '='.
bool IsOptionNamed(const QString& option, const QString& name) {
    const QString stem = SwitchText(name);
    return option == stem || option.startsWith(stem + QLatin1Char('='));
}

QByteArray Serialized(const SyncSettings& settings) {
    QJsonObject object{
        {QStringLiteral("Format"), Format},
        {QStringLiteral("Url"), settings.Url},
        {QStringLiteral("User"), settings.User},
        {QStringLiteral("PasswordCommand"), settings.PasswordCommand},
        {QStringLiteral("AllowHttp"), settings.AllowHttp},
        {QStringLiteral("CalendarOptions"), QJsonArray::fromStringList(settings.CalendarOptions)}};
    return QJsonDocument(object).toJson(QJsonDocument::Indented);
}

// The settings in `bytes`, or why they cannot be read.
std::optional<SyncSettings> Parsed(const QByteArray& bytes, std::string& problem) {
    const std::optional<QJsonObject> file = JsonObjectOf(bytes, Format, "sync settings file", problem);
    if (!file)
        return std::nullopt;
    const QJsonObject& object = *file;
    SyncSettings settings;
    const QJsonValue url = object.value(QStringLiteral("Url"));
    settings.Url = url.toString();
    // A missing or non-string Url converts to an empty string, so both cases fail here.
    if (!url.isString() || settings.Url.isEmpty()) {
        problem = "no URL";
        return std::nullopt;
    }
    // A missing or wrongly typed User, PasswordCommand or AllowHttp reads as empty or false
    // instead of failing.
    settings.User = object.value(QStringLiteral("User")).toString();
    settings.PasswordCommand = object.value(QStringLiteral("PasswordCommand")).toString();
    settings.AllowHttp = object.value(QStringLiteral("AllowHttp")).toBool();
    // A missing CalendarOptions reads as an empty array. A single entry that is not a string
    // starting with "--" rejects the whole file.
    for (const QJsonValue option : object.value(QStringLiteral("CalendarOptions")).toArray()) {
        if (!option.isString() || !option.toString().startsWith(QStringLiteral("--"))) {
            problem = "a calendar option that is not --NAME or --NAME=VALUE";
            return std::nullopt;
        }
        settings.CalendarOptions.append(option.toString());
    }
    return settings;
}

} // namespace

bool SyncSettings::HasOption(const QString& name) const {
    for (const QString& option : CalendarOptions) {
        if (IsOptionNamed(option, name))
            return true;
    }
    return false;
}

// Returns the first "--NAME=" match: "--remind=18:00" with name "remind" gives "18:00". A bare
// "--NAME" has no '=' and gives empty, the same as no option.
QString SyncSettings::OptionValue(const QString& name) const {
    const QString prefix = SwitchText(name) + QLatin1Char('=');
    for (const QString& option : CalendarOptions) {
        if (option.startsWith(prefix))
            return option.mid(prefix.size());
    }
    return {};
}

void SyncSettings::SetSwitch(const QString& name, bool on) {
    // Every form of the option is removed before the new one is appended, so the option appears at
    // most once and moves to the end of the list.
    CalendarOptions.removeIf([&](const QString& option) { return IsOptionNamed(option, name); });
    if (on)
        CalendarOptions.append(SwitchText(name));
}

void SyncSettings::SetValue(const QString& name, const QString& value) {
    CalendarOptions.removeIf([&](const QString& option) { return IsOptionNamed(option, name); });
    if (!value.isEmpty())
        CalendarOptions.append(SwitchText(name) + QLatin1Char('=') + value);
}

SyncSettingsFile ReadSyncSettings(const std::filesystem::path& file) {
    return ReadJsonFile<SyncSettings>(file, Parsed);
}

// The serialized bytes must read back equal to settings. An option written as "rdo" without "--"
// fails that check, and false comes back with the file untouched.
bool WriteSyncSettings(const std::filesystem::path& file, const SyncSettings& settings) {
    return WriteJsonFile<SyncSettings>(file, settings, Serialized(settings), Parsed);
}
