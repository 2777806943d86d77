/*
 * Loads and saves the preferences file, carrying its values between a PrefsModel, the AppState and
 * an optional PrefsFenetres. Loading reads the raw bytes from the resolved preferences folder,
 * parses them with PrefsModel::Lire, flags an unreadable or unusable file, fits the main frame to
 * the screen, then pushes everything out through AppliquerPrefs. Saving runs the other way:
 * NoterPrefs gathers the values, Ecrire serializes them, and a flagged file is renamed aside
 * before the atomic write. The model's Lecture flags are the shared state between the two:
 * LectureEchouee forces the set-aside, and SansBak keeps the existing ".bak".
 */
#include "prefs/PrefsFichier.h"

#include "core/AdressesWeb.h"
#include "core/AppState.h"
#include "core/Validateurs.h"
#include "platform/UiServices.h"
#include "prefs/Trousseau.h"
#include "util/Fncts.h"
#include "util/Localisation.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QUrl>

namespace Prefs {

// A free name beside a file that could not be read, to keep it there.
QString NomDeCote(const QString &fichier)
{
    const QFileInfo fi(fichier);
    const QDir dossier = fi.dir();
    QString nom = fi.completeBaseName() + QStringLiteral(" (illisible).") + fi.suffix();
    // QFileInfo::exists follows links, so a dangling link reports false; isSymLink keeps such a
    // name taken too. For "Sordane Prefs.txt" the loop tries "Sordane Prefs (illisible).txt", then
    // "Sordane Prefs (illisible 2).txt", and so on.
    for (int n = 2; QFileInfo::exists(dossier.filePath(nom)) || QFileInfo(dossier.filePath(nom)).isSymLink(); ++n)
        nom = fi.completeBaseName() + QStringLiteral(" (illisible %1).").arg(n) + fi.suffix();
    return dossier.filePath(nom);
}

bool MettreDeCote(const QString &fichier)
{
    const QFileInfo fi(fichier);
    // A dangling link still counts as something to move, for the same reason as in NomDeCote.
    if (!fi.exists() && !fi.isSymLink())
        return true;
    const QString deCote = NomDeCote(fichier);
    // QDir's rename is tried only when QFile's rename fails.
    return QFile::rename(fichier, deCote) || QDir().rename(fichier, deCote);
}

namespace {

QSize TailleEcran()
{
    // A plain QCoreApplication has no screens. The empty QSize has width and height -1, so
    // RegleCadre then skips its screen-edge checks.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        if (QScreen *ecran = QGuiApplication::primaryScreen())
            return ecran->size();
    return QSize();
}

} // namespace

QString DossierPrefReel(const AppState &app)
{
    // An empty DossierPref never reaches GetTargetItem_f.
    return app.DossierPref.isEmpty() ? QString() : Fncts::GetTargetItem_f(app.DossierPref);
}

QString CheminPrefs(const AppState &app)
{
    const QString dossier = DossierPrefReel(app);
    return dossier.isEmpty() ? QString() : QDir(dossier).filePath(NomFichPrefs.toString());
}

bool EstDossierPortable(const QString &dossierPref, const QString &dossierProgramme)
{
    if (dossierPref.isEmpty() || dossierProgramme.isEmpty())
        return false;
    // Letter case ignored, as on the systems the preferences file comes from.
    const QString portable = QDir::cleanPath(QDir(dossierProgramme).absoluteFilePath(QStringLiteral("SordanePrefs")));
    return QDir::cleanPath(QFileInfo(dossierPref).absoluteFilePath()).compare(portable, Qt::CaseInsensitive) == 0;
}

bool ModeTrousseau(const AppState &app, const QString &dossierProgramme)
{
    // Without the option or any keychain, the folder is not even examined.
    if (!app.UtilTroussAcces || KeyChainCount() <= 0)
        return false;
    const QString programme = dossierProgramme.isEmpty() ? QCoreApplication::applicationDirPath() : dossierProgramme;
    return !EstDossierPortable(app.DossierPref, programme);
}

void AppliquerPrefs(const PrefsModel &m, AppState &app, PrefsFenetres *fenetres)
{
    // An unreadable launch date falls back to today's.
    app.DateDerLaunch = m.DateDerLaunch.isValid() ? m.DateDerLaunch : app.DateDuJour;
    app.AutoCheckUpdt = m.AutoCheckUpdt;
    app.AffHelpTag = m.AffHelpTag;
    app.WMvisible = m.WMvisible;
    app.WLogL = m.FenetreWinLog.L;
    app.WLogT = m.FenetreWinLog.T;
    app.WLogW = m.FenetreWinLog.W;
    app.WLogH = m.FenetreWinLog.H;
    // The order is L, T, W, H; NoterPrefs reads the same four entries back by index 0 to 3.
    app.WinMessC = {m.FenetreWinMessage.L, m.FenetreWinMessage.T, m.FenetreWinMessage.W, m.FenetreWinMessage.H};
    app.EmCcMoi = m.EmCcMoi;
    // An empty log path stays empty instead of being resolved against some folder.
    app.FichLog = m.FichierLog.isEmpty() ? QString() : Fncts::GetFitemAbsPath(m.FichierLog, false);
    app.HistMaxTaille = m.HistMaxTaille;
    app.HistEncIndex = m.EncodageHist;
    app.MailAppPath = m.PathMailApp;
    app.WinCptMessGlobal = m.WinCptMessGlobal;
    app.WCpteMessL = m.FenetreCpteMess.L;
    app.WCpteMessT = m.FenetreCpteMess.T;
    app.WCpteMessW = m.FenetreCpteMess.W;
    app.WCpteMessH = m.FenetreCpteMess.H;
    app.MotsGras = m.MotsGras;
    app.PasQuitQdClose = m.PasQuitQdClose;
    app.AutoActivWin = m.AutoActivWin;
    app.AutoHideWin = m.AutoHideWin;
    app.DrBadgeIcon = m.DrBadgeIcon;
    app.BounceDock = m.BounceDock;
    app.QueSiNouvMess = m.QueSiNouvMess;
    app.UtilTroussAcces = m.UtilTroussAcces;
    app.PortDsNomClef = m.PortDsNomClef;
    app.AppPassW = m.AppPassW;
    if (fenetres)
        fenetres->AppliquerPrefs(m);
}

void NoterPrefs(const AppState &app, const PrefsFenetres *fenetres, PrefsModel &m)
{
    m.DateLaunch = TexteDateSQL(app.DateDuJour);
    m.AutoCheckUpdt = app.AutoCheckUpdt;
    m.AffHelpTag = app.AffHelpTag;
    m.WMvisible = app.WMvisible;
    m.FenetreWinLog = Cadre{app.WLogL, app.WLogT, app.WLogW, app.WLogH};
    // Missing entries read as 0. For example, a two-entry WinMessC gives W and H of 0.
    const auto c = [&app](int i) { return i < app.WinMessC.size() ? app.WinMessC[i] : qint16(0); };
    m.FenetreWinMessage = Cadre{c(0), c(1), c(2), c(3)};
    m.EmCcMoi = app.EmCcMoi;
    // The log path is saved only while it still exists; otherwise the line is written empty.
    m.FichierLog = Fncts::PasNil_Existe_Alias(app.FichLog, false) ? Fncts::AbsPath_f(app.FichLog, true) : QString();
    m.HistMaxTaille = app.HistMaxTaille;
    m.EncodageHist = app.HistEncIndex;
    m.PathMailApp = app.MailAppPath;
    m.WinCptMessGlobal = app.WinCptMessGlobal;
    // The three hand-over texts that the caller has just filled.
    const auto memo = [&app](int i) { return i < app.MemParamSauv.size() ? app.MemParamSauv[i] : QString(); };
    // An absent entry is an empty string, and ValBool of that is false.
    m.AffCpteMess = ValBool(memo(0));
    m.FenetreDetails = memo(1);
    m.FenetreSocket = memo(2);
    m.FenetreCpteMess = Cadre{app.WCpteMessL, app.WCpteMessT, app.WCpteMessW, app.WCpteMessH};
    m.MotsGras = app.MotsGras;
    m.PasQuitQdClose = app.PasQuitQdClose;
    m.AutoActivWin = app.AutoActivWin;
    m.AutoHideWin = app.AutoHideWin;
    m.DrBadgeIcon = app.DrBadgeIcon;
    m.BounceDock = app.BounceDock;
    m.QueSiNouvMess = app.QueSiNouvMess;
    m.UtilTroussAcces = app.UtilTroussAcces;
    m.PortDsNomClef = app.PortDsNomClef;
    m.AppPassW = app.AppPassW;
    if (fenetres)
        fenetres->NoterPrefs(m);
}

bool PrefsCharger(AppState &app, PrefsModel &m, PrefsFenetres *fenetres)
{
    const QString dossier = DossierPrefReel(app);
    // With no folder there is nothing to open, which is reported below as a failure.
    bool echec = dossier.isEmpty();
    bool illisible = false;
    QByteArray octets;
    if (!echec) {
        const QString fichier = CheminPrefs(app);
        // A missing file is not a failure: the bytes stay empty and Lire builds a first start from
        // defaults.
        if (QFileInfo::exists(fichier)) {
            QFile f(fichier);
            // The comma operator reads first, then checks the error. A read error drops the
            // partial bytes, so no half file is parsed.
            if (!f.open(QIODevice::ReadOnly) || (octets = f.readAll(), f.error() != QFileDevice::NoError)) {
                echec = illisible = true;
                octets.clear();
            }
        }
    }

    // Lire runs even after a failure, so the model always ends with at least one account.
    m = PrefsModel::Lire(octets, TexteDateSQL(app.DateDuJour), Localisation::Txt_Compte_par_defaut(),
                         ReglesApp::MailAppParDefaut());
    // A file that is there but gave nothing usable is kept as it is, like
    // one that cannot be read: the first save puts it aside before writing.
    const bool inutilisable = !illisible && m.Lecture.Inutilisable;
    m.Lecture.LectureEchouee = illisible || inutilisable;
    // When nothing good was read, the saves of this run must not roll the earlier ".bak" away.
    m.Lecture.SansBak = echec || m.Lecture.LectureEchouee || m.Lecture.PremierDemarrage;
    const QSize ecran = TailleEcran();
    // A frame off screen or under the minimum is replaced. For example, T=20 is below 38, so the
    // frame becomes {10, 50, MinLargeurMain, MinHauteurMain}.
    m.FenetreWinMain = RegleCadre(m.FenetreWinMain, ecran.width(), ecran.height());
    AppliquerPrefs(m, app, fenetres);

    // A failure returns at once as a first start, skipping the beta dialog and the message-count
    // window. An unusable file is reported and loading goes on.
    if (echec || inutilisable) {
        Fncts::BeepNbT(3);
        QString texte = QStringLiteral("Error ! Please contact the authors.\nPrefsCharger, problem while reading file!");
        if (m.Lecture.LectureEchouee)
            texte += QStringLiteral("\nThe file is kept aside, under another name beside it, before the next save.");
        platform::Ui().PlainMessage(texte);
        if (echec)
            return true;
    }

    if (m.Lecture.CleAncienne) {
        const qint16 rep = Fncts::MyDialogBox(
            QStringLiteral("Sorry, you used beta version of Sordane and you should read this Web page."), QString(),
            QStringLiteral("Open Web page"), QStringLiteral("I don't care"), QString(), 1, nullptr);
        // Only the answer 1 opens the keychain page.
        if (rep == 1)
            QDesktopServices::openUrl(QUrl(AdressesWeb::PageTrousseau.toString()));
    }
    if (fenetres)
        fenetres->AffCpteMess(m.WinCptMessGlobal, m.AffCpteMess);
    return m.Lecture.PremierDemarrage;
}

bool PrefsSauver(const AppState &app, PrefsModel &m, const PrefsFenetres *fenetres,
                 ReglesApp::BilanSauvegarde *bilan)
{
    // Returns without touching `bilan` or showing any message.
    if (!Fncts::PasNil_Existe_Alias(app.DossierPref, true))
        return true;
    const QString fichier = CheminPrefs(app);
    // Without a valid date nothing is noted or written, and the save counts as failed.
    bool ok = app.DateDuJour.isValid();
    if (ok) {
        NoterPrefs(app, fenetres, m);
        // The keychain decision uses the running program's folder.
        const QByteArray octets = m.Ecrire(ModeTrousseau(app));
        // A file that could not be read is never overwritten: it goes aside first.
        if (m.Lecture.LectureEchouee) {
            // If the rename fails, nothing is written and LectureEchouee stays set, so the next
            // save tries the set-aside again.
            ok = MettreDeCote(fichier);
            if (ok)
                m.Lecture.LectureEchouee = false;
        }
        // The third argument asks for the previous file to be kept as ".bak", unless SansBak is
        // set.
        ok = ok && Fncts::EcrireFichierAtomique(fichier, octets, !m.Lecture.SansBak, true);
    }
    if (bilan)
        (ok ? bilan->Ecrits : bilan->Echoues).append(fichier);
    if (!ok) {
        Fncts::BeepNbT(3);
        platform::Ui().PlainMessage(
            QStringLiteral("Error ! Please contact the authors.\nPrefsSauver, problem while writing file!"));
    }
    return ok;
}

} // namespace Prefs
