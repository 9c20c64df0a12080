/*
 * Packs square pictures into a Windows icon file: each one is first encoded as a 32-bit PNG, then
 * a header and one directory entry per picture are written, and the PNG data follows in the same
 * order. Each entry's offset is the running sum of the sizes before it.
 */
#include "icon_file.h"

#include <QBuffer>
#include <QtEndian>

namespace {

// Writes the value's bytes least significant first, as the icon format needs on any host.
void AppendLittle16(QByteArray& bytes, quint16 value) {
    const quint16 little = qToLittleEndian(value);
    bytes.append(reinterpret_cast<const char*>(&little), sizeof little);
}

void AppendLittle32(QByteArray& bytes, quint32 value) {
    const quint32 little = qToLittleEndian(value);
    bytes.append(reinterpret_cast<const char*>(&little), sizeof little);
}

} // namespace

QByteArray IconFile(const QList<QImage>& pictures) {
    // The picture count must fit the header's 16-bit field.
    if (pictures.isEmpty() || pictures.size() > 0xFFFF)
        return {};
    QList<QByteArray> encoded;
    for (const QImage& picture : pictures) {
        if (picture.width() < 1 || picture.width() > 256 || picture.height() != picture.width())
            return {};
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (!picture.convertToFormat(QImage::Format_ARGB32).save(&buffer, "PNG"))
            return {};
        encoded.append(png);
    }
    // ICONDIR, then one 16-byte ICONDIRENTRY per picture, then the pictures; a side of 256 is written 0.
    QByteArray file;
    AppendLittle16(file, 0);
    AppendLittle16(file, 1);
    AppendLittle16(file, static_cast<quint16>(pictures.size()));
    // The first picture starts after the 6-byte header and all entries; for six pictures that is 6
    // + 96 = 102.
    quint32 offset = 6 + 16 * static_cast<quint32>(pictures.size());
    for (qsizetype index = 0; index < pictures.size(); ++index) {
        const int side = pictures[index].width();
        // The width and height fields are one byte each, so a side of 256 cannot be written and is
        // stored as 0.
        file.append(static_cast<char>(side == 256 ? 0 : side));
        file.append(static_cast<char>(side == 256 ? 0 : side));
        file.append('\0'); // no palette
        file.append('\0');
        AppendLittle16(file, 1);  // colour planes
        AppendLittle16(file, 32); // bits per pixel
        AppendLittle32(file, static_cast<quint32>(encoded[index].size()));
        AppendLittle32(file, offset);
        offset += static_cast<quint32>(encoded[index].size());
    }
    for (const QByteArray& png : encoded)
        file.append(png);
    return file;
}
