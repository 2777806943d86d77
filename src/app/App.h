#pragma once

#include "core/AppState.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QList>
#include <QUrl>

#include <memory>

class FenetresProgramme;
class QSessionManager;
class QTimer;

// The application object: lives for the whole run and holds the program's
// options and shared state (see AppState). It owns the start-up, the menu
// bar's commands and their enabling, the activation and reopen events, and
// the quit asked by the system; the main window holds the working state they
// act on.
class App : public QApplication, public AppState
{
    Q_OBJECT
public:
    App(int &argc, char **argv);
    ~App() override;

    // The application's open step: program-wide encodings and the tables
    // every decoder reads. Runs before the main window exists.
    void Event_Open();

    // Open step, the menu bar with its handlers, then the main window created
    // hidden; its opening posts the end of start-up, which runs from the
    // event loop.
    void StartUp();

    // --- the menu bar -----------------------------------------------------------
    // Registers the ten command handlers by item name, and the quit item.
    void _ApplicationAddMenuHandlers();
    // The enabling event: the ten command items from the program's state.
    void Event_EnableMenuItems();
    // Each handler does nothing unless its item is enabled; true: handled.
    bool _AideAide_Action();
    bool _AppleAPropos_Action();
    bool _AppleVMaJ_Action();
    bool _ApplePrefs_Action();
    bool _FichierStop_Action();
    bool _Fich_Purger_Action();
    bool _Fich_Relever_Action();
    bool _WinProgMenu_Action();
    bool _FichierFermer_Action();
    bool _WinLogMenu_Action();

    // --- enabling rules ----------------------------------------------------------
    // The menu items, then the main window's action controls and the count
    // window's Retrieve button.
    void EnableMenuBoutons() override;
    // The check mark of the Window menu on the window in front.
    void CheckWinMenu() override;

    // --- activation and reopen -----------------------------------------------------
    void Event_Activate();
    void Event_Deactivate();
    // The user asks the running program to come forward: here, a second
    // launch of the program hands its request to this one.
    void Event_Reouverture();

    // --- a quit asked by the system ------------------------------------------------
    // SIGTERM and the session manager's request: never lost, whatever is
    // showing or running. Every box and modal window closes as if
    // abandoned, a run stops as the Stop button stops it, then the usual
    // saving quit runs once the interface is free; past 8 s it runs all
    // the same. A second request while one is under way changes nothing.
    void DemandeQuitSysteme();

    // The program's exit status once its event loop has ended (`code`, what
    // the loop returned). When a save of the quit failed: one line per file
    // not saved on the standard error, a status other than 0, and, after a
    // quit asked by the system, the notice the next start shows.
    int CodeDeSortie(int code);

    // --- preferences and history (held by the main window) -----------------------
    bool PrefsCharger();
    void PrefsSauver();
    void HistCharger();
    void HistSauver();

    // --- the count windows -------------------------------------------------------
    void AffCpteMess(bool globale, bool show, bool refresh);
    void RefreshCpteMess(qint16 ligneOuBounc, qint16 ligne, bool liste);

    // --- account settings and small helpers --------------------------------------
    static qint16 VrifSSLtype(qint16 type);
    static qint16 VrifSMTPmode(qint16 mode);
    static quint16 VrifPort(qint64 port, quint16 defaultPort);
    QString FaireMailAppPath(const QString &path) const;
    static qint16 SelLignListe(const QList<int> &lignesSel, qint16 nNbre, qint16 lastRow);
    static void CtrlOuvFenetres();

    // The maker's pages: the version file of the update check and the
    // frequently asked questions, in the same folder.
    static QUrl UrlVersion();
    static QUrl UrlFAQ();

private:
    void commitData(QSessionManager &manager);
    // One step of a quit asked by the system, every 100 ms until the quit
    // is confirmed.
    void PoursuivreQuitSysteme();

    QTimer *m_poursuiteQuit = nullptr;
    QElapsedTimer m_depuisQuit;   // since the system's request
    qint64 m_derniereSequence = -1; // when the quit sequence was last asked (ms)
    int m_arretsDemandes = 0;

    std::unique_ptr<FenetresProgramme> m_fenetres;
};

// The single application object (null before it exists or in a test that
// runs without one).
App *TheApp();
