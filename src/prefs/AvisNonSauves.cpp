#include "prefs/AvisNonSauves.h"

#include "prefs/PrefsFichier.h"
#include "util/Fncts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <unistd.h>

namespace Prefs {

namespace {

// A notice of this user's: a plain file of theirs, never a link (the
// temporary folder is everybody's: a link there could point anywhere).
bool AvisAMoi(const QString &chemin)
{
    const QFileInfo fi(chemin);
    return fi.isFile() && !fi.isSymLink() && fi.ownerId() == ::getuid();
}

} // namespace

QStringList LieuxAvis(const AppState &app)
{
    QStringList lieux;
    const QString dossier = DossierPrefReel(app);
    if (!dossier.isEmpty())
        lieux << dossier;
    const QString donnees = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (!donnees.isEmpty())
        lieux << QDir(donnees).filePath(QStringLiteral("Sordane"));
    lieux << QDir::tempPath();
    return lieux;
}

QString TexteAvisNonSauves(const QStringList &fichiers, const QDateTime &quand)
{
    QString texte = QStringLiteral("When the system asked Sordane to quit (%1), these files could not be saved; "
                                   "they still hold what they held before that session's changes:")
                        .arg(TexteDateSQL(quand));
    for (const QString &f : fichiers)
        texte += QStringLiteral("\r\n") + QDir::toNativeSeparators(f);
    return texte + QStringLiteral("\r\n");
}

QString EcrireAvisNonSauves(const QStringList &lieux, const QStringList &fichiers, const QDateTime &quand)
{
    const QByteArray avis = TexteAvisNonSauves(fichiers, quand).toUtf8();
    for (const QString &lieu : lieux) {
        if (!QFileInfo(lieu).isDir() && !QDir().mkpath(lieu))
            continue;
        const QString chemin = QDir(lieu).filePath(NomAvisNonSauves.toString());
        if (QFileInfo(chemin).exists() || QFileInfo(chemin).isSymLink()) {
            if (!AvisAMoi(chemin))
                continue;
        }
        QByteArray octets;
        if (QFile ancien(chemin); QFileInfo::exists(chemin) && ancien.open(QIODevice::ReadOnly))
            octets = ancien.readAll() + "\r\n";
        if (Fncts::EcrireFichierAtomique(chemin, octets + avis, false, true))
            return chemin;
    }
    return QString();
}

QString LireAvisNonSauves(const QStringList &lieux)
{
    QStringList textes;
    for (const QString &lieu : lieux) {
        const QString chemin = QDir(lieu).filePath(NomAvisNonSauves.toString());
        QFile f(chemin);
        if (!AvisAMoi(chemin) || !f.open(QIODevice::ReadOnly))
            continue;
        QString t = QString::fromUtf8(f.readAll()).trimmed();
        f.close();
        f.remove();
        t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        if (!t.isEmpty() && !textes.contains(t))
            textes << t;
    }
    return textes.join(QStringLiteral("\n\n"));
}

} // namespace Prefs
