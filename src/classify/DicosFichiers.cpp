/*
 * Reads and writes the two word lists as text files in the preferences folder. LireTexte splits a
 * file into lines and keeps the raw bytes of lines flagged Latin1 under their normalised entry.
 * Dico::Remplacer then keeps the usable lines, and SetOctetsLus stores those bytes, which
 * EcrireTexte writes back in place of UTF-8. A missing file gives the built-in defaults, and a
 * file that cannot be read is reported in a dialog and fails the load. Saving writes each file
 * atomically and records each path in a BilanSauvegarde.
 */
#include "classify/DicosFichiers.h"

#include "classify/Dico.h"
#include "core/AdressesWeb.h"
#include "platform/UiServices.h"
#include "util/Fncts.h"
#include "util/Localisation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace DicosFichiers {

QStringList DefautsBloquer()
{
    return {
        QStringLiteral("*** spam ***"),
        QStringLiteral("drug"),
        QStringLiteral("enhanced size"),
        QStringLiteral("enlargement pill"),
        QStringLiteral("free doctor consultation"),
        QStringLiteral("little blue pill"),
        QStringLiteral("make money"),
        QStringLiteral("making money"),
        QStringLiteral("our pill"),
        QStringLiteral("penis"),
        QStringLiteral("sex"),
        QStringLiteral("viagra"),
        QStringLiteral("videos x"),
        QStringLiteral("xxx"),
    };
}

QStringList DefautsPasser()
{
    // Two mail domains of one outside company (reserved example names: they
    // occur in no real message), then the makers' own address.
    return {
        QStringLiteral("@fournisseur.example"),
        QStringLiteral("@mail.fournisseur.example"),
        AdressesWeb::EmailAuteurs.toString(),
    };
}

QStringList LireTexte(const QByteArray &octets, QHash<QString, QByteArray> *brutes)
{
    QByteArrayView b(octets);
    // A leading UTF-8 byte order mark is dropped so that it does not become part of the first
    // entry.
    if (b.startsWith("\xEF\xBB\xBF"))
        b = b.sliced(3);

    QStringList lignes;
    for (Fncts::LigneLue &l : Fncts::LireLignes(b, Fncts::FinsDeLigne::Toutes)) {
        // With a null hash, no raw bytes are kept.
        if (l.Latin1 && brutes)
            brutes->insert(Dico::Normaliser(l.Texte), std::move(l.Octets));
        lignes.append(std::move(l.Texte));
    }
    return lignes;
}

QByteArray EcrireTexte(const QStringList &entrees, const QHash<QString, QByteArray> &brutes)
{
    QByteArray octets;
    for (const QString &e : entrees) {
        // Entries are written in the order given, each ending with CR LF; an entry without
        // recorded bytes is written as UTF-8.
        const auto it = brutes.constFind(e);
        octets += it != brutes.constEnd() ? *it : e.toUtf8();
        octets += "\r\n";
    }
    return octets;
}

} // namespace DicosFichiers

namespace {

void ErreurChargement(const QString &nom)
{
    using namespace Localisation;
    const QString modele = Txt_ErrorOnLoad();
    platform::Ui().Beep();
    // The message template is split into its first and second parts around the file name, followed
    // by the quit notice; Quit is the only button.
    Fncts::MyDialogBox(Fncts::FracTexte(modele, 1) + nom + Fncts::FracTexte(modele, 2) + QStringLiteral("\n")
                           + Txt_ApplicVaQuitter(),
                       QString(), Btn_Quit(), QString(), QString(), Fncts::IconeAttention, nullptr, 0);
}

// Reads one list: false after reporting a failure.
bool ChargerListe(Dico &dico, const QString &chemin, const QStringList &defauts)
{
    const QFileInfo info(chemin);
    const QString nom = info.fileName();
    // A dangling symbolic link does not exist but is a link, so it goes on to the error path
    // instead of taking the defaults.
    if (!info.exists() && !info.isSymLink()) {
        dico.Remplacer(defauts);
        return true;
    }
    QFile f(chemin);
    if (!info.isFile() || !f.open(QIODevice::ReadOnly)) {
        ErreurChargement(nom);
        return false;
    }
    const QByteArray octets = f.readAll();
    // A read that fails partway is reported like a failed open, so no partial list is loaded.
    if (f.error() != QFileDevice::NoError) {
        ErreurChargement(nom);
        return false;
    }
    QHash<QString, QByteArray> brutes;
    dico.Remplacer(DicosFichiers::LireTexte(octets, &brutes));
    dico.SetOctetsLus(std::move(brutes));
    return true;
}

bool SauverListe(const Dico &dico, const QString &chemin)
{
    const QByteArray octets = DicosFichiers::EcrireTexte(dico.Entrees(), dico.OctetsLus());
    if (Fncts::EcrireFichierAtomique(chemin, octets))
        return true;
    // The failure is reported with three beeps and a plain message, which does not wait for the
    // user; the caller then records the path as failed.
    Fncts::BeepNbT(3);
    platform::Ui().PlainMessage(
        QStringLiteral("Error ! Please contact the authors.\nEnregistrerDicos, problem while writing file!"));
    return false;
}

} // namespace

namespace DicosFichiers {

QString CheminBloquer(const QString &dossierPref)
{
    return QDir(Fncts::GetTargetItem_f(dossierPref)).filePath(NomBloquer);
}

QString CheminPasser(const QString &dossierPref)
{
    return QDir(Fncts::GetTargetItem_f(dossierPref)).filePath(NomPasser);
}

} // namespace DicosFichiers

bool DicosCharger(Dico &bloquer, Dico &passer, const QString &dossierPref)
{
    const QString dossier = Fncts::GetTargetItem_f(dossierPref);
    // The folder is checked before either list, so neither list is touched when it is missing or
    // is not a folder.
    if (dossier.isEmpty() || !QFileInfo(dossier).isDir()) {
        // No file name is known yet: the dialog names the folder.
        ErreurChargement(dossierPref.isEmpty() ? QStringLiteral("?") : QDir::toNativeSeparators(dossierPref));
        return false;
    }
    // The let-pass list is read only when the block list has loaded.
    if (!ChargerListe(bloquer, DicosFichiers::CheminBloquer(dossierPref), DicosFichiers::DefautsBloquer()))
        return false;
    return ChargerListe(passer, DicosFichiers::CheminPasser(dossierPref), DicosFichiers::DefautsPasser());
}

bool DicosSauver(const Dico &bloquer, const Dico &passer, const QString &dossierPref,
                 ReglesApp::BilanSauvegarde *bilan)
{
    // When Fncts::PasNil_Existe_Alias is false for the folder, nothing is written, nothing is
    // added to the bilan, and success is reported.
    if (!Fncts::PasNil_Existe_Alias(dossierPref, true))
        return true; // no preferences folder: nothing to write, nothing to say
    const QString cheminBloquer = DicosFichiers::CheminBloquer(dossierPref);
    const QString cheminPasser = DicosFichiers::CheminPasser(dossierPref);
    ReglesApp::BilanSauvegarde b;
    // A list that fails leaves the next one as it was, unwritten.
    if (!SauverListe(bloquer, cheminBloquer)) {
        // Both paths count as failed, the let-pass one included.
        b.Echoues = {cheminBloquer, cheminPasser};
    } else {
        b.Ecrits.append(cheminBloquer);
        (SauverListe(passer, cheminPasser) ? b.Ecrits : b.Echoues).append(cheminPasser);
    }
    // Results are appended to the caller's bilan, so one bilan can gather several saves; the
    // return value covers this call only.
    if (bilan) {
        bilan->Ecrits += b.Ecrits;
        bilan->Echoues += b.Echoues;
    }
    return b.Echoues.isEmpty();
}
