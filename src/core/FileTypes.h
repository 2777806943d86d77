#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The file kinds the file choosers filter on. A kind's text form is its name;
// the first conversion registers it with the choosers, later ones register nothing.
struct FileType {
    QString Name;
    QString Extensions; // each with its leading dot, joined by ";"
    QString MacType;
    QString MacCreator;
    QString MimeType;
    QString UTI;
    QString ConformsTo;
    bool Imported = true;

    QString toText() const;
    // "name (*.a *.b)", the filter line a file dialog shows.
    QString dialogFilter() const;
    // True when the file name ends with one of the extensions, ignoring case.
    bool matches(const QString &fileName) const;
};

namespace FileTypes {

void _Initialize();
const FileType &QueApp();
const FileType &TextPlain();
const FileType &QueText();
const QList<FileType> &pAllFileTypes();

// The kinds registered so far, by name, in order of registration.
QStringList Registered();
// The registered kind of that name, or null.
const FileType *ByName(const QString &name);

} // namespace FileTypes
