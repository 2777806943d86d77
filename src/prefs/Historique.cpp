#include "prefs/Historique.h"

#include "core/AppState.h"
#include "platform/UiServices.h"
#include "prefs/PrefsFichier.h"
#include "textcodec/Encodages.h"
#include "util/Fncts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStorageInfo>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <utility>

namespace Prefs {

namespace {

bool EstUtf8(const QByteArray &encodage)
{
    return encodage.compare("UTF-8", Qt::CaseInsensitive) == 0 || encodage.compare("UTF8", Qt::CaseInsensitive) == 0;
}

// The file lies in the real preferences folder: it is then private to the user.
bool DansDossierPref(const AppState &app, const QString &fichier)
{
    const QString dossier = DossierPrefReel(app);
    if (dossier.isEmpty())
        return false;
    const QString a = QFileInfo(dossier).canonicalFilePath();
    const QString b = QFileInfo(QFileInfo(fichier).absolutePath()).canonicalFilePath();
    return !a.isEmpty() && a == b;
}

void Signaler(const char *texte)
{
    Fncts::BeepNbT(3);
    platform::Ui().PlainMessage(QStringLiteral("Error ! Please contact the authors.\n") + QLatin1String(texte));
}

} // namespace

QByteArray CouperHistorique(const QByteArray &utf8, qint64 exces)
{
    if (exces <= 0)
        return utf8;
    const qsizetype taille = utf8.size();
    if (exces > taille)
        return QByteArray();
    // The first line starting at or after the excess.
    qsizetype de = qsizetype(exces - 1);
    if (de > 0 && utf8[de - 1] != '\n') {
        const qsizetype nl = utf8.indexOf('\n', de);
        de = nl < 0 ? taille : nl + 1;
    }
    const QByteArrayView octets(utf8);
    while (de < taille) {
        const qsizetype nl = utf8.indexOf('\n', de);
        const qsizetype suite = nl < 0 ? taille : nl + 1;
        QByteArrayView ligne = octets.sliced(de, (nl < 0 ? taille : nl) - de);
        if (ligne.endsWith('\r'))
            ligne.chop(1);
        if (EstSepHist(ligne))
            return utf8.mid(suite);
        de = suite;
    }
    // No separator line: cut at the first line end at or after the excess.
    const qsizetype nl = utf8.indexOf('\n', qsizetype(exces - 1));
    return nl < 0 ? QByteArray() : utf8.mid(nl + 1);
}

namespace {

// The text cut to App.HistMaxTaille thousands of bytes; its UTF-8 bytes.
QByteArray CoupeUtf8(const AppState &app, const QString &texte, bool *coupe = nullptr)
{
    QByteArray utf8 = texte.toUtf8();
    const qint64 exces = qint64(utf8.size()) - qint64(app.HistMaxTaille) * 1000;
    if (exces > 0)
        utf8 = CouperHistorique(utf8, exces);
    if (coupe)
        *coupe = exces > 0;
    return utf8;
}

// Cuts App.HistMessSupp to its limit; its UTF-8 bytes.
QByteArray Couper(AppState &app)
{
    bool coupe = false;
    QByteArray utf8 = CoupeUtf8(app, app.HistMessSupp, &coupe);
    if (coupe)
        app.HistMessSupp = QString::fromUtf8(utf8);
    return utf8;
}

// The history's text, a line at a time: UTF-8 where a line is, ISO Latin 1
// where it is not (its bytes noted in `brutes`, under the text read).
QString DecoderLignes(const QByteArray &octets, QHash<QString, QByteArray> &brutes)
{
    brutes.clear();
    QStringDecoder entier(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString texte = entier(octets);
    if (!entier.hasError())
        return texte;
    texte.clear();
    bool premiere = true;
    for (Fncts::LigneLue &l : Fncts::LireLignes(octets, Fncts::FinsDeLigne::LF)) {
        if (l.Latin1)
            brutes.insert(l.Texte, std::move(l.Octets));
        if (!std::exchange(premiere, false))
            texte += u'\n';
        texte += l.Texte;
    }
    return texte;
}

// The UTF-8 bytes of the history, where a line read as ISO Latin 1 is still
// there, with the bytes it came with.
QByteArray EncoderLignes(const QByteArray &utf8, const QHash<QString, QByteArray> &brutes)
{
    if (brutes.isEmpty())
        return utf8;
    QByteArray octets;
    octets.reserve(utf8.size());
    const QList<QByteArrayView> lignes = Fncts::LignesDe(utf8, Fncts::FinsDeLigne::LF);
    for (qsizetype i = 0; i < lignes.size(); ++i) {
        const QByteArrayView ligne = lignes[i];
        // Only a line outside ASCII can have been read as ISO Latin 1.
        const bool ascii = std::all_of(ligne.begin(), ligne.end(), [](char c) { return uchar(c) < 0x80; });
        const auto it = ascii ? brutes.constEnd() : brutes.constFind(QString::fromUtf8(ligne));
        if (i > 0)
            octets += '\n';
        octets += it != brutes.constEnd() ? QByteArrayView(*it) : ligne;
    }
    return octets;
}

// Writes the history `utf8` to `fichier` in `encodage`, atomically. A
// history that could not be read at start is put aside first.
bool Ecrire(AppState &app, const QString &fichier, const QByteArray &encodage, const QByteArray &utf8)
{
    bool ok = !fichier.isEmpty();
    if (ok && app.HistLectureEchouee) {
        ok = MettreDeCote(fichier);
        if (ok)
            app.HistLectureEchouee = false;
    }
    QByteArray octets;
    if (ok && EstUtf8(encodage)) {
        octets = EncoderLignes(utf8, app.HistOctetsLus);
    } else if (ok) {
        QStringEncoder encodeur(encodage.constData());
        ok = encodeur.isValid();
        if (ok) {
            octets = encodeur.encode(QString::fromUtf8(utf8));
            ok = !encodeur.hasError();
        }
    }
    ok = ok && Fncts::EcrireFichierAtomique(fichier, octets, false, DansDossierPref(app, fichier));
    if (!ok)
        Signaler("HistSauver, problem while writing file!");
    return ok;
}

} // namespace

bool HistSauver(AppState &app, const QString &fichier, const QByteArray &encodage, ReglesApp::BilanSauvegarde *bilan)
{
    const bool ok = Ecrire(app, fichier, encodage, Couper(app));
    if (bilan && !fichier.isEmpty())
        (ok ? bilan->Ecrits : bilan->Echoues).append(fichier);
    return ok;
}

QString CheminHist(const AppState &app)
{
    const QString dossier = DossierPrefReel(app);
    return dossier.isEmpty() ? QString() : QDir(dossier).filePath(NomFichHist.toString());
}

QByteArray EncodageFichiers()
{
    return Fncts::DefAppEncod.isEmpty() ? QByteArrayLiteral("UTF-8") : Fncts::DefAppEncod;
}

void HistEnregistrer(AppState &app)
{
    const QString fichier = CheminHist(app);
    if (!fichier.isEmpty())
        Ecrire(app, fichier, EncodageFichiers(), CoupeUtf8(app, app.HistMessSupp));
}

qint64 OctetsLibresDisque(const QString &dossier)
{
    const QStorageInfo disque(dossier);
    return disque.isValid() && disque.isReady() ? disque.bytesAvailable() : -1;
}

bool HistInscriptible(const AppState &app, OctetsLibres octetsLibres)
{
    const QString fichier = CheminHist(app);
    if (fichier.isEmpty())
        return true;
    const QFileInfo info(fichier);
    if (info.exists()) {
        QFile lu(fichier);
        if (!info.isFile() || !lu.open(QIODevice::ReadOnly))
            return false;
    }
    {
        // The first step of the write itself: its temporary file beside the
        // history. Never committed, it goes with the object.
        QSaveFile essai(fichier);
        if (!essai.open(QIODevice::WriteOnly))
            return false;
        essai.cancelWriting();
    }
    const qint64 libre = octetsLibres(info.absolutePath());
    const qint64 besoin = qint64(std::max(app.HistMaxTaille, 100)) * 1000;
    return libre < 0 || libre >= besoin;
}

IssueExport HistExporter(AppState &app, const QString &fichier, const TextEncod &encod)
{
    QByteArray octets;
    QString erreur;
    // Refused before anything changes: a row this system cannot write.
    if (!textcodec::EncodeTexte(encod, QStringView(), &octets, &erreur)) {
        platform::Ui().Beep();
        platform::Ui().PlainMessage(erreur);
        return IssueExport::Refuse;
    }
    Couper(app);
    bool ok = !fichier.isEmpty() && textcodec::EncodeTexte(encod, app.HistMessSupp, &octets, &erreur);
    ok = ok && Fncts::EcrireFichierAtomique(fichier, octets, false, DansDossierPref(app, fichier));
    if (!ok)
        Signaler("HistSauver, problem while writing file!");
    return ok ? IssueExport::Ecrit : IssueExport::Echec;
}

void HistCharger(AppState &app, const QString &fichier, const QByteArray &encodage)
{
    app.HistLectureEchouee = false;
    if (fichier.isEmpty() || !QFileInfo::exists(fichier))
        return;
    QFile f(fichier);
    if (!f.open(QIODevice::ReadOnly)) {
        app.HistLectureEchouee = true;
        Signaler("HistCharger, problem while reading file!\n"
                 "The file is kept aside, under another name beside it, before the next save.");
        return;
    }
    const QByteArray octets = f.readAll();
    if (f.error() != QFileDevice::NoError) {
        app.HistLectureEchouee = true;
        Signaler("HistCharger, problem while reading file!\n"
                 "The file is kept aside, under another name beside it, before the next save.");
        return;
    }
    if (EstUtf8(encodage)) {
        app.HistMessSupp = DecoderLignes(octets, app.HistOctetsLus);
        return;
    }
    QStringDecoder decodeur(encodage.constData());
    if (!decodeur.isValid()) {
        app.HistLectureEchouee = true;
        Signaler("HistCharger, problem while reading file!\n"
                 "The file is kept aside, under another name beside it, before the next save.");
        return;
    }
    app.HistMessSupp = decodeur.decode(octets);
}

} // namespace Prefs
