#include "classify/DicosFichiers.h"

#include "classify/Dico.h"
#include "core/AdressesWeb.h"
#include "platform/UiServices.h"
#include "util/Fncts.h"
#include "util/Localisation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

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
    if (b.startsWith("\xEF\xBB\xBF"))
        b = b.sliced(3);

    // Each line by itself: one stray byte costs only its own line.
    QStringList lignes;
    const auto ajouter = [&](QByteArrayView ligne) {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString texte = utf8(ligne);
        if (utf8.hasError()) {
            texte = QString::fromLatin1(ligne);
            if (brutes)
                brutes->insert(Dico::Normaliser(texte), ligne.toByteArray());
        }
        lignes.append(texte);
    };
    const qsizetype n = b.size();
    qsizetype debut = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char c = b[i];
        if (c != '\r' && c != '\n')
            continue;
        ajouter(b.sliced(debut, i - debut));
        if (c == '\r' && i + 1 < n && b[i + 1] == '\n')
            ++i;
        debut = i + 1;
    }
    if (debut < n)
        ajouter(b.sliced(debut)); // a last line without its line end
    return lignes;
}

QByteArray EcrireTexte(const QStringList &entrees, const QHash<QString, QByteArray> &brutes)
{
    QByteArray octets;
    for (const QString &e : entrees) {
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
    Fncts::MyDialogBox(Fncts::FracTexte(modele, 1) + nom + Fncts::FracTexte(modele, 2) + QStringLiteral("\n")
                           + Txt_ApplicVaQuitter(),
                       QString(), Btn_Quit(), QString(), QString(), Fncts::IconeAttention, nullptr, 0);
}

// Reads one list: false after reporting a failure.
bool ChargerListe(Dico &dico, const QString &dossier, const QString &nom, const QStringList &defauts)
{
    const QString chemin = QDir(dossier).filePath(nom);
    const QFileInfo info(chemin);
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
    if (f.error() != QFileDevice::NoError) {
        ErreurChargement(nom);
        return false;
    }
    QHash<QString, QByteArray> brutes;
    dico.Remplacer(DicosFichiers::LireTexte(octets, &brutes));
    dico.SetOctetsLus(std::move(brutes));
    return true;
}

bool SauverListe(const Dico &dico, const QString &dossierPref, const QString &nom)
{
    if (!Fncts::PasNil_Existe_Alias(dossierPref, true))
        return true; // no preferences folder: nothing to write, nothing to say
    const QString dossier = Fncts::GetTargetItem_f(dossierPref);
    const QByteArray octets = DicosFichiers::EcrireTexte(dico.Entrees(), dico.OctetsLus());
    if (Fncts::EcrireFichierAtomique(QDir(dossier).filePath(nom), octets))
        return true;
    Fncts::BeepNbT(3);
    platform::Ui().PlainMessage(
        QStringLiteral("Error ! Please contact the authors.\nEnregistrerDicos, problem while writing file!"));
    return false;
}

} // namespace

bool DicosCharger(Dico &bloquer, Dico &passer, const QString &dossierPref)
{
    const QString dossier = Fncts::GetTargetItem_f(dossierPref);
    if (dossier.isEmpty() || !QFileInfo(dossier).isDir()) {
        // No file name is known yet: the dialog names the folder.
        ErreurChargement(dossierPref.isEmpty() ? QStringLiteral("?") : QDir::toNativeSeparators(dossierPref));
        return false;
    }
    if (!ChargerListe(bloquer, dossier, DicosFichiers::NomBloquer, DicosFichiers::DefautsBloquer()))
        return false;
    return ChargerListe(passer, dossier, DicosFichiers::NomPasser, DicosFichiers::DefautsPasser());
}

bool DicosSauver(const Dico &bloquer, const Dico &passer, const QString &dossierPref, QStringList *nonSauves)
{
    const auto nonSauve = [&](QStringList noms) {
        if (nonSauves)
            for (const QString &nom : noms)
                nonSauves->append(QDir(Fncts::GetTargetItem_f(dossierPref)).filePath(nom));
        return false;
    };
    if (!SauverListe(bloquer, dossierPref, DicosFichiers::NomBloquer))
        return nonSauve({DicosFichiers::NomBloquer, DicosFichiers::NomPasser});
    if (!SauverListe(passer, dossierPref, DicosFichiers::NomPasser))
        return nonSauve({DicosFichiers::NomPasser});
    return true;
}
