#include "sync_settings.h"

#include "settings/atomic_file.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <optional>

namespace {

constexpr int Format = 1;

QString SwitchText(const QString& name) {
    return QStringLiteral("--") + name;
}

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
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError) {
        problem = "not JSON: " + error.errorString().toStdString();
        return std::nullopt;
    }
    const QJsonObject object = document.object();
    if (object.value(QStringLiteral("Format")).toInt() != Format) {
        problem = "not a sync settings file of this version";
        return std::nullopt;
    }
    SyncSettings settings;
    const QJsonValue url = object.value(QStringLiteral("Url"));
    settings.Url = url.toString();
    if (!url.isString() || settings.Url.isEmpty()) {
        problem = "no URL";
        return std::nullopt;
    }
    settings.User = object.value(QStringLiteral("User")).toString();
    settings.PasswordCommand = object.value(QStringLiteral("PasswordCommand")).toString();
    settings.AllowHttp = object.value(QStringLiteral("AllowHttp")).toBool();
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

QString SyncSettings::OptionValue(const QString& name) const {
    const QString prefix = SwitchText(name) + QLatin1Char('=');
    for (const QString& option : CalendarOptions) {
        if (option.startsWith(prefix))
            return option.mid(prefix.size());
    }
    return {};
}

void SyncSettings::SetSwitch(const QString& name, bool on) {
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
    SyncSettingsFile result;
    const FileContents contents = ReadWholeFile(file);
    if (contents.State == FileContents::Status::Missing)
        return result;
    if (contents.State == FileContents::Status::Failed) {
        result.State = SyncSettingsFile::Status::Unreadable;
        result.Problem = "it cannot be read";
        return result;
    }
    const std::optional<SyncSettings> settings =
        Parsed(QByteArray::fromStdString(contents.Bytes), result.Problem);
    result.State = settings ? SyncSettingsFile::Status::Read : SyncSettingsFile::Status::Unreadable;
    if (settings)
        result.Settings = *settings;
    return result;
}

bool WriteSyncSettings(const std::filesystem::path& file, const SyncSettings& settings) {
    const QByteArray bytes = Serialized(settings);
    std::string problem;
    const std::optional<SyncSettings> readBack = Parsed(bytes, problem);
    if (!readBack || !(*readBack == settings))
        return false;
    return ReplaceFileAtomically(file,
                                 std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}
