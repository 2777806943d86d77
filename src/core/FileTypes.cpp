/*
 * Keeps a process-wide registry of file types, built once on first use with three entries, along
 * with a list of the names handed out as text. FileType builds dialog filters from its
 * ';'-separated extensions and matches file names against them. The FileTypes accessors reach the
 * entries by position or by name.
 */
#include "core/FileTypes.h"

namespace {

struct Registry {
    bool initialised = false;
    QList<FileType> all;
    QStringList registered;
};

Registry &registry()
{
    static Registry r;
    return r;
}

} // namespace

QString FileType::toText() const
{
    QStringList &reg = registry().registered;
    // Each name is recorded once, in the order it is first asked for.
    if (!reg.contains(Name))
        reg.append(Name);
    return Name;
}

QString FileType::dialogFilter() const
{
    QStringList patterns;
    for (const QString &ext : Extensions.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        patterns << QLatin1Char('*') + ext;
    // For example, Name "text" with Extensions ".txt" gives "text (*.txt)".
    return QStringLiteral("%1 (%2)").arg(Name, patterns.join(QLatin1Char(' ')));
}

bool FileType::matches(const QString &fileName) const
{
    // The suffix test ignores case: "NOTE.TXT" matches ".txt".
    for (const QString &ext : Extensions.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        if (fileName.endsWith(ext, Qt::CaseInsensitive))
            return true;
    return false;
}

namespace FileTypes {

void _Initialize()
{
    Registry &r = registry();
    // This guard makes a second call do nothing, so entries are never added twice.
    if (r.initialised)
        return;
    r.initialised = true;
    auto add = [&](FileType t) {
        r.all.append(t);
        r.all.last().toText();
    };
    add({QStringLiteral("appli"), QStringLiteral(".app"), QStringLiteral("APPL"), QStringLiteral("????"), {}, {}, {}, true});
    add({QStringLiteral("text/plain"),
         QStringLiteral(".asc;.ascii;.bas;.c;.class;.cp;.cpp;.h;.hp;.hpp;.i3;.java;.m2;.m3;.mak;.text;.txt"),
         QStringLiteral("TEXT"), QStringLiteral("????"), {}, QStringLiteral("public.text"), {}, true});
    add({QStringLiteral("text"), QStringLiteral(".txt"), QStringLiteral("TEXT"), {}, {}, {}, {}, true});
}

const QList<FileType> &pAllFileTypes()
{
    _Initialize();
    return registry().all;
}

// These positions follow the order of the add calls in _Initialize.
const FileType &QueApp() { return pAllFileTypes().at(0); }
const FileType &TextPlain() { return pAllFileTypes().at(1); }
const FileType &QueText() { return pAllFileTypes().at(2); }

QStringList Registered()
{
    return registry().registered;
}

const FileType *ByName(const QString &name)
{
    for (const FileType &t : pAllFileTypes())
        if (t.Name == name)
            return &t;
    return nullptr;
}

} // namespace FileTypes
