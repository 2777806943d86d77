#pragma once
#include <QByteArray>
#include <QString>

// One row of the program's fixed list of text encodings.
struct TextEncod {
    QString Name;         // the name shown to the user
    QString InternetName; // the charset name used in mail headers, e.g. "ISO-8859-1"
    QByteArray Converter; // name handed to the converter; empty when no converter on this system handles it
};
