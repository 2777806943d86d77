/*
 * Loads the program's sounds, pictures and text tables from one resource folder on first request
 * and caches them in a single static Store. Each named accessor goes through sound, picture or
 * text, which build the path with pathOf and pass failures to report. Sounds and texts are tried
 * once, failures included; a failing picture is loaded again on each call but reported once. A
 * folder set after a load changes nothing already cached until ResetCache.
 */
#include "core/Ressources.h"

#include "platform/ResourceDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QPixmap>
#include <QSet>
#include <QtDebug>

#include <map>
#include <memory>

namespace Ressources {

namespace {

struct SoundSlot {
    bool tried = false;
    std::unique_ptr<platform::Sound> sound;
};

struct TextSlot {
    bool tried = false;
    QString text;
};

struct Store {
    QString folder;
    // folderSet lets SetFolder fix even an empty folder, which Folder then keeps instead of asking
    // the platform.
    bool folderSet = false;
    std::function<void(const QString &)> reporter;
    std::map<QString, SoundSlot> sounds;
    QHash<QString, TextSlot> texts;
    // Held by pointer, so the QIcon addresses handed out stay valid when the hash grows.
    QHash<QString, std::shared_ptr<QIcon>> pictures;
    QSet<QString> reported; // a failing picture is retried, but reported once
};

Store &store()
{
    static Store s;
    return s;
}

QString pathOf(const QString &fileName)
{
    return QDir(Folder()).filePath(fileName);
}

void report(const QString &fileName, const QString &why)
{
    Store &s = store();
    // The folder is checked on every report, so one folder message replaces all the per-file ones;
    // "/" is its key in reported.
    if (!QFileInfo(Folder()).isDir()) {
        // Without the folder every file is missing: say so once, naming the folder.
        const QString folderKey = QStringLiteral("/");
        if (s.reported.contains(folderKey))
            return;
        s.reported.insert(folderKey);
        const QString message = QStringLiteral("The program's resource folder is missing or unreadable: %1\n"
                                               "Sounds, pictures and text tables cannot be loaded.")
                                    .arg(QDir::toNativeSeparators(Folder()));
        if (s.reporter)
            s.reporter(message);
        else
            qWarning().noquote() << message;
        return;
    }
    // Each file name is reported at most once until ResetCache, however often its load fails.
    if (s.reported.contains(fileName))
        return;
    s.reported.insert(fileName);
    const QString message = QStringLiteral("The program's file \"%1\" could not be loaded (%2).\nIt was looked for in: %3")
                                .arg(fileName, why, QDir::toNativeSeparators(Folder()));
    if (s.reporter)
        s.reporter(message);
    else
        qWarning().noquote() << message;
}

platform::Sound *sound(const QString &name)
{
    // operator[] creates an untried slot on first use, so the file is read only on a name's first
    // request.
    SoundSlot &slot = store().sounds[name];
    if (!slot.tried) {
        slot.tried = true;
        const QString file = name + QStringLiteral(".wav");
        QString why;
        slot.sound = platform::Sound::Load(pathOf(file), &why);
        if (!slot.sound)
            report(file, why);
    }
    return slot.sound.get();
}

const QIcon *picture(const QString &name)
{
    std::shared_ptr<QIcon> &slot = store().pictures[name];
    // Only a successful load is cached; after a failure the slot stays null and the next call
    // reads the files again.
    if (slot)
        return slot.get();
    const QString plainFile = name + QStringLiteral(".png");
    QPixmap plain;
    if (!plain.load(pathOf(plainFile), "PNG")) {
        report(plainFile, QFileInfo::exists(pathOf(plainFile)) ? QStringLiteral("not a readable PNG picture")
                                                                : QStringLiteral("missing"));
        return nullptr;
    }
    auto icon = std::make_shared<QIcon>();
    icon->addPixmap(plain);
    // The 2x and 3x files carry their device pixel ratio so QIcon can pick them on dense screens;
    // a missing one is reported, but the icon is still returned with the plain picture.
    for (int density : {2, 3}) {
        const QString file = QStringLiteral("%1@%2x.png").arg(name).arg(density);
        QPixmap dense;
        if (dense.load(pathOf(file), "PNG")) {
            dense.setDevicePixelRatio(density);
            icon->addPixmap(dense);
        } else {
            report(file, QFileInfo::exists(pathOf(file)) ? QStringLiteral("not a readable PNG picture")
                                                         : QStringLiteral("missing"));
        }
    }
    slot = icon;
    return slot.get();
}

QString text(const QString &fileName)
{
    TextSlot &slot = store().texts[fileName];
    if (!slot.tried) {
        slot.tried = true;
        QFile file(pathOf(fileName));
        const QFileInfo info(file.fileName());
        // The reason reported is the first check that fails: missing, then not a regular file,
        // then an open failure; each leaves the text empty.
        if (!info.exists())
            report(fileName, QStringLiteral("missing"));
        else if (!info.isFile())
            report(fileName, QStringLiteral("not a regular file"));
        else if (!file.open(QIODevice::ReadOnly))
            report(fileName, QStringLiteral("unreadable"));
        else
            slot.text = QString::fromUtf8(file.readAll());
    }
    return slot.text;
}

} // namespace

void SetFolder(const QString &folder)
{
    store().folder = folder;
    store().folderSet = true;
}

QString Folder()
{
    Store &s = store();
    if (!s.folderSet) {
        s.folder = platform::ResourceDir();
        s.folderSet = true;
    }
    return s.folder;
}

void SetProblemReporter(std::function<void(const QString &)> reporter)
{
    store().reporter = std::move(reporter);
}

// The folder and the reporter are kept. Sound and picture pointers returned before this call no
// longer point to live objects.
void ResetCache()
{
    Store &s = store();
    s.sounds.clear();
    s.texts.clear();
    s.pictures.clear();
    s.reported.clear();
}

// Each sound is "<name>.wav" in the folder, or null when it could not be loaded.
platform::Sound *Bop() { return sound(QStringLiteral("Bop")); }
platform::Sound *Msg() { return sound(QStringLiteral("Msg")); }
platform::Sound *RadioBeep_t() { return sound(QStringLiteral("RadioBeep_t")); }
platform::Sound *TuutTuut() { return sound(QStringLiteral("TuutTuut")); }
platform::Sound *Whit() { return sound(QStringLiteral("Whit")); }
platform::Sound *Zoum() { return sound(QStringLiteral("Zoum")); }
platform::Sound *Mail_Sent_t() { return sound(QStringLiteral("Mail_Sent_t")); }

// Each picture is "<name>.png" plus optional @2x and @3x files, or null when the plain file fails.
const QIcon *IconApp_128() { return picture(QStringLiteral("IconApp_128")); }
const QIcon *ImgConnect() { return picture(QStringLiteral("ImgConnect")); }
const QIcon *PtitPointRouge() { return picture(QStringLiteral("PtitPointRouge")); }
const QIcon *PtitPointGris() { return picture(QStringLiteral("PtitPointGris")); }
const QIcon *PtitPointVert() { return picture(QStringLiteral("PtitPointVert")); }
const QIcon *DevLogo() { return picture(QStringLiteral("DevLogo")); }

// Each table is the whole file read as UTF-8, empty when it could not be read.
QString Z_ListeCodeUTF8() { return text(QStringLiteral("Z_ListeCodeUTF8.txt")); }
QString Z_Tab_Dec_Hor() { return text(QStringLiteral("Z_Tab_Dec_Hor.txt")); }
QString Z_hexa_to_utf8() { return text(QStringLiteral("Z_hexa_to_utf8.txt")); }
QString Z_octal_Escaped_To_text() { return text(QStringLiteral("Z_octal_Escaped_To_text.txt")); }

} // namespace Ressources
