#include "core/Ouverture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace ReglesApp {

QString DossierSystemePrefs()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

QString ChoisirDossierPref(const QString &dossierProgramme, const QString &dossierSysteme)
{
    const QString candidat = QDir(dossierProgramme).filePath(NomDossierPortable.toString());
    // QFileInfo follows links: a dangling one does not exist, a link to a
    // file is no folder.
    if (QFileInfo(candidat).isDir())
        return candidat;
    if (dossierSysteme.isEmpty())
        return candidat;
    const QString choisi = QDir(dossierSysteme).filePath(NomDossierSysteme.toString());
    const QFileInfo fi(choisi);
    if (fi.isSymLink())
        return fi.symLinkTarget();
    return choisi;
}

QString OuvrirDossierPref(const QString &dossierProgramme, const QString &dossierSysteme)
{
    const QString d = ChoisirDossierPref(dossierProgramme, dossierSysteme);
    if (d.isEmpty())
        return QString();
    if (!QFileInfo(d).isDir()) {
        // A plain file or a dangling link of that name is in the way: it is
        // not replaced.
        if (QFileInfo(d).exists() || QFileInfo(d).isSymLink())
            return QString();
        // The folder will hold the passwords: it is the user's alone.
        if (QDir().mkpath(d))
            QFile::setPermissions(d, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    return QFileInfo(d).isDir() ? d : QString();
}

QString SeparateurCourt(const QString &texte, const QString &ancien)
{
    for (const QChar c : texte)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return QString(c);
    return ancien;
}

} // namespace ReglesApp
