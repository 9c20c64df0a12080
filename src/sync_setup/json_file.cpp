/*
 * Checks that bytes are a JSON document whose top object has the expected Format number. When they
 * are not, it returns nothing and puts the reason in problem.
 */
#include "json_file.h"

#include <QJsonDocument>

std::optional<QJsonObject> JsonObjectOf(const QByteArray& bytes, int format, const char* kind,
                                        std::string& problem) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError) {
        problem = "not JSON: " + error.errorString().toStdString();
        return std::nullopt;
    }
    // A top array or a missing Format reads as 0 here, so it fails unless format is 0.
    if (document.object().value(QStringLiteral("Format")).toInt() != format) {
        problem = std::string("not a ") + kind + " of this version";
        return std::nullopt;
    }
    return document.object();
}
