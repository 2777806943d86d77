#pragma once

// The main window. Created hidden on first use and never destroyed before
// the program ends; its opening posts the end of start-up, which decides
// whether to show it.
//
// The window is built from a fixed list of named members (CreateControls): a
// tab panel with the "Messages" page (the message list, the splitter, the
// message text, the state and reply buttons, the text-size menus) and the
// "Filtres" page (the two word lists with their fields and buttons, the
// retrieval and purge options), the state dot, the bottom bar, and the members
// that are not controls (seven timers, the two workers, the update-check
// client), created idle. Each member is reached through the accessor that
// bears its name, and each event of a member is handled by the method named
// after the member and the event.
//
// Bounds are given for a content of 800 x 660; the locks of each control move
// it when the window changes size (ui/common/MembresFenetre.h).
//
// The window is the message list's view (VueMess): the list shows a message in
// the text area as plain text with its found words coloured, repaints the
// dot, enables Purge and sends the counts through it. What the list's keys,
// clicks and state buttons do is decided by RouteurMess.
//
// The window is also the program's working store: the account table, the
// session and run flags, the request mailbox of the workers, the tables of
// the date routines and the message list with its counts. Its opening
// (Event_Open) fills them and reads the preferences and the history; the end
// of start-up (FinWMopen) loads the word lists and frees the interface; its
// close rule (Event_CancelClose) runs the two-step quit, which saves the word
// lists, the history and the preferences in that order.

#include "classify/ListeMessages.h"
#include "core/FicheCpte.h"
#include "core/RegleQuit.h"
#include "core/ReglesMenus.h"
#include "pop3/SessionPop3.h"
#include "prefs/PrefsFichier.h"
#include "textcodec/Dates.h"
#include "ui/common/Controles.h"
#include "ui/common/MembresFenetre.h"
#include "ui/main/BevelButtonMenu.h"
#include "ui/main/RouteurMess.h"

#include <QDateTime>
#include <QMainWindow>
#include <QRegion>
#include <QTimer>

#include <memory>

#include <QCoro/QCoroTask>

#include <limits>

class EnsembleLabBlockUI;
class LabBlockUI;
class QCheckBox;
class QComboBox;
class SocketVerMaJ;
class VerifMaJ;
class VueListeMessages;
class FenetresApp;
class MoteurRuns;
class MoteurRunsWinMain;
class MenuBar1;

namespace platform {
class CoopThread;
}

class WinMain : public QMainWindow, public Prefs::PrefsFenetres, public VueMess
{
    Q_OBJECT
public:
    // The program's one main window, created (hidden) with the menu bar and
    // opened at the first call.
    static WinMain *Instance();
    static bool Exists();

    // Where the preferences folder is looked for: the program's own folder
    // (for a portable "SordanePrefs") and the system's preferences folder
    // (empty when there is none). By default the running program's folder
    // and the user's configuration folder. Set before the first Instance().
    static void SetLieuxPrefs(const QString &dossierProgramme, const QString &dossierSysteme);
    // Those two places as the program uses them.
    static QString LieuProgramme();
    static QString LieuSysteme();

    // The windows around the main window and the runs (not owned; null puts
    // back the behaviour the program keeps without them).
    static void SetFenetresApp(FenetresApp *fenetres);
    static FenetresApp &FenApp();
    // True once windows have been given (the program's, or a test's).
    static bool FenetresAppDonnees();
    static void SetMoteurRuns(MoteurRuns *moteur);
    static MoteurRuns &Moteur();

    // Builds a main window as laid out, without opening it. The program uses
    // Instance(); a test may build one of its own to look at it as built.
    explicit WinMain(QWidget *parent = nullptr);
    ~WinMain() override;

    // Runs during creation: stamps the launch, builds the date and sound
    // tables, resets the list, chooses the preferences folder, reads the
    // preferences and the history, and posts the end of start-up.
    void Event_Open();
    // The end of start-up, from the event loop (request 18 of the mailbox).
    void FinWMopen();

    // --- construction --------------------------------------------------------
    void Layout();
    void CreateControls();

    MembresFenetre &Membres() { return *m_membres; }
    // The message list, its counters and the two word lists.
    ListeMessages &Liste() { return m_liste; }

    // --- members ----------------------------------------------------------------
    // "Messages" page
    TabPanel *TabPanelMessFiltr() const { return m_TabPanelMessFiltr; }
    StaticText *StaticTextSep() const { return m_StaticTextSep; }
    BevelButton *BevButtRepOutApp() const { return m_BevButtRepOutApp; }
    QComboBox *PopupTailleTextEdField() const { return m_PopupTailleTextEdField; }
    QComboBox *PopupTailleTextListes() const { return m_PopupTailleTextListes; }
    VueListeMessages *ListBoxMessages() const { return m_ListBoxMessages; }
    TextArea *TxtAreaSource() const { return m_TxtAreaSource; }
    BevelButton *BevButtTouchFd() const { return m_BevButtTouchFd; }
    BevelButton *BevButtTouchFg() const { return m_BevButtTouchFg; }
    BevelButton *BevButtTouchV() const { return m_BevButtTouchV; }
    BevelButton *BevButtTouchB() const { return m_BevButtTouchB; }
    BevelButton *BevButtTouchEsp() const { return m_BevButtTouchEsp; }
    BevelButton *BevButtRepInApp() const { return m_BevButtRepInApp; }
    Canvas *CanvPtitRond() const { return m_CanvPtitRond; }
    // "Filtres" page
    ListBox *ListBoxMotsPasser() const { return m_ListBoxMotsPasser; }
    ListBox *ListBoxMotsBloquer() const { return m_ListBoxMotsBloquer; }
    StaticText *StaticTextWordBlock() const { return m_StaticTextWordBlock; }
    StaticText *StaticTextWordPass() const { return m_StaticTextWordPass; }
    TextField *EditFieldBloquer() const { return m_EditFieldBloquer; }
    TextField *EditFieldPasser() const { return m_EditFieldPasser; }
    BevelButton *BevButtBloquerMoins() const { return m_BevButtBloquerMoins; }
    BevelButton *BevButtBloquerPlus() const { return m_BevButtBloquerPlus; }
    BevelButton *BevButtPasserPlus() const { return m_BevButtPasserPlus; }
    BevelButton *BevButtPasserMoins() const { return m_BevButtPasserMoins; }
    StaticText *StTextChargLes() const { return m_StTextChargLes; }
    StaticText *StTextPremLignes() const { return m_StTextPremLignes; }
    TextField *EditFieldNbLignCharg() const { return m_EditFieldNbLignCharg; }
    QCheckBox *CheckBoxVerifDest() const { return m_CheckBoxVerifDest; }
    BevelButton *BevButtBloquerInc() const { return m_BevButtBloquerInc; }
    BevelButton *BevButtTtPasser() const { return m_BevButtTtPasser; }
    BevelButton *BevButtTtBloquer() const { return m_BevButtTtBloquer; }
    BevelButton *BevButtVerifListe() const { return m_BevButtVerifListe; }
    QCheckBox *CheckBoxAutoRel() const { return m_CheckBoxAutoRel; }
    TextField *EdFieldAutoRelDelai() const { return m_EdFieldAutoRelDelai; }
    StaticText *StTextAutoRelB() const { return m_StTextAutoRelB; }
    QCheckBox *CheckBoxAutoPurg() const { return m_CheckBoxAutoPurg; }
    StaticText *StTextAutoRelA() const { return m_StTextAutoRelA; }
    QCheckBox *CheckBoxRelApPurge() const { return m_CheckBoxRelApPurge; }
    QCheckBox *CheckBoxLappApPurge() const { return m_CheckBoxLappApPurge; }
    BevelButton *BevButtSelLapp() const { return m_BevButtSelLapp; }
    TextField *EditFieldLapp() const { return m_EditFieldLapp; }
    StaticText *StTextCtrlFiltInv() const { return m_StTextCtrlFiltInv; }
    // bottom bar
    BevelButtonMenu *BevButtRelever() const { return m_BevButtRelever; }
    BevelButton *BevButtPurger() const { return m_BevButtPurger; }
    BevelButton *BevButtDetails() const { return m_BevButtDetails; }
    BevelButton *BevButtAffCpteMess() const { return m_BevButtAffCpteMess; }
    BevelButton *BevButtConnect() const { return m_BevButtConnect; }
    StaticText *Infos() const { return m_Infos; }
    ProgressWheel *ProgWheelCpte() const { return m_ProgWheelCpte; }
    BevelButton *BevButtAffLog() const { return m_BevButtAffLog; }
    // members that are not controls
    ::SocketVerMaJ *SocketVerMaJ() const;
    QTimer *TimerRelAuto() const { return m_TimerRelAuto; }
    platform::CoopThread *ThreadRelMess() const { return m_ThreadRelMess; }
    platform::CoopThread *ThreadSuppMess() const { return m_ThreadSuppMess; }
    QTimer *TimerFinSuppMess() const { return m_TimerFinSuppMess; }
    QTimer *TimerFinRelMess() const { return m_TimerFinRelMess; }
    QTimer *TimerThr() const { return m_TimerThr; }
    QTimer *TimerPtitRond() const { return m_TimerPtitRond; }
    QTimer *TimerVerMaJ() const;
    // The update check these two belong to: the start-up's daily check and
    // the menu command ask it for the version file (Get()).
    ::VerifMaJ *VerifMiseAJour() const { return m_verifMaJ; }
    QTimer *TimerQuit() const { return m_TimerQuit; }
    // The input-blocking overlay label set: the element of that index, or none.
    ::LabBlockUI *LabBlockUI(int index) const;

    // --- properties -------------------------------------------------------------
    qint16 SepOrgY = 0;              // y of the last press on the splitter, within it
    qint16 ClicX = 0, ClicY = 0;     // last press in the message text, within it
    bool DrapTimerFVM = false;       // the close being handled is the program's own

    // The account table, in the user's order.
    QList<FicheCpte> Comptes;
    // The session and run flags, shared with the session and the runs.
    EtatSession Etat;
    bool &BtnReleverMessOn = Etat.BtnReleverMessOn; // a retrieval is on
    bool &BtnSupprMessOn = Etat.BtnSupprMessOn;     // a purge is on

    // The request mailbox: a code and two texts, and the row copied for the
    // purge worker. One request at a time.
    qint16 ThrNo = 0;
    QString ThrText;
    QString ThrTextB;
    QStringList ThrListBoxM = QStringList(11);

    // Tables of the date routines and of the user's sounds.
    QStringList MoisTexte = QStringList(12);
    QStringList MoisNbreT = QStringList(12);
    textcodec::TableDecHor DecHor; // DecHorTexte, DecHorNbre
    double OrdiGMTdec = 0;
    QString ShortDateSep;
    QString ShortTimeSep;
    QStringList SonExt;

    // Display values.
    qint16 VolSon = 0;        // volume of the user's sounds and three built-in ones
    qint16 LBmessSortCol = 0; // the list is sorted again on it after a retrieval
    qint16 LBmessSortDir = 0; // 1 ascending, -1 descending
    QString DefLargeColListMessages;

    // --- the program's working operations -------------------------------------
    void CreerTabDecHor();
    QDateTime Date_fd(const QString &valeur) const;
    QString Date_ft(const QDateTime &date, bool longue, bool heure) const;
    void ResetListe(bool razMem);
    bool DicosCharger();
    // Each save answers the files it wrote and those it could not write
    // (full paths).
    ReglesApp::BilanSauvegarde DicosSauver();
    // The preferences file and the history file of the preferences folder.
    bool PrefsCharger();
    ReglesApp::BilanSauvegarde PrefsSauver();
    void HistCharger();
    ReglesApp::BilanSauvegarde HistSauver();
    QString FichierHist() const;
    Prefs::PrefsModel &PrefsModele() { return m_prefs; }

    // What the runs do for the window.
    void InitBevButtRel(bool idle);
    void BevBtnRelAct(qint16 menu, bool autom);
    void BevBtnPurgAct(bool autom);
    void TraitArretUrg();
    void ChgTimerRelAuto();

    // The menu bar the window carries (null before Instance() gives it one),
    // and one of its items by name.
    MenuBar1 *Menus() const;
    QAction *ItemMenu(const QString &nom) const;

    // --- enabling rules applied ------------------------------------------------
    // What the rules read, as the window stands now.
    ReglesApp::EtatInterface EtatInterface() const;
    // The ten command items of the menu bar (the enabling event).
    void AppliquerMenuItems();
    // The action controls and the count window's Retrieve button.
    void AppliquerBoutons();
    // The check marks of the Window menu.
    void AppliquerWinMenu();

    // --- preferences (the values the window holds) -----------------------------
    void NoterPrefs(Prefs::PrefsModel &m) const override;
    void AppliquerPrefs(const Prefs::PrefsModel &m) override;
    void AffCpteMess(bool globale, bool afficher) override;

    // --- the account table edited by the preferences window --------------------
    // Accounts were removed, reset, reordered or renamed (entry a: the new
    // index of the account that had index a, -1 for one whose messages belong
    // to none now): the list's rows follow their accounts and are numbered
    // again, and the message records follow their rows.
    void ComptesRenumerotes(const QList<int> &ancienVersNouveau);
    // The texts of App.MemParamSauv as they stand now: the count-window
    // toggle, the frames of the details panel and of the session window (the
    // frames read from the preferences for a window that does not exist).
    QStringList TextesMemParamSauv() const;

    // --- window furniture -------------------------------------------------------
    void AffMasqHelpTag(const QString &name, const QString &tag);

    // --- the window's own events ----------------------------------------------
    // The close rule of the main window: hides it (keep-running option),
    // refuses while the interface is held, or runs the two-step quit. True
    // refuses the close.
    bool Event_CancelClose(QCloseEvent *e);
    // A quit asked by the system (the session manager, SIGTERM): the same
    // sequence as the Quit command. While the interface is busy that quit is
    // refused, so the word lists and the history are saved at once: the
    // system may end the program anyway.
    void QuitSysteme();
    // The window became the active one / was minimised.
    void Event_Activate();
    void Event_Minimize();
    // After the locks have moved the controls: the Filters page gives way to
    // its notice when the window is too small, and the splitter moves up when
    // the text would have no room.
    void Event_Resized();
    // Moved (or resized, once laid out): the details panel and the session
    // window follow, once start-up has finished.
    void Event_Moved();

    // --- operations -------------------------------------------------------------
    // Moves the splitter to `y` (kept within 100 and the height less 160); the
    // list, the text, the blank state button and the dot follow.
    void SeparFenetres(qint16 y);
    // Shows or hides every control of the Filters page, the notice the other way.
    void AffMasqFiltCtrl(bool show);

    // --- the message list and its text -------------------------------------------
    // The list's view: what the classification, the state commands, the
    // counts and the list reset ask of the window (classify/ListeMessages.h).
    void AfficherMessage(const AffichageMess &a) override;
    void ViderTexte() override;
    void RedessinerPoint() override;
    bool CpteMessAffiche() const override;
    void RafraichirCpteMess(int compte, int nb) override;
    void AfficherNbSpam(const QString &texte) override;
    void AideNbSpam(const QString &texte) override;
    void ActiverPurger(bool on) override;
    void EnableMenuBoutons() override;

    // The list's operations, on the window's list.
    void RevertMessages(qint16 lignesAfaire, const QString &ftm);
    void VerifierMessages();
    void ClicMessage(qint16 row, bool alt, bool ctrl);
    bool SiLignesSel(qint16 row, bool onlyOne) const;
    void RefreshPtitRond();

    // Opens the link around the p-th character of `texte`, or beeps.
    void SuivreLien(const QString &texte, qint64 p);
    // Plays a named sound: the user's own file of that name when there is
    // one, else the built-in sound. With `wait` the task ends with the sound.
    QCoro::Task<> JouerSon(const QString &nom, bool wait);
    // A reply to the selected message (the reply window's seam).
    void RepEnvEmail(bool enApp);


    // Keys that no control took; True for every key but Tab (consumed).
    bool Event_KeyDown(QKeyEvent *key);

    // --- handlers: Messages page ---------------------------------------------
    bool StaticTextSep_MouseDown(int x, int y);
    void StaticTextSep_MouseDrag(int x, int y);
    void StaticTextSep_MouseEnter();
    void StaticTextSep_MouseExit();
    void StaticTextSep_MouseUp(int x, int y);
    void BevButtRepOutApp_Action();
    void PopupTailleTextEdField_Change();
    void PopupTailleTextListes_Change();
    void ListBoxMessages_Open();
    int ListBoxMessages_CompareRows(const TriMess::ClesTri &cles, int row1, int row2, int column);
    void ListBoxMessages_DoubleClick();
    bool ListBoxMessages_KeyDown(QKeyEvent *key);
    bool ListBoxMessages_CellClick(int row, int column, int x, int y);
    bool TxtAreaSource_ConstructContextualMenu(QMenu *base, int x, int y);
    bool TxtAreaSource_ContextualMenuAction(QAction *item);
    bool TxtAreaSource_MouseDown(int x, int y);
    void BevButtTouchFd_Action();
    void BevButtTouchFg_Action();
    void BevButtTouchV_Action();
    void BevButtTouchB_Action();
    void BevButtTouchEsp_Action();
    void BevButtTouchEsp_MouseExit();
    void BevButtRepInApp_Action();
    void CanvPtitRond_Paint(QPainter &g);

    // --- handlers: Filters page ----------------------------------------------
    bool ListBoxMotsPasser_CellClick(int row, int column, int x, int y);
    bool ListBoxMotsPasser_KeyDown(QKeyEvent *key);
    bool ListBoxMotsBloquer_CellClick(int row, int column, int x, int y);
    bool ListBoxMotsBloquer_KeyDown(QKeyEvent *key);
    void EditFieldBloquer_GotFocus();
    void EditFieldPasser_GotFocus();
    void BevButtBloquerMoins_Action();
    void BevButtBloquerPlus_Action();
    void BevButtPasserPlus_Action();
    void BevButtPasserMoins_Action();
    void CheckBoxVerifDest_Action();
    void BevButtBloquerInc_Action();
    void BevButtTtPasser_Action();
    void BevButtTtBloquer_Action();
    void BevButtVerifListe_Action();
    void CheckBoxAutoRel_Action();
    void EdFieldAutoRelDelai_TextChange();
    void BevButtSelLapp_Action();
    void EditFieldLapp_TextChange();

    // --- handlers: bottom bar --------------------------------------------------
    void BevButtRelever_Action();
    void BevButtPurger_Action();
    void BevButtDetails_Action();
    void BevButtAffCpteMess_Action();
    void BevButtConnect_Action();
    void BevButtAffLog_Action();

    // --- handlers: timers, workers, update check --------------------------------
    void SocketVerMaJ_Error(int code);
    void SocketVerMaJ_PageReceived(const QString &url, int status, const QList<QPair<QByteArray, QByteArray>> &headers,
                                   const QByteArray &content);
    void TimerRelAuto_Action();
    QCoro::Task<> ThreadRelMess_Run();
    QCoro::Task<> ThreadSuppMess_Run();
    void TimerFinSuppMess_Action();
    void TimerFinRelMess_Action();
    void TimerThr_Action();
    void TimerPtitRond_Action();
    void TimerVerMaJ_Action();
    void TimerQuit_Action();

Q_SIGNALS:
    // One step of the saves of a quit has run.
    void EtapeQuit(ReglesApp::Sauvegarde etape);

protected:
    void closeEvent(QCloseEvent *e) override;
    void changeEvent(QEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void moveEvent(QMoveEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void _CreateControls0();
    void _CreateControls1();
    void _CreateControls2();
    void QuitSequence(const QList<ReglesApp::Sauvegarde> &sauvegardes);
    void Sauvegardes(const QList<ReglesApp::Sauvegarde> &sauvegardes);
    ReglesApp::EtatQuit etatQuit(ReglesApp::OrigineQuit origine) const;
    void AbandonDemarrage();
    void AvertissementPurge();
    void lierListe();
    void lacherListe();
    int hauteurMenus() const;
    QTimer *nouveauTimer(const QString &nom, int period);
    // The list's clicks, keys and buttons through RouteurMess.
    RouteurMess::Contexte contexte(Qt::KeyboardModifiers modifs) const;
    bool executer(const RouteurMess::Decision &d);
    void route(RouteurMess::Entree entree);
    // The word lists' buttons, click, keys and fields.
    void motPlus(Dico &dico, TextField *champ, ListBox *liste);
    void motMoins(Dico &dico, ListBox *liste);
    void resultatMots(const Dico::Resultat &r, TextField *champ, ListBox *liste);
    bool toucheMots(Dico &dico, TextField *champ, QKeyEvent *key);
    void redocker();
    void signalerPoint(const QString &texte);

    QStringList m_pointSignale; // the dot's problems already reported
    // What the dot showed on screen when it was last painted whole
    // (clePoint: the picture, or none off the "Messages" page), so that a
    // refresh that would draw the same picture paints nothing.
    int clePoint() const;
    void rafraichirPoint();
    int m_pointPeint = std::numeric_limits<int>::min();
    QRegion m_regionPoint;

    MembresFenetre *m_membres = nullptr;
    ListeMessages m_liste;
    Prefs::PrefsModel m_prefs;
    class ComptesListe;
    ComptesListe *m_comptesListe = nullptr;
    bool m_finOuverture = false; // the end of start-up is posted and has not run
    MoteurRunsWinMain *m_moteurReel = nullptr; // the runs Instance() made, when none were given

    TabPanel *m_TabPanelMessFiltr = nullptr;
    StaticText *m_StaticTextSep = nullptr;
    BevelButton *m_BevButtRepOutApp = nullptr;
    QComboBox *m_PopupTailleTextEdField = nullptr;
    QComboBox *m_PopupTailleTextListes = nullptr;
    VueListeMessages *m_ListBoxMessages = nullptr;
    TextArea *m_TxtAreaSource = nullptr;
    ListBox *m_ListBoxMotsPasser = nullptr;
    ListBox *m_ListBoxMotsBloquer = nullptr;
    StaticText *m_StaticTextWordBlock = nullptr;
    StaticText *m_StaticTextWordPass = nullptr;
    TextField *m_EditFieldBloquer = nullptr;
    TextField *m_EditFieldPasser = nullptr;
    BevelButton *m_BevButtBloquerMoins = nullptr;
    BevelButton *m_BevButtBloquerPlus = nullptr;
    BevelButton *m_BevButtPasserPlus = nullptr;
    BevelButton *m_BevButtPasserMoins = nullptr;
    StaticText *m_StTextChargLes = nullptr;
    StaticText *m_StTextPremLignes = nullptr;
    TextField *m_EditFieldNbLignCharg = nullptr;
    QCheckBox *m_CheckBoxVerifDest = nullptr;
    BevelButton *m_BevButtBloquerInc = nullptr;
    BevelButton *m_BevButtTtPasser = nullptr;
    BevelButton *m_BevButtTtBloquer = nullptr;
    BevelButton *m_BevButtVerifListe = nullptr;
    QCheckBox *m_CheckBoxAutoRel = nullptr;
    TextField *m_EdFieldAutoRelDelai = nullptr;
    StaticText *m_StTextAutoRelB = nullptr;
    QCheckBox *m_CheckBoxAutoPurg = nullptr;
    StaticText *m_StTextAutoRelA = nullptr;
    QCheckBox *m_CheckBoxRelApPurge = nullptr;
    BevelButton *m_BevButtTouchFd = nullptr;
    BevelButton *m_BevButtTouchFg = nullptr;
    BevelButton *m_BevButtTouchV = nullptr;
    BevelButton *m_BevButtTouchB = nullptr;
    QCheckBox *m_CheckBoxLappApPurge = nullptr;
    BevelButton *m_BevButtSelLapp = nullptr;
    TextField *m_EditFieldLapp = nullptr;
    BevelButton *m_BevButtTouchEsp = nullptr;
    BevelButton *m_BevButtRepInApp = nullptr;
    StaticText *m_StTextCtrlFiltInv = nullptr;
    BevelButtonMenu *m_BevButtRelever = nullptr;
    BevelButton *m_BevButtPurger = nullptr;
    ::VerifMaJ *m_verifMaJ = nullptr;
    QTimer *m_TimerRelAuto = nullptr;
    BevelButton *m_BevButtDetails = nullptr;
    BevelButton *m_BevButtAffCpteMess = nullptr;
    BevelButton *m_BevButtConnect = nullptr;
    StaticText *m_Infos = nullptr;
    ProgressWheel *m_ProgWheelCpte = nullptr;
    BevelButton *m_BevButtAffLog = nullptr;
    platform::CoopThread *m_ThreadRelMess = nullptr;
    platform::CoopThread *m_ThreadSuppMess = nullptr;
    QTimer *m_TimerFinSuppMess = nullptr;
    QTimer *m_TimerFinRelMess = nullptr;
    QTimer *m_TimerThr = nullptr;
    QTimer *m_TimerPtitRond = nullptr;
    Canvas *m_CanvPtitRond = nullptr;
    QTimer *m_TimerQuit = nullptr;
    std::unique_ptr<EnsembleLabBlockUI> m_LabBlockUI;
};
