#pragma once
// What the two sync files share: a JSON object with a format number, read whole, and written whole
// through the atomic writer only when it reads back as what was meant to be written.

#include "settings/atomic_file.h"
#include "sync_files.h"

#include <QByteArray>
#include <QJsonObject>
#include <optional>
#include <string>

// The top object of `bytes` when it is JSON of the format `format`; else nothing, and why in
// `problem` ("not a <kind> of this version").
std::optional<QJsonObject> JsonObjectOf(const QByteArray& bytes, int format, const char* kind,
                                        std::string& problem);

// The sync state holds a few hundred bytes per event: a sync of every day to 2100 with thousands of
// marks stays far below this.
inline constexpr std::uintmax_t MaxSyncFileBytes = 16u << 20;

template <class T> using JsonParser = std::optional<T> (*)(const QByteArray& bytes, std::string& problem);

template <class T> SyncFileRead<T> ReadJsonFile(const std::filesystem::path& file, JsonParser<T> parse) {
    SyncFileRead<T> result;
    const FileContents contents = ReadWholeFile(file, MaxSyncFileBytes);
    if (contents.State == FileContents::Status::Missing)
        return result;
    result.State = SyncFileRead<T>::Status::Unreadable;
    if (contents.State == FileContents::Status::Failed) {
        result.Problem = contents.Problem;
        return result;
    }
    if (std::optional<T> value = parse(QByteArray::fromStdString(contents.Bytes), result.Problem)) {
        result.State = SyncFileRead<T>::Status::Read;
        result.Value = std::move(*value);
    }
    return result;
}

// Writes `bytes` when `parse` reads them back as `value`.
template <class T>
bool WriteJsonFile(const std::filesystem::path& file, const T& value, const QByteArray& bytes,
                   JsonParser<T> parse) {
    std::string problem;
    const std::optional<T> readBack = parse(bytes, problem);
    if (!readBack || !(*readBack == value))
        return false;
    return ReplaceFileAtomically(file,
                                 std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}
