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

#include "classify/ListeMessages.h"
#include "ui/common/Controles.h"
#include "ui/common/MembresFenetre.h"

#include <QMainWindow>
#include <QTimer>

#include <QCoro/QCoroTask>

class QCheckBox;
class QComboBox;
class QNetworkAccessManager;
class QNetworkReply;
class VueListeMessages;

namespace platform {
class CoopThread;
}

class WinMain : public QMainWindow
{
    Q_OBJECT
public:
    // The program's one main window, created (hidden) and opened at the first
    // call.
    static WinMain *Instance();
    static bool Exists();

    // Builds a main window as laid out, without opening it. The program uses
    // Instance(); a test may build one of its own to look at it as built.
    explicit WinMain(QWidget *parent = nullptr);
    ~WinMain() override;

    // Runs during creation: stamps the launch and posts the end of start-up.
    void Event_Open();
    // The end of start-up, from the event loop.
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
    BevelButton *BevButtRelever() const { return m_BevButtRelever; }
    BevelButton *BevButtPurger() const { return m_BevButtPurger; }
    BevelButton *BevButtDetails() const { return m_BevButtDetails; }
    BevelButton *BevButtAffCpteMess() const { return m_BevButtAffCpteMess; }
    BevelButton *BevButtConnect() const { return m_BevButtConnect; }
    StaticText *Infos() const { return m_Infos; }
    ProgressWheel *ProgWheelCpte() const { return m_ProgWheelCpte; }
    BevelButton *BevButtAffLog() const { return m_BevButtAffLog; }
    // members that are not controls
    QNetworkAccessManager *SocketVerMaJ() const { return m_SocketVerMaJ; }
    QTimer *TimerRelAuto() const { return m_TimerRelAuto; }
    platform::CoopThread *ThreadRelMess() const { return m_ThreadRelMess; }
    platform::CoopThread *ThreadSuppMess() const { return m_ThreadSuppMess; }
    QTimer *TimerFinSuppMess() const { return m_TimerFinSuppMess; }
    QTimer *TimerFinRelMess() const { return m_TimerFinRelMess; }
    QTimer *TimerThr() const { return m_TimerThr; }
    QTimer *TimerPtitRond() const { return m_TimerPtitRond; }
    QTimer *TimerVerMaJ() const { return m_TimerVerMaJ; }
    QTimer *TimerQuit() const { return m_TimerQuit; }

    // --- properties -------------------------------------------------------------
    qint16 SepOrgY = 0;              // y of the last press on the splitter, within it
    qint16 ClicX = 0, ClicY = 0;     // last press in the message text, within it
    bool DrapTimerFVM = false;       // the close being handled is the quit timer's
    bool BtnReleverMessOn = false;   // a retrieval is on
    bool BtnSupprMessOn = false;     // a purge is on

    // --- window furniture -------------------------------------------------------
    void AffMasqHelpTag(const QString &name, const QString &tag);

    // --- the window's own events ----------------------------------------------
    // The close guard of the main window: hides it (keep-running option),
    // refuses while the interface is held, or runs the two-step quit.
    void Event_CancelClose(QCloseEvent *e);
    // After the locks have moved the controls: the Filters page gives way to
    // its notice when the window is too small, and the splitter moves up when
    // the text would have no room.
    void Event_Resized();

    // --- operations -------------------------------------------------------------
    // Moves the splitter to `y` (kept within 100 and the height less 160); the
    // list, the text, the blank state button and the dot follow.
    void SeparFenetres(qint16 y);
    // Shows or hides every control of the Filters page, the notice the other way.
    void AffMasqFiltCtrl(bool show);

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
    int ListBoxMessages_CompareRows(const LigneMess &row1, const LigneMess &row2, int column);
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
    // The quit is confirmed and start-up had finished: the word lists, the
    // history and the preferences are to be saved now, in that order.
    void SauverAuQuitter();

protected:
    void closeEvent(QCloseEvent *e) override;

private:
    void _CreateControls0();
    void _CreateControls1();
    void _CreateControls2();
    void QuitSequence();
    QTimer *nouveauTimer(const QString &nom, int period);
    void reponseVerMaJ(QNetworkReply *reply);

    MembresFenetre *m_membres = nullptr;
    ListeMessages m_liste;
    bool m_finOuverture = false; // the end of start-up is posted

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
    BevelButton *m_BevButtRelever = nullptr;
    BevelButton *m_BevButtPurger = nullptr;
    QNetworkAccessManager *m_SocketVerMaJ = nullptr;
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
    QTimer *m_TimerVerMaJ = nullptr;
    QTimer *m_TimerQuit = nullptr;
};
