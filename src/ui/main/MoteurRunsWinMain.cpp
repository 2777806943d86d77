#include "ui/main/MoteurRunsWinMain.h"

#include "core/AppState.h"
#include "core/Ressources.h"
#include "platform/CoopThread.h"
#include "platform/Sound.h"
#include "pop3/SessionPop3.h"
#include "runs/RunsMess.h"
#include "runs/SessionRunsPop3.h"
#include "ui/common/Controles.h"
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

    // The details panel gets the four values it shows at every change.
    void AffNbSpam(const QString &texte) override
    {
        m_nbSpam = texte;
        details();
    }
    void AideNbSpam(const QString &texte) override
    {
        m_aideNbSpam = texte;
        details();
    }
    void AffFin(const QString &texte) override
    {
        m_fin = texte;
        details();
    }
    void AffTest(bool egal) override
    {
        m_test = egal ? QStringLiteral("=") : QStringLiteral("≠");
        details();
    }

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
            if (app)
                app->ResetSocket = true;
            w->close();
            delete w;
        }
        WinSocket *s = WinSocket::Instance();
        if (ancienne)
            s->setGeometry(QRect(place, s->size()));
        s->RePosFenetr(false, false);
        if (app)
            app->ResetSocket = false;
    }

    void FinWMopen(const QString &premier) override
    {
        m_w.ThrText = premier;
        m_w.FinWMopen();
    }

    void AfficherMessage(const AffichageMess &a) override
    {
        m_w.TxtAreaSource()->setPlainText(a.texte);
        QTextCursor c = m_w.TxtAreaSource()->textCursor();
        c.setPosition(int(std::clamp<qsizetype>(a.curseur, 0, a.texte.size())));
        m_w.TxtAreaSource()->setTextCursor(c);
    }

    void BoutonRelever(const QString &caption, const QStringList &menu, int choix) override
    {
        m_w.BevButtRelever()->setText(caption);
        m_menuRelever = menu;
        m_choixRelever = choix;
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

    QCoro::Task<> JouerSon(const QString &nom) override
    {
        platform::Sound *son = nullptr;
        if (nom == QLatin1String("Bop"))
            son = Ressources::Bop();
        else if (nom == QLatin1String("RadioBeep_t"))
            son = Ressources::RadioBeep_t();
        else if (nom == QLatin1String("Msg"))
            son = Ressources::Msg();
        else if (nom == QLatin1String("TuutTuut"))
            son = Ressources::TuutTuut();
        else if (nom == QLatin1String("Whit"))
            son = Ressources::Whit();
        else if (nom == QLatin1String("Zoum"))
            son = Ressources::Zoum();
        else if (nom == QLatin1String("Mail_Sent_t"))
            son = Ressources::Mail_Sent_t();
        if (!son)
            co_return;
        son->Play();
        // Played to its end, within a bound: a header that lies must not
        // hold a run.
        const qint64 duree = std::clamp<qint64>(son->durationMs(), 0, 10000);
        if (duree > 0)
            co_await QCoro::sleepFor(std::chrono::milliseconds(duree));
    }

    void FocusListe() override { m_w.ListBoxMessages()->setFocus(); }
    bool ToucheAlt() const override
    {
        return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::AltModifier);
    }
    bool ToucheCtrl() const override
    {
        return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier);
    }
    int LBmessSortCol() const override { return m_w.LBmessSortCol; }
    int LBmessSortDir() const override { return m_w.LBmessSortDir; }

private:
    void details() { WinMain::FenApp().WinDetails_Preparer(m_fin, m_nbSpam, m_aideNbSpam, m_test); }

    WinMain &m_w;
    QString m_fin, m_nbSpam, m_aideNbSpam, m_test;
    QStringList m_menuRelever;
    int m_choixRelever = 0;
};

MoteurRunsWinMain::MoteurRunsWinMain(WinMain &fenetre, AppState &app)
    : QObject(&fenetre), m_w(fenetre), m_comptes(fenetre.Comptes),
      m_fen(std::make_unique<FenetresWinMain>(fenetre))
{
    ListeMessages &liste = fenetre.Liste();
    m_runs = std::make_unique<RunsMess>(app, fenetre.Etat, liste, m_comptes, *m_fen);
    RunsMess::Membres membres;
    membres.TimerThr = fenetre.TimerThr();
    membres.TimerFinRelMess = fenetre.TimerFinRelMess();
    membres.TimerFinSuppMess = fenetre.TimerFinSuppMess();
    membres.TimerRelAuto = fenetre.TimerRelAuto();
    membres.ThreadRelMess = fenetre.ThreadRelMess();
    membres.ThreadSuppMess = fenetre.ThreadSuppMess();
    m_runs->UtiliserMembres(membres);

    m_session = std::make_unique<SessionPop3>(m_runs->Env(), fenetre.Etat, app);
    m_sessionRuns = std::make_unique<SessionRunsPop3>(*m_session);
    m_runs->SetSession(m_sessionRuns.get());
    WinSocket::SetSession(m_session.get());

    liste.SetComptes(&m_comptes);
    RunsMess *runs = m_runs.get();
    liste.SetDateLongue([runs](const QDateTime &d) { return runs->Decodage().Date_ft(d, true, true); });
}

MoteurRunsWinMain::~MoteurRunsWinMain()
{
    ListeMessages &liste = m_w.Liste();
    liste.SetDateLongue({});
    liste.SetComptes(nullptr);
    m_runs.reset();
    m_sessionRuns.reset();
    // The session window stands for this session: it goes with it.
    if (WinSocket::Exists()) {
        WinSocket *s = WinSocket::Instance();
        if (s->Session() == m_session.get())
            delete s;
    }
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
