/*
 * Builds the retrieval and deletion runs on top of the main window and forwards the window's
 * requests to them. The constructor first makes the window-backed display object. It then makes
 * the RunsMess that uses it and gives that RunsMess the window's timers and workers. Only then
 * does it create the POP3 session from the runs' environment and plug the session's adapter into
 * the runs and into the session window. The destructor undoes these steps in reverse: it clears
 * the list's hooks before the runs go and drops the session last, after any session window bound
 * to it. Each MoteurRuns override is a single forward to RunsMess.
 */
#include "ui/main/MoteurRunsWinMain.h"

#include "classify/TriMess.h"
#include "core/AppState.h"
#include "core/Ressources.h"
#include "platform/CoopThread.h"
#include "platform/Sound.h"
#include "pop3/SessionPop3.h"
#include "runs/RunsMess.h"
#include "runs/SessionRunsPop3.h"
#include "ui/common/Controles.h"
#include "ui/main/BevelButtonMenu.h"
#include "ui/main/FenetresApp.h"
#include "ui/main/VuesListes.h"
#include "ui/main/WinMain.h"
#include "ui/pop3/WinSocket.h"
#include "util/Fncts.h"

#include <QCheckBox>
#include <QGuiApplication>

#include <QCoro/QCoroTimer>

#include <chrono>

// What the runs show or read, on the main window's controls.
class MoteurRunsWinMain::FenetresWinMain : public FenetresRuns
{
public:
    explicit FenetresWinMain(WinMain &w) : m_w(w) {}

    void MessageInterne(const QString &texte) override
    {
        Fncts::MyDialogBox(texte, QString(), QStringLiteral("OK"), QString(), QString(), 0, &m_w, 0);
    }

    void AffInfos(const QString &texte) override { m_w.Infos()->setText(texte); }

    // The details panel (requests 7, 8, 11 and 12, and the runs' own
    // writes), the history window (request 14) and the count window
    // (request 17, the end of a retrieval's alert).
    void AffDetCpte(const QString &texte) override { WinMain::FenApp().WinDetails_AffDetCpte(texte); }
    void AffIDs(const QString &demande, const QString &recu) override
    {
        WinMain::FenApp().WinDetails_AffIDs(demande, recu);
    }
    void AffNbSpam(const QString &texte) override { m_w.AfficherNbSpam(texte); }
    void AideNbSpam(const QString &texte) override { m_w.AideNbSpam(texte); }
    void AffFin(const QString &texte) override { WinMain::FenApp().WinDetails_AffFin(texte); }
    void AffTest(bool egal) override { WinMain::FenApp().WinDetails_AffTest(egal); }
    bool PasSuppSiIDsDiff() const override { return WinMain::FenApp().WinDetails_PasSupp(true); }
    bool FenLogOuverte() const override { return WinMain::FenApp().WinLog_Ouverte(); }
    void AjouterLog(const QString &texte) override { WinMain::FenApp().WinLog_Ajouter(texte); }
    bool CpteMessAffiche() const override { return m_w.CpteMessAffiche(); }
    void RafraichirCpteMess(int compte, int nb) override { m_w.RafraichirCpteMess(compte, nb); }
    // The alert maps to 2 and its end to 1 as the first argument of the count window's refresh;
    // the other two arguments are passed as they stand.
    void AlerteCpteMess(bool on) override { WinMain::FenApp().RefreshCpteMess(on ? 2 : 1, -1, false); }
    // This platform has no dock icon to badge.
    void DessBadgeIcDock(const QString &) override {}

    // The Connect button's value is read as the request for the session window.
    bool FenSocketDemandee() const override { return m_w.BevButtConnect()->Value(); }
    void MontrerFenSocket() override
    {
        // Where it stands: placed at start-up, kept by every reset, moved
        // with the main window.
        WinSocket::Instance()->show();
    }
    void ReinitFenSocket() override
    {
        // The socket reset: the old window's place is noted and the window
        // closes (its guard lets a reset go), its client with it; the new
        // one, with a fresh client, stands at that place, docked, hidden
        // until the next "Open".
        AppState *app = AppSt();
        QPoint place;
        bool ancienne = false;
        if (WinSocket::Exists()) {
            WinSocket *w = WinSocket::Instance();
            place = w->geometry().topLeft();
            ancienne = true;
            // ResetSocket is raised before close() so the window's guard lets this close go, and
            // lowered at the end once the new window is placed.
            if (app)
                app->ResetSocket = true;
            w->close();
            delete w;
        }
        WinSocket *s = WinSocket::Instance();
        // Only a window that existed leaves a place; a first window keeps the geometry it was
        // created with.
        if (ancienne)
            s->setGeometry(QRect(place, s->size()));
        s->RePosFenetr(false, false);
        if (app)
            app->ResetSocket = false;
    }

    void FinWMopen(const QString &premier) override
    {
        // The window's FinWMopen takes no argument, so the first text reaches it through the
        // window's ThrText field, set just before the call.
        m_w.ThrText = premier;
        m_w.FinWMopen();
    }

    void AfficherMessage(const AffichageMess &a) override { m_w.AfficherMessage(a); }

    void BoutonRelever(const QString &caption, const QStringList &menu, int choix) override
    {
        m_w.BevButtRelever()->setText(caption);
        // The menu gets its rows together with the row to mark as chosen.
        m_w.BevButtRelever()->SetMenu(menu, choix);
    }
    void BoutonPurger(const QString &caption) override { m_w.BevButtPurger()->setText(caption); }
    void RoueVisible(bool on) override { m_w.ProgWheelCpte()->setVisible(on); }
    void RafraichirFenetre() override { m_w.update(); }
    void EnableMenuBoutons() override
    {
        m_w.AppliquerMenuItems();
        m_w.AppliquerBoutons();
    }

    QString TexteNbLignCharg() const override { return m_w.EditFieldNbLignCharg()->text(); }
    void SetTexteNbLignCharg(const QString &t) override { m_w.EditFieldNbLignCharg()->setText(t); }

    bool AutoRel() const override { return m_w.CheckBoxAutoRel()->isChecked(); }
    bool AutoPurg() const override { return m_w.CheckBoxAutoPurg()->isChecked(); }
    void ActiverAutoPurg(bool on) override { m_w.CheckBoxAutoPurg()->setEnabled(on); }
    QString DelaiAutoRel() const override { return m_w.EdFieldAutoRelDelai()->text(); }
    void SetDelaiAutoRel(const QString &t) override { m_w.EdFieldAutoRelDelai()->setText(t); }
    bool RelApPurge() const override { return m_w.CheckBoxRelApPurge()->isChecked(); }
    bool LappApPurge() const override { return m_w.CheckBoxLappApPurge()->isChecked(); }
    void SetLappApPurge(bool on) override { m_w.CheckBoxLappApPurge()->setChecked(on); }
    void SetTexteLapp(const QString &t) override { m_w.EditFieldLapp()->setText(t); }

    void MontrerDevant() override
    {
        m_w.show();
        m_w.raise();
        m_w.activateWindow();
    }

    // The window's own task is returned as is; this adapter awaits nothing itself.
    QCoro::Task<> JouerSon(const QString &nom) override { return m_w.JouerSon(nom, true); }

    void FocusListe() override { m_w.ListBoxMessages()->setFocus(); }
    bool ToucheAlt() const override
    {
        // The keyboard is queried at the time of the call, not taken from the last event, so a key
        // held while a run decides is seen.
        return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::AltModifier);
    }
    bool ToucheCtrl() const override
    {
        return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier);
    }
    // A stored order that names no column or no direction gives "No" ascending.
    int LBmessSortCol() const override { return TriMess::TriParDefaut(m_w.LBmessSortCol, m_w.LBmessSortDir).first; }
    // Both getters call the same defaulting rule on the window's stored column and direction, so
    // they always agree on one order.
    int LBmessSortDir() const override { return TriMess::TriParDefaut(m_w.LBmessSortCol, m_w.LBmessSortDir).second; }

private:
    WinMain &m_w;
};

MoteurRunsWinMain::MoteurRunsWinMain(WinMain &fenetre, AppState &app)
    : QObject(&fenetre), m_w(fenetre), m_comptes(fenetre.Comptes),
      m_fen(std::make_unique<FenetresWinMain>(fenetre))
{
    ListeMessages &liste = fenetre.Liste();
    // The runs are given m_comptes and *m_fen, which the initializer list has already built, since
    // both are declared before m_runs.
    m_runs = std::make_unique<RunsMess>(app, fenetre.Etat, liste, m_comptes, *m_fen);
    RunsMess::Membres membres;
    // The window's timers and two workers are given to the runs as one set before any session
    // exists.
    membres.TimerThr = fenetre.TimerThr();
    membres.TimerFinRelMess = fenetre.TimerFinRelMess();
    membres.TimerFinSuppMess = fenetre.TimerFinSuppMess();
    membres.TimerRelAuto = fenetre.TimerRelAuto();
    membres.ThreadRelMess = fenetre.ThreadRelMess();
    membres.ThreadSuppMess = fenetre.ThreadSuppMess();
    m_runs->UtiliserMembres(membres);

    // The session needs the runs' environment, so it can only be made after m_runs. Its adapter is
    // then handed back to the runs, and the session window is told which session to use.
    m_session = std::make_unique<SessionPop3>(m_runs->Env(), fenetre.Etat, app);
    m_sessionRuns = std::make_unique<SessionRunsPop3>(*m_session);
    m_runs->SetSession(m_sessionRuns.get());
    WinSocket::SetSession(m_session.get());

    liste.SetComptes(&m_comptes);
    RunsMess *runs = m_runs.get();
    // The list formats long dates through the runs' decoder. The lambda holds a raw pointer to the
    // runs, so the destructor clears it before m_runs is reset.
    liste.SetDateLongue([runs](const QDateTime &d) { return runs->Decodage().Date_ft(d, true, true); });
}

MoteurRunsWinMain::~MoteurRunsWinMain()
{
    ListeMessages &liste = m_w.Liste();
    // Both hooks point into this object: one at the runs, the other at m_comptes. They are cleared
    // first so the list never calls into freed objects.
    liste.SetDateLongue({});
    liste.SetComptes(nullptr);
    // The runs go before their session adapter, and the adapter goes before the session it wraps.
    m_runs.reset();
    m_sessionRuns.reset();
    // The session window stands for this session: it goes with it.
    if (WinSocket::Exists()) {
        WinSocket *s = WinSocket::Instance();
        // Only a session window bound to this session is deleted; a window bound to another
        // session stays.
        if (s->Session() == m_session.get())
            delete s;
    }
    // With the window's session cleared, nothing is left pointing at the session freed next.
    WinSocket::SetSession(nullptr);
    m_session.reset();
}

void MoteurRunsWinMain::InitBevButtRel(bool idle)
{
    m_runs->InitBevButtRel(idle);
}

void MoteurRunsWinMain::BevBtnRelAct(qint16 menu, bool autom)
{
    m_runs->BevBtnRelAct(menu, autom);
}

void MoteurRunsWinMain::BevBtnPurgAct(bool autom)
{
    m_runs->BevBtnPurgAct(autom);
}

void MoteurRunsWinMain::TraitArretUrg()
{
    m_runs->TraitArretUrg();
}

void MoteurRunsWinMain::ChgTimerRelAuto()
{
    m_runs->ChgTimerRelAuto();
}

void MoteurRunsWinMain::Requete(qint16, const QString &, const QString &)
{
    // The runs keep their own mailbox: the window's values are the end of
    // start-up's, which the window performs itself.
    m_runs->TimerThr_Action();
}

void MoteurRunsWinMain::TimerFinRelMess_Action()
{
    m_runs->TimerFinRelMess_Action();
}

void MoteurRunsWinMain::TimerFinSuppMess_Action()
{
    m_runs->TimerFinSuppMess_Action();
}

void MoteurRunsWinMain::TimerRelAuto_Action()
{
    m_runs->TimerRelAuto_Action();
}

void MoteurRunsWinMain::CheckBoxAutoRel_Action()
{
    m_runs->CheckBoxAutoRel_Action();
}

void MoteurRunsWinMain::EdFieldAutoRelDelai_TextChange()
{
    m_runs->EdFieldAutoRelDelai_TextChange();
}

void MoteurRunsWinMain::BevButtSelLapp_Action()
{
    m_runs->BevButtSelLapp_Action();
}

void MoteurRunsWinMain::GarderFiches(const QList<int> &anciens)
{
    // Each entry is the former index of a record to keep, in its new row order; the runs'
    // message-record table applies the list.
    m_runs->FicheMessTable().Garder(anciens);
}
