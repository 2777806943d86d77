#include "ui/main/SonsNommes.h"

#include "util/Fncts.h"

#include <QDir>
#include <QFileInfo>

namespace SonsNommes {

namespace {

// The entry exists, a link counting as itself (not followed).
bool entreeExiste(const QString &chemin)
{
    const QFileInfo fi(chemin);
    return fi.isSymLink() || fi.exists();
}

} // namespace

const QStringList &Noms()
{
    static const QStringList noms{QStringLiteral("Bop"),      QStringLiteral("Msg"),  QStringLiteral("RadioBeep_t"),
                                  QStringLiteral("TuutTuut"), QStringLiteral("Whit"), QStringLiteral("Zoum"),
                                  QStringLiteral("Mail_Sent_t")};
    return noms;
}

int Integre(const QString &nom)
{
    const QStringList &noms = Noms();
    for (int i = 0; i < noms.size(); ++i)
        if (noms.at(i).compare(nom, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString FichierUtilisateur(const QString &dossierPref, const QString &nom, const QStringList &sonExt)
{
    // A name with a folder separator would leave the folder.
    if (nom.isEmpty() || nom.contains(u'/') || dossierPref.isEmpty() || !Fncts::PasNil_Existe_Alias(dossierPref, true))
        return QString();
    const QDir dossier(QDir(dossierPref).filePath(QString::fromLatin1(DossierSons)));
    if (!QFileInfo(dossier.path()).isDir())
        return QString();
    QString chemin = dossier.filePath(nom);
    bool trouve = entreeExiste(chemin);
    for (int i = 0; !trouve && i < sonExt.size(); ++i) {
        chemin = dossier.filePath(nom + sonExt.at(i));
        trouve = entreeExiste(chemin);
    }
    if (!trouve)
        return QString();
    // A link is followed to its end; a target that is gone gives nothing.
    return QFileInfo(chemin).isSymLink() ? QFileInfo(chemin).canonicalFilePath() : chemin;
}

QString TexteNomInconnu(const QString &nom)
{
    return QStringLiteral("Error ! Please contact the authors, JouerSon\nThe sound '") + nom
        + QStringLiteral("' can't be founded !");
}

} // namespace SonsNommes
