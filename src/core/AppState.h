#pragma once

#include "textcodec/CodeTables.h"
#include "textcodec/TextEncod.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class QObject;

// The application object's state: general options, window frames, tables
// built at start-up and run-time values shared by several windows. It holds no
// widget, so logic and tests use it without a window. The application object
// (`App`) derives from it; `AppSt()` reaches the single instance.
class AppState
{
public:
    AppState();
    virtual ~AppState();

    // Defaults of every saved value, given by the preferences reader before it
    // reads the file. Construction itself gives zero values.
    void SetSavedDefaults();

    // Tables of the application's open step.
    void CreerTabEncod();
    void CreerTabCodes();

    // Operations of the application object that the windows below it call
    // after changing what they depend on (the UI-free flag, a run flag, a
    // count, the front window). The application object gives the real ones;
    // without it they do nothing.
    virtual void EnableMenuBoutons() {}
    virtual void CheckWinMenu() {}

    // Text operations on those tables (textcodec does the work). The charset
    // operations give a row of EncodFich (25, ISO Latin 1, when nothing
    // matches).
    qint16 ChercheEncod(bool html, const QString &source, const QString &fallback) const;
    qint16 CherchEncod2(const QString &text) const;
    QString NettoieIso(const QString &text) const;
    QString DecodeTexte(const QString &text, qint16 mode) const;
    QString NettoieHtml(const QString &text, bool uneLigne, bool leger) const;
    QString EntreTetT(const QString &text, const QString &debut, const QString &fin, bool uneLigne, qint16 depart,
                      bool debutDeLigne) const;
    QString RemplTaT(const QString &text, const QString &ouvre, const QString &ferme, bool uneLigne, qint16 depart,
                     const QString &par) const;

    // --- general options (ParamGeneraux) ---
    bool AffHelpTag = false;
    bool MotsGras = false;
    bool PasQuitQdClose = false;
    bool AutoActivWin = false;
    bool AutoHideWin = false;
    bool BounceDock = false;
    bool QueSiNouvMess = false;
    bool DrBadgeIcon = false;
    bool AutoCheckUpdt = false;
    QString AppPassW;
    bool UtilTroussAcces = false;
    bool PortDsNomClef = false;
    bool WinCptMessGlobal = false;

    // --- other saved values ---
    bool WMvisible = false;
    QString MailAppPath;
    bool EmCcMoi = false;
    qint32 HistMaxTaille = 0;
    qint16 HistEncIndex = 0;
    QString FichLog; // file of the last history export, empty for none
    QDateTime DateDerLaunch;

    // --- window frames ---
    qint16 WLogL = 0, WLogT = 0, WLogW = 0, WLogH = 0;
    qint16 WCpteMessL = 0, WCpteMessT = 0, WCpteMessW = 0, WCpteMessH = 0;
    QList<qint16> WinMessC = QList<qint16>(4, 0);
    QStringList MemParamSauv = QStringList(3);

    // --- tables built by the application's open step ---
    QList<TextEncod> EncodFich;
    QStringList Chtml, Thtml, Mime, Ascii;
    textcodec::CodeTable TabCodes; // the same four columns, with the lookup DecodeTexte uses
    QByteArray DefMailEncod;

    // --- run-time state, not saved ---
    bool initProg = false;
    QString DossierPref;
    QDateTime DateDuJour;
    QString HistMessSupp;
    // The lines of the history file that were not UTF-8, under the text they
    // were read as (ISO Latin 1), with their bytes: written back as they came.
    QHash<QString, QByteArray> HistOctetsLus;
    // The history file was there at start but could not be read: the first
    // write puts it aside, so that the part in memory never replaces it.
    bool HistLectureEchouee = false;
    // The files a save of the quit could not write (full paths), in order.
    QStringList FichiersNonSauves;
    QObject *FenetrFront = nullptr;
    bool AppIsFront = false;
    qint64 DerAppTicks = 0;
    qint64 DerServeurTicks = 0;
    bool DrapOkQuit = false;
    // The system asked the program to end (SIGTERM, the session manager):
    // no new run, box or program starts; the program ends within seconds.
    bool QuitSystemeDemande = false;
    bool DrapAttThread = false;
    bool ResetSocket = false;
    QString TampRepText;
    bool WlogEcrEnCours = false;
    qint16 ValSlidPause = 0;
};

// The single application state; null before it exists.
AppState *AppSt();
