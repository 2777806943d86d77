// Path texts, links, counting and removing folder trees.
#include "util/Fncts.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace Fncts {

namespace {

const QChar Sep = QLatin1Char('\\');

// The absolute, cleaned form of a path, without following any link.
QString absolute(const QString &path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// An entry exists as named: a link counts even when its target is missing.
bool existsAsNamed(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

QString child(const QString &folder, const QString &name)
{
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

// The folders below "/" that may stand for a path text's first field: the one
// of that exact name first, then those whose names differ only in case.
QStringList volumesNamed(const QString &name)
{
    QStringList out;
    const QString exact = child(QStringLiteral("/"), name);
    if (QFileInfo(exact).isDir())
        out << exact;
    const QFileInfoList entries =
        QDir(QStringLiteral("/")).entryInfoList(QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &entry : entries)
        if (entry.fileName() != name && entry.fileName().compare(name, Qt::CaseInsensitive) == 0)
            out << entry.absoluteFilePath();
    return out;
}

} // namespace

QString AbsPath_f(const QString &path, bool markFolder)
{
    if (path.isEmpty())
        return QString();
    const QString full = absolute(path);
    // The root has no name and ends the walk up: it is left out of the text.
    const QStringList names = full.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString text = names.join(Sep);
    if (markFolder && QFileInfo(full).isDir())
        text += Sep;
    return text;
}

QString GetFitemAbsPath(const QString &pathText, bool lastNoAlias)
{
    if (pathText.isEmpty() || pathText.startsWith(Sep))
        return QString();
    QString text = pathText;
    if (text.endsWith(Sep))
        text.chop(1);
    const QStringList fields = text.split(Sep);
    const qsizetype n = fields.size();
    // Each field is one name: a field that would climb or cross folders
    // ("..", ".", a "/") names no place of the text's own chain.
    for (const QString &field : fields)
        if (field == QLatin1String(".") || field == QLatin1String("..") || field.contains(QLatin1Char('/')))
            return QString();
    const QString last = fields.last();

    QString found;
    QString fallback;
    for (const QString &volume : volumesNamed(fields.first())) {
        QString place = volume;
        bool failed = false;
        for (qsizetype i = 1; i < n - 1; ++i) {
            if (fields.at(i).isEmpty()) {
                failed = true;
                break;
            }
            place = child(place, fields.at(i));
            if (!existsAsNamed(place))
                break;
        }
        // The place reached must be there, and be a folder when a name follows.
        if (failed || !QFileInfo(place).exists() || (n > 1 && !QFileInfo(place).isDir()))
            continue;
        if (n == 1) {
            found = volume;
            break;
        }
        if (last.isEmpty())
            continue;
        if (existsAsNamed(child(place, last))) {
            found = volume;
            break;
        }
        if (fallback.isEmpty())
            fallback = volume;
    }
    const QString volume = found.isEmpty() ? fallback : found;
    if (volume.isEmpty())
        return QString();
    if (n == 1)
        return volume;
    QString place = volume;
    for (qsizetype i = 1; i < n - 1; ++i)
        place = child(place, fields.at(i));
    place = child(place, last);
    return lastNoAlias ? place : GetTargetItem_f(place);
}

bool PasNil_Existe_Alias(const QString &path, bool checkAlias)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    if (!info.exists())
        return false; // missing, or a link whose target is missing
    if (checkAlias && info.isSymLink()) {
        // A link that leads only to another link is not usable.
        return !QFileInfo(GetTargetItem_f(path)).isSymLink();
    }
    return true;
}

QString GetTargetItem_f(const QString &path)
{
    if (path.isEmpty())
        return QString();
    const QString full = absolute(path);
    const QFileInfo info(full);
    if (info.isSymLink()) {
        const QString target = info.symLinkTarget();
        if (!target.isEmpty())
            return QDir::cleanPath(target);
    }
    return full;
}

bool IsPackage_f(const QString &)
{
    return false;
}

bool DossPasPack_f(const QString &path)
{
    return !path.isEmpty() && QFileInfo(path).isDir() && !IsPackage_f(path);
}

namespace {

quint32 countBelow(const QString &folder)
{
    quint32 count = 0;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        const QFileInfo entry = it.fileInfo();
        if (!entry.fileName().startsWith(QLatin1Char('.')))
            ++count;
        // Hidden folders are still walked; links are counted, never followed.
        if (entry.isDir() && !entry.isSymLink())
            count += countBelow(entry.filePath());
    }
    return count;
}

} // namespace

quint32 CountVis_fSH(const QString &folder)
{
    if (folder.isEmpty())
        return 0;
    const QFileInfo info(folder);
    if (!info.isDir() || !info.isReadable())
        return 0;
    // The starting folder counts like any entry: unless its name is hidden.
    const QString name = QFileInfo(absolute(folder)).fileName();
    const quint32 self = name.startsWith(QLatin1Char('.')) ? 0 : 1;
    return self + countBelow(folder);
}

namespace {

bool removeTree(const QString &path, bool stopAware)
{
    if (stopAware && ArretUrg)
        return true;
    if (path.isEmpty())
        return true;
    const QFileInfo info(path);
    bool failure = false;
    // A link is removed as a file: whatever it points to is never entered.
    const bool isFolder = info.isDir() && !info.isSymLink();
    if (isFolder) {
        QStringList folders;
        QStringList others;
        const QFileInfoList entries = QDir(path).entryInfoList(
            QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
        for (const QFileInfo &entry : entries) {
            if (entry.isDir() && !entry.isSymLink())
                folders << entry.filePath();
            else
                others << entry.filePath();
        }
        for (const QString &file : others)
            if (!QFile::remove(file))
                failure = true;
        for (const QString &sub : folders) {
            if (failure)
                break;
            failure = removeTree(sub, stopAware);
        }
    }
    const bool removed = isFolder ? QDir().rmdir(path) : QFile::remove(path);
    return failure || !removed || existsAsNamed(path);
}

} // namespace

bool RemoveFileOrFolder(const QString &path, bool stopAware)
{
    if (stopAware && ArretUrg)
        return true;
    const bool failed = removeTree(path, stopAware);
    if (failed && stopAware)
        ArretUrg = true;
    return failed;
}

namespace {
constexpr QFileDevice::Permissions FichierPrive = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
} // namespace

bool EcrireFichierAtomique(const QString &chemin, const QByteArray &octets, bool garderBak, bool prive)
{
    QSaveFile f(chemin);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    if (prive)
        f.setPermissions(FichierPrive);
    if (f.write(octets) != octets.size() || !f.flush() || f.size() != octets.size()) {
        f.cancelWriting();
        return false;
    }
    if (garderBak) {
        // The previous file, copied whole before it is replaced. A copy that
        // cannot be made does not stop the save: the replacement stays atomic.
        QFile ancien(chemin);
        if (ancien.open(QIODevice::ReadOnly)) {
            const QByteArray avant = ancien.readAll();
            if (ancien.error() == QFileDevice::NoError) {
                QSaveFile bak(chemin + QStringLiteral(".bak"));
                if (bak.open(QIODevice::WriteOnly)) {
                    if (prive)
                        bak.setPermissions(FichierPrive);
                    if (bak.write(avant) == avant.size())
                        bak.commit();
                    else
                        bak.cancelWriting();
                }
            }
        }
    }
    if (!f.commit())
        return false;
    if (prive)
        QFile::setPermissions(chemin, FichierPrive);
    return true;
}

} // namespace Fncts
