// The main window's event handlers: the window's own events, the splitter and
// text sizes, the close rule with the two-step quit, the quit timer, the
// request dispatcher and the runs' controls. The list, its text and the state
// buttons are in WinMainMessages.cpp, the bottom bar, the sounds and the dot
// in WinMainBarre.cpp. The update check's handlers are bound at construction
// and start out empty.
#include "ui/main/WinMain.h"

#include "core/AppState.h"
#include "core/Fncts.h"
#include "core/Ressources.h"
#include "platform/CoopThread.h"
#include "platform/UiServices.h"
#include "prefs/PrefsFichier.h"
#include "prefs/PrefsModel.h"
#include "ui/common/FnctsFenetres.h"
#include "ui/main/BevelButtonMenu.h"
#include "ui/main/FenetresApp.h"
#include "ui/main/ModelesListes.h"
#include "ui/main/MoteurRuns.h"
#include "ui/pop3/WinSocket.h"
#include "ui/main/ReglesWinMain.h"
#include "ui/main/VuesListes.h"
#include "update/VerifMaJ.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>

namespace {

// Sets a scroll position now and once more when the text has been laid out
// again in its new size (a text's layout may finish on the event loop).
void defiler(QAbstractScrollArea *zone, int position)
{
    zone->verticalScrollBar()->setValue(position);
    QTimer::singleShot(0, zone, [zone = QPointer<QAbstractScrollArea>(zone), position] {
        if (zone)
            zone->verticalScrollBar()->setValue(position);
    });
}

// The new size chosen in a text-size pop-up menu; 0 when none is chosen.
int tailleChoisie(const QComboBox *popup)
{
    bool ok = false;
    const int t = popup->currentText().toInt(&ok);
    return ok && t > 0 ? t : 0;
}

} // namespace

// --- the window's own events -----------------------------------------------------

void WinMain::closeEvent(QCloseEvent *e)
{
    Event_CancelClose(e);
}

ReglesApp::EtatQuit WinMain::etatQuit(ReglesApp::OrigineQuit origine) const
{
    const AppState *app = AppSt();
    ReglesApp::EtatQuit e;
    e.Origine = origine;
    e.DrapOkQuit = app && app->DrapOkQuit;
    e.PasQuitQdClose = app && app->PasQuitQdClose;
    e.DrapTimerFVM = DrapTimerFVM;
    e.DrapMenu = Fncts::DrapMenu;
    e.initProg = app && app->initProg;
    e.BevButtAffLog = m_BevButtAffLog->Value();
    return e;
}

bool WinMain::Event_CancelClose(QCloseEvent *e)
{
    using ReglesApp::IssueQuit;
    const ReglesApp::OrigineQuit origine = Fenetres::Origine(this) == OrigineFermeture::QuitApp
                                               ? ReglesApp::OrigineQuit::QuitApp
                                               : ReglesApp::OrigineQuit::Fenetre;
    const ReglesApp::DecisionQuit d = ReglesApp::Event_CancelClose(etatQuit(origine));
    DrapTimerFVM = false;

    switch (d.Issue) {
    case IssueQuit::Accepter:
        if (!d.ErreurInterne.isEmpty())
            platform::Ui().PlainMessage(d.ErreurInterne);
        Fncts::WAcrashWinClose(this);
        e->accept();
        return false;
    case IssueQuit::ArmerQuit:
        m_TimerQuit->start();
        break;
    case IssueQuit::Masquer:
        if (AppState *app = AppSt())
            app->WMvisible = false;
        hide();
        if (QAction *item = ItemMenu(QStringLiteral("WinProgMenu")))
            item->setChecked(false);
        break;
    case IssueQuit::Occupe:
        platform::Ui().Beep();
        break;
    case IssueQuit::PremierPas:
        QuitSequence(d.Sauvegardes);
        break;
    }
    e->ignore();
    return true;
}

void WinMain::QuitSequence(const QList<ReglesApp::Sauvegarde> &sauvegardes)
{
    if (AppState *app = AppSt()) {
        // Noted for the preferences writer before the count window's close
        // raises its toggle.
        app->MemParamSauv = TextesMemParamSauv();
        app->DrapOkQuit = true;
    }
    Sauvegardes(sauvegardes);
    Fncts::DrapMenu = false;
    m_TimerQuit->start();
}

void WinMain::Sauvegardes(const QList<ReglesApp::Sauvegarde> &sauvegardes)
{
    using ReglesApp::Sauvegarde;
    AppState *app = AppSt();
    // What each save could not write is noted for the end of the program;
    // a save made again that goes through clears its files.
    const auto noter = [app](const ReglesApp::BilanSauvegarde &bilan) {
        if (app)
            ReglesApp::NoterSauvegarde(app->FichiersNonSauves, bilan);
    };
    for (const Sauvegarde s : sauvegardes) {
        switch (s) {
        case Sauvegarde::Dicos:
            noter(DicosSauver());
            break;
        case Sauvegarde::FermerWinLog:
            FenApp().WinLog_Close();
            break;
        case Sauvegarde::FermerCpteMess: {
            const AppState *app = AppSt();
            FenApp().AffCpteMess(app && app->WinCptMessGlobal, false, false);
            break;
        }
        case Sauvegarde::Hist:
            noter(HistSauver());
            break;
        case Sauvegarde::Prefs:
            noter(PrefsSauver());
            break;
        }
        Q_EMIT EtapeQuit(s);
    }
}

void WinMain::QuitSysteme()
{
    Sauvegardes(ReglesApp::Event_CancelClose(etatQuit(ReglesApp::OrigineQuit::Systeme)).Sauvegardes);
    Fenetres::QuitterApplication();
}

void WinMain::TimerQuit_Action()
{
    const AppState *app = AppSt();
    if (ReglesApp::TimerQuit_Action(app && app->DrapOkQuit) == ReglesApp::ActionTimerQuit::QuitterApp) {
        Fenetres::QuitterApplication();
        return;
    }
    DrapTimerFVM = true;
    Fenetres::Close(this);
}

void WinMain::changeEvent(QEvent *e)
{
    QMainWindow::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && isActiveWindow())
        Event_Activate();
    else if (e->type() == QEvent::WindowStateChange && isMinimized())
        Event_Minimize();
}

void WinMain::Event_Activate()
{
    AppState *app = AppSt();
    if (!app)
        return;
    app->FenetrFront = this;
    if (app->initProg)
        app->WMvisible = true;
    app->CheckWinMenu();
    RefreshPtitRond();
}

void WinMain::Event_Minimize()
{
    if (QAction *item = ItemMenu(QStringLiteral("WinProgMenu")))
        item->setChecked(false);
}

void WinMain::Event_Resized()
{
    const QSize taille = m_membres->Taille();
    bool tropPetite = ReglesWinMain::TropPetite(taille.width(), taille.height());
    if (tropPetite && Fncts::KbAsyncShCutKey()) {
        // Exactly the smallest size that shows everything, both sides. Asked
        // once the resize being handled is over, which would otherwise set
        // its own size again; the resize that follows brings the controls.
        QTimer::singleShot(0, this, [this] {
            const QSize utile(ReglesWinMain::LargeurUtile, ReglesWinMain::HauteurUtile);
            resize(size() + (utile - m_membres->Taille()));
        });
        return;
    }
    const bool noticeVisible = !m_StTextCtrlFiltInv->isHidden();
    if (tropPetite != noticeVisible)
        AffMasqFiltCtrl(!tropPetite);
    const qint16 basMax = qint16(taille.height() - 160);
    if (basMax < m_membres->BornesDe(m_StaticTextSep).Top) {
        SeparFenetres(basMax);
        m_TabPanelMessFiltr->update();
    }
    redocker();
}

void WinMain::moveEvent(QMoveEvent *e)
{
    QMainWindow::moveEvent(e);
    Event_Moved();
}

void WinMain::Event_Moved()
{
    redocker();
}

void WinMain::redocker()
{
    // The details panel, then the session window, follow the main window
    // once start-up has ended; before that the preferences place them.
    const AppState *app = AppSt();
    if (!app || !app->initProg)
        return;
    FenApp().WinDetails_RePosFenetr(true, false);
    if (WinSocket::Exists())
        WinSocket::Instance()->RePosFenetr(true, false);
}

// --- operations --------------------------------------------------------------------

void WinMain::SeparFenetres(qint16 y)
{
    MembresFenetre &m = *m_membres;
    const int haut = ReglesWinMain::SeparBornee(y, m.Taille().height());
    Bornes sep = m.BornesDe(m_StaticTextSep);
    const int delta = haut - sep.Top;
    sep.Top = haut;
    m.SetBornes(m_StaticTextSep, sep);

    Bornes liste = m.BornesDe(m_ListBoxMessages);
    liste.Height += delta;
    m.SetBornes(m_ListBoxMessages, liste);

    Bornes texte = m.BornesDe(m_TxtAreaSource);
    texte.Top += delta;
    texte.Height -= delta;
    m.SetBornes(m_TxtAreaSource, texte);

    const int esp = m.BornesDe(m_BevButtTouchEsp).Top + delta;
    m.SetTop(m_BevButtTouchEsp, esp);
    m.SetTop(m_CanvPtitRond, esp);
}

void WinMain::AffMasqFiltCtrl(bool show)
{
    QWidget *page2 = m_TabPanelMessFiltr->Page(1);
    for (int i = 0; i < m_membres->Nombre(); ++i)
        if (QWidget *w = m_membres->At(i).Widget(); w && w->parentWidget() == page2)
            w->setVisible(show);
    m_StTextCtrlFiltInv->setVisible(!show);
}

// --- Messages page -------------------------------------------------------------------

bool WinMain::StaticTextSep_MouseDown(int, int y)
{
    SepOrgY = qint16(y);
    return true;
}

void WinMain::StaticTextSep_MouseDrag(int, int y)
{
    SeparFenetres(qint16(m_membres->BornesDe(m_StaticTextSep).Top + y - SepOrgY));
}

void WinMain::StaticTextSep_MouseEnter()
{
    setCursor(Qt::SplitVCursor);
}

void WinMain::StaticTextSep_MouseExit()
{
    unsetCursor();
}

void WinMain::StaticTextSep_MouseUp(int, int)
{
    m_TabPanelMessFiltr->update();
}

void WinMain::PopupTailleTextEdField_Change()
{
    const int nouvelle = tailleChoisie(m_PopupTailleTextEdField);
    if (nouvelle == 0)
        return;
    // The text keeps its place: its scroll position follows the size. The
    // former size may be the system's (0): its real size is taken then.
    const int avant = Fenetres::TextSizeEffective(m_TxtAreaSource);
    const int position = m_TxtAreaSource->verticalScrollBar()->value();
    Fenetres::SetTextSize(m_TxtAreaSource, nouvelle);
    defiler(m_TxtAreaSource, ReglesWinMain::PositionApresTaille(position, avant, nouvelle));
    Fenetres::SetTextSize(m_EditFieldBloquer, nouvelle);
    Fenetres::SetTextSize(m_EditFieldPasser, nouvelle);
    // The history window's text follows while it is shown, keeping its place
    // in the same way.
    if (m_BevButtAffLog->Value())
        FenApp().WinLog_SetTextSize(nouvelle);
}

void WinMain::PopupTailleTextListes_Change()
{
    const int nouvelle = tailleChoisie(m_PopupTailleTextListes);
    if (nouvelle == 0)
        return;
    const int avant = Fenetres::TextSizeEffective(m_ListBoxMessages);
    const QList<QAbstractItemView *> listes{m_ListBoxMessages, m_ListBoxMotsBloquer, m_ListBoxMotsPasser};
    for (QAbstractItemView *liste : listes) {
        const int position = liste->verticalScrollBar()->value();
        Fenetres::SetTextSize(liste, nouvelle);
        defiler(liste, ReglesWinMain::PositionApresTaille(position, avant, nouvelle));
    }
}

void WinMain::ListBoxMessages_Open()
{
    ModeleLignesMess *modele = m_ListBoxMessages->Modele();
    modele->SetAlignement(ColPoint, Qt::AlignCenter);
    for (int col : {int(ColNo), int(ColID), int(ColTaille)})
        modele->SetAlignement(col, Qt::AlignRight | Qt::AlignVCenter);
    m_ListBoxMessages->SetMinimumLargeur(10);
    for (int col = ColCpteIdx; col < NbColMess; ++col)
        m_ListBoxMessages->SetColonneInvisible(col);
}

bool WinMain::TxtAreaSource_MouseDown(int x, int y)
{
    ClicX = qint16(x);
    ClicY = qint16(y);
    return false;
}

void WinMain::TimerThr_Action()
{
    if (ThrNo == 18 && m_finOuverture) {
        // Posted once, by the opening.
        m_finOuverture = false;
        FinWMopen();
        return;
    }
    // Every other request is the runs' (their own mailbox).
    Moteur().Requete(ThrNo, ThrText, ThrTextB);
}

// --- the runs' handlers ---------------------------------------------------------------

void WinMain::CheckBoxAutoRel_Action()
{
    Moteur().CheckBoxAutoRel_Action();
}
void WinMain::EdFieldAutoRelDelai_TextChange()
{
    Moteur().EdFieldAutoRelDelai_TextChange();
}
void WinMain::BevButtSelLapp_Action()
{
    Moteur().BevButtSelLapp_Action();
}
void WinMain::EditFieldLapp_TextChange()
{
    // One body with the delay field's: the timer applied again, once started.
    Moteur().EdFieldAutoRelDelai_TextChange();
}

void WinMain::BevButtRelever_Action()
{
    BevBtnRelAct(qint16(ReglesWinMain::LigneReleveBouton(m_BevButtRelever->MenuValue())), false);
}
void WinMain::BevButtPurger_Action()
{
    BevBtnPurgAct(false);
}

// The update check's handlers are its own (connected there); these hand an
// event on to them.
void WinMain::SocketVerMaJ_Error(int code)
{
    m_verifMaJ->SocketVerMaJ_Error(code);
}
void WinMain::SocketVerMaJ_PageReceived(const QString &url, int status,
                                        const QList<QPair<QByteArray, QByteArray>> &headers, const QByteArray &content)
{
    m_verifMaJ->SocketVerMaJ_PageReceived(url, status, headers, content);
}
void WinMain::TimerRelAuto_Action()
{
    Moteur().TimerRelAuto_Action();
}
// The runs give the two workers their own bodies (RunsMess::UtiliserMembres);
// these serve a window without runs, whose workers have nothing to do.
QCoro::Task<> WinMain::ThreadRelMess_Run()
{
    co_return;
}
QCoro::Task<> WinMain::ThreadSuppMess_Run()
{
    co_return;
}
void WinMain::TimerFinSuppMess_Action()
{
    Moteur().TimerFinSuppMess_Action();
}
void WinMain::TimerFinRelMess_Action()
{
    Moteur().TimerFinRelMess_Action();
}
void WinMain::TimerVerMaJ_Action()
{
    m_verifMaJ->TimerVerMaJ_Action();
}
