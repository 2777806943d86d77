#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

// One row of the program's fixed list of text encodings.
struct TextEncod {
    QString Name;         // the name shown to the user
    QString InternetName; // the charset name used in mail headers, e.g. "ISO-8859-1"
    QByteArray Converter; // name handed to the converter; empty when no converter on this system handles it
    QStringList Aliases;  // other charset names that mail uses for the same character set
    bool ParIconv = false; // the converter is glibc iconv's (ICU has no converter of that name)

    bool HasConverter() const { return !Converter.isEmpty(); }
    // True when `charset` names this row: the internet name or one of the
    // aliases, compared whole, letter case ignored.
    bool Nomme(QStringView charset) const;
};
