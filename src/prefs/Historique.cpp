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
    static const QByteArray etoiles(LongSepHist, '*');
    qsizetype de = qsizetype(exces - 1);
    while (de < taille) {
        const qsizetype p = utf8.indexOf(etoiles, de);
        if (p < 0)
            break;
        const qsizetype fin = p + LongSepHist;
        const bool debutLigne = p == 0 || utf8[p - 1] == '\n';
        if (debutLigne) {
            if (fin == taille)
                return QByteArray();
            if (utf8[fin] == '\n')
                return utf8.mid(fin + 1);
            if (utf8[fin] == '\r' && fin + 1 < taille && utf8[fin + 1] == '\n')
                return utf8.mid(fin + 2);
            if (utf8[fin] == '\r' && fin + 1 == taille)
                return QByteArray();
        }
        // Not a separator line: the next one can only start on a later line.
        const qsizetype nl = utf8.indexOf('\n', p);
        if (nl < 0)
            break;
        de = nl + 1;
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

// The pieces of `octets` between its line feeds (a CR before one stays in
// its piece); n line feeds make n + 1 pieces.
QList<QByteArrayView> Lignes(QByteArrayView octets)
{
    QList<QByteArrayView> lignes;
    qsizetype debut = 0;
    for (qsizetype fin; (fin = octets.indexOf('\n', debut)) >= 0; debut = fin + 1)
        lignes.append(octets.sliced(debut, fin - debut));
    lignes.append(octets.sliced(debut));
    return lignes;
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
    const QList<QByteArrayView> lignes = Lignes(octets);
    for (qsizetype i = 0; i < lignes.size(); ++i) {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString t = utf8(lignes[i]);
        if (utf8.hasError()) {
            t = QString::fromLatin1(lignes[i]);
            brutes.insert(t, lignes[i].toByteArray());
        }
        if (i > 0)
            texte += u'\n';
        texte += t;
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
    const QList<QByteArrayView> lignes = Lignes(utf8);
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
        const QFileInfo fi(fichier);
        if (fi.exists() || fi.isSymLink())
            ok = QFile::rename(fichier, NomDeCote(fichier)) || QDir().rename(fichier, NomDeCote(fichier));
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

bool HistSauver(AppState &app, const QString &fichier, const QByteArray &encodage)
{
    return Ecrire(app, fichier, encodage, Couper(app));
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
