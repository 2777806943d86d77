/*
 * Carries the preferences folder to a new place, by a rename or a tree copy under a working name,
 * so that the folder App.DossierPref names exists whole at every step. Deplacer checks that the
 * source is the folder in use and asks whether to move, cancel or copy. It refuses a destination
 * inside the folder or an item in the way that holds it, then verifies the tree, renames it into
 * place, and only then removes the old folder. DeplDossPref turns an exception into a message.
 */
#include "prefs/DeplDossPref.h"

#include "core/AppState.h"
#include "platform/UiServices.h"
#include "util/Fncts.h"
#include "util/Localisation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <exception>
#include <filesystem>

namespace Prefs {

namespace {

const QString kErreurDepl = QStringLiteral("Error ! Please contact the authors. DeplDossPref");

QString Absolu(const QString &chemin)
{
    return QDir::cleanPath(QFileInfo(chemin).absoluteFilePath());
}

// The path with its links followed; its absolute form when it does not exist.
QString Canonique(const QString &chemin)
{
    // canonicalFilePath is empty for a missing path, so a destination not yet made still compares
    // by its absolute form.
    const QString c = QFileInfo(chemin).canonicalFilePath();
    return c.isEmpty() ? Absolu(chemin) : c;
}

bool ExisteTel(const QString &chemin)
{
    const QFileInfo fi(chemin);
    // A link whose target is gone still counts as taken.
    return fi.exists() || fi.isSymLink();
}

// `interieur` is `dossier` or lies inside it.
bool DansOuEgal(const QString &interieur, const QString &dossier)
{
    // The added slash keeps /a/bc from passing as inside /a/b.
    return interieur == dossier || interieur.startsWith(dossier.endsWith(u'/') ? dossier : dossier + u'/');
}

// A free working name in `parent`, visible (the count skips hidden names).
QString NomDeTravail(const QString &parent, const QString &nom)
{
    const QDir d(parent);
    QString essai = nom + QStringLiteral(".partiel");
    // Tries nom.partiel, then nom.partiel2, nom.partiel3 and so on.
    for (int n = 2; ExisteTel(d.filePath(essai)); ++n)
        essai = nom + QStringLiteral(".partiel%1").arg(n);
    return d.filePath(essai);
}

void Deplacer(AppState &app, const QString &DossPrefSrc, const QString &NomPrefSrc, const QString &DossPrefDest,
              const QString &NomPrefDest)
{
    Fncts::BeepNbT(1);

    const QString itemSrc = QDir(DossPrefSrc).filePath(NomPrefSrc);
    // No dialog is shown unless the source named is the folder in use.
    if (Absolu(app.DossierPref) != Absolu(itemSrc)) {
        platform::Ui().PlainMessage(kErreurDepl + QStringLiteral("\nDossierPref : ") + Fncts::AbsPath_f(app.DossierPref, true)
                                    + QStringLiteral("\n DossPrefSrc+NomPrefSrc : ") + Fncts::AbsPath_f(itemSrc, true));
        return;
    }

    const qint16 rep = Fncts::MyDialogBox(Localisation::Txt_CopierOuDeplPref(), Localisation::Txt_CopierOuDeplPref_HT(),
                                          Localisation::Btn_Deplacer(), Localisation::Btn_Annuler(),
                                          Localisation::Btn_Copier(), 0, nullptr);
    // Cancelling (2) is not a failure and gives no beep. 1 moves (rename allowed, old folder
    // removed) and 3 copies.
    bool echec = rep != 2;
    if (echec && Fncts::PasNil_Existe_Alias(DossPrefDest, true)) {
        if (rep != 1 && rep != 3) {
            Fncts::BeepNbT(1);
            platform::Ui().PlainMessage(kErreurDepl + QStringLiteral("\nrep = ") + QString::number(rep));
        } else {
            const QString reel = Fncts::GetTargetItem_f(app.DossierPref);
            const bool alias = Absolu(reel) != Absolu(app.DossierPref);
            const QString R = Canonique(reel);
            const QString D = Canonique(DossPrefDest);
            const QString final = QDir(D).filePath(NomPrefDest);
            const QFileInfo fiFinal(final);
            // The item in the way is taken as named: a link there is only a link.
            const bool finalEstLeDossier = fiFinal.exists() && !fiFinal.isSymLink() && DansOuEgal(R, Canonique(final));
            // A count of 0 leaves echec set: nothing is done and one beep follows.
            const quint32 n = Fncts::CountVis_fSH(reel);
            // A destination inside the folder would copy the folder into itself, and removing an
            // item in the way that holds the folder would remove the folder.
            if (DansOuEgal(D, R) || finalEstLeDossier) {
                platform::Ui().PlainMessage(kErreurDepl
                                            + QStringLiteral("\nThe preferences folder cannot replace itself : ")
                                            + Fncts::AbsPath_f(finalEstLeDossier ? final : D, true));
            } else if (n > 0) {
                const QString travail = NomDeTravail(D, NomPrefDest);
                // A move on one file system is a rename; across file systems
                // (or when the rename is refused) it is a copy, the old folder
                // being removed only once the new one is in place.
                const bool renomme = rep == 1 && QDir().rename(reel, travail);
                bool ok = renomme || CopierArbre(reel, travail);
                // The count must match the source's, so a copy that lost entries is not taken.
                ok = ok && Fncts::CountVis_fSH(travail) == n;
                // An older item under the final name goes only once the new tree is whole.
                ok = ok && (!ExisteTel(final) || !Fncts::RemoveFileOrFolder(final, false));
                ok = ok && QDir().rename(travail, final);
                if (ok) {
                    app.DossierPref = final;
                    echec = false;
                    if (rep == 1) {
                        // After a rename the old path is already gone. After a copy the old folder
                        // is removed now, and so is a link at the source name that led to it.
                        if (!renomme && ExisteTel(reel))
                            Fncts::RemoveFileOrFolder(reel, false);
                        if (alias && QFileInfo(itemSrc).isSymLink())
                            QFile::remove(itemSrc);
                    }
                } else if (renomme) {
                    // Back where it was: the folder in use never goes missing.
                    if (!QDir().rename(travail, reel))
                        app.DossierPref = travail;
                } else if (ExisteTel(travail)) {
                    // Only the partial copy is removed; the folder in use was never touched.
                    Fncts::RemoveFileOrFolder(travail, false);
                }
            }
        }
    }

    if (echec) {
        Fncts::BeepNbT(1);
    } else if (!Fncts::PasNil_Existe_Alias(app.DossierPref, true)) {
        Fncts::BeepNbT(3);
        platform::Ui().PlainMessage(QStringLiteral("Error ! Please contact the authors.\nPrefsClose, problem with Prefs folder!"));
    }
}

} // namespace

bool CopierArbre(const QString &source, const QString &destination)
{
    const QFileInfo src(source);
    if (!src.isDir())
        return false;
    // mkdir fails on an existing destination, so a copy never merges into something already there.
    if (!QDir().mkdir(destination))
        return false;
    const QFileInfoList entrees =
        QDir(source).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &e : entrees) {
        const QString cible = QDir(destination).filePath(e.fileName());
        bool ok;
        // Tested before isDir, so a link to a folder is recreated instead of descended into.
        if (e.isSymLink()) {
            // A link is copied as the same link text, relative or not.
            std::error_code err;
            const auto texte = std::filesystem::read_symlink(QFile::encodeName(e.filePath()).toStdString(), err);
            if (!err)
                std::filesystem::create_symlink(texte, QFile::encodeName(cible).toStdString(), err);
            ok = !err;
        } else if (e.isDir())
            ok = CopierArbre(e.filePath(), cible);
        else
            ok = QFile::copy(e.filePath(), cible);
        // The partial tree is left for the caller to remove.
        if (!ok)
            return false;
    }
    // Set last, after the children are written, so a read-only source folder does not block its
    // own copy.
    QFile::setPermissions(destination, src.permissions());
    return true;
}

void DeplDossPref(AppState &app, const QString &DossPrefSrc, const QString &NomPrefSrc, const QString &DossPrefDest,
                  const QString &NomPrefDest)
{
    // Any std::exception from the move becomes three beeps and a box instead of leaving this call.
    try {
        Deplacer(app, DossPrefSrc, NomPrefSrc, DossPrefDest, NomPrefDest);
    } catch (const std::exception &) {
        Fncts::BeepNbT(3);
        platform::Ui().PlainMessage(kErreurDepl + QStringLiteral(", Exception Error while moving Prefs folder!"));
    }
}

} // namespace Prefs
