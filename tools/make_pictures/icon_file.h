#pragma once
// The Windows icon file (.ico) of a set of square pictures, each stored as PNG, which Windows reads
// at every size since Vista. The resource compiler puts it into the executables.

#include <QByteArray>
#include <QImage>
#include <QList>

// Sides of 1 to 256 pixels, at most 65535 pictures; an empty result when one does not fit.
QByteArray IconFile(const QList<QImage>& pictures);
