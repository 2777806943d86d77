// The engine's set-up: its timers and workers, what the session reaches through
// it, and the small pieces the roles below share.
#include "runs/RunsMess.h"

#include "core/AppState.h"
#include "platform/CoopThread.h"
#include "platform/TickClock.h"
#include "runs/RunsInternes.h"
#include "util/Localisation.h"

#include <QTimer>

#include <QCoro/QCoroTimer>

#include <algorithm>
#include <chrono>

using namespace RunsInternes;
using platform::CoopThread;
using platform::MimeMessage;

// ---------------------------------------------------------------------------
// What the session reaches through the engine.

class RunsMess::EnvRuns : public EnvSession
{
public:
    explicit EnvRuns(RunsMess &r) : m_r(r) {}
    // Indexes outside the account table give an empty record, and out-of-range counts are ignored.
    FicheCpte Compte(int index) const override
    {
        if (index < 0 || index >= m_r.m_comptes.NbComptes())
            return FicheCpte{};
        return m_r.m_comptes.Compte(index);
    }
    void SetNbMessage(int index, int nb) override
    {
        if (index >= 0 && index < m_r.m_comptes.NbComptes())
            m_r.m_comptes.SetNbMessage(index, nb);
    }
    // These return the workers in use, which UtiliserMembres may have replaced with the window's
    // own.
    CoopThread &ThreadRelMess() override { return *m_r.m_rel; }
    CoopThread &ThreadSuppMess() override { return *m_r.m_supp; }
    void PosterRequete(qint16 no, const QString &texte) override { m_r.PosterRequete(no, texte); }
    void AffInfos(const QString &texte) override { m_r.m_fen.AffInfos(texte); }
    QCoro::Task<> JouerSon(const QString &nom) override { return m_r.m_fen.JouerSon(nom); }

private:
    RunsMess &m_r;
};

// ---------------------------------------------------------------------------
// Set-up

RunsMess::RunsMess(AppState &app, EtatSession &etat, ListeMessages &liste, ComptesRuns &comptes, FenetresRuns &fen,
                   QObject *parent)
    : QObject(parent), m_app(app), m_etat(etat), m_liste(liste), m_comptes(comptes), m_fen(fen),
      m_ctx(ContexteDecodage::DepuisApp(app)), m_env(std::make_unique<EnvRuns>(*this))
{
    // The dispatcher fires 1 ms after arming. The end timers use 100 ms, the value ReposerTimer
    // restores. Automatic retrieval repeats every 300000 ms, that is 5 minutes.
    m_timerThr = new QTimer(this);
    m_timerThr->setSingleShot(true);
    m_timerThr->setInterval(1);
    m_timerFinRel = new QTimer(this);
    m_timerFinRel->setSingleShot(true);
    m_timerFinRel->setInterval(100);
    m_timerFinSupp = new QTimer(this);
    m_timerFinSupp->setSingleShot(true);
    m_timerFinSupp->setInterval(100);
    m_timerRelAuto = new QTimer(this);
    m_timerRelAuto->setSingleShot(false);
    m_timerRelAuto->setInterval(300000);
    // The connections are kept so UtiliserMembres can cut them when the window supplies its own
    // timers.
    m_liens << connect(m_timerThr, &QTimer::timeout, this, &RunsMess::TimerThr_Action)
            << connect(m_timerFinRel, &QTimer::timeout, this, [this] { TimerFinRelMess_Action(); })
            << connect(m_timerFinSupp, &QTimer::timeout, this, [this] { TimerFinSuppMess_Action(); })
            << connect(m_timerRelAuto, &QTimer::timeout, this, &RunsMess::TimerRelAuto_Action);

    // The Propre pointers keep the engine's own workers even after m_rel or m_supp are replaced,
    // so the destructor still deletes them.
    m_rel = m_relPropre = new CoopThread(this);
    m_supp = m_suppPropre = new CoopThread(this);
    m_rel->setBody([this] { return ThreadRelMess_Run(); });
    m_supp->setBody([this] { return ThreadSuppMess_Run(); });

    m_liste.SetSource(&m_fiches);
}

RunsMess::~RunsMess()
{
    // A worker still waiting unwinds now, while what it uses still exists.
    delete m_relPropre;
    delete m_suppPropre;
    // The list's source and the session's reception callback both point into this engine, so both
    // are cleared before it goes.
    m_liste.SetSource(nullptr);
    if (m_session)
        m_session->SetReception(nullptr);
}

EnvSession &RunsMess::Env()
{
    return *m_env;
}

void RunsMess::SetSession(SessionRuns *session)
{
    // The previous session's callback is removed first, so only the current session delivers
    // messages; a null session leaves none.
    if (m_session)
        m_session->SetReception(nullptr);
    m_session = session;
    if (m_session) {
        m_session->SetReception([this](qint64 no, const MimeMessage &m) { TCPSocketPop3_TopLinesRetrieved(no, m); });
    }
}

void RunsMess::SetHorloge(HorlogeRuns *horloge)
{
    m_horloge = horloge ? horloge : &m_horlogeReelle;
}

void RunsMess::UtiliserMembres(const Membres &m)
{
    // A null timer leaves the engine's timer in place. A given timer replaces it after the
    // engine's own is stopped.
    auto prendre = [this](QTimer *donne, QTimer *&mien) {
        if (!donne)
            return;
        mien->stop();
        mien = donne;
    };
    // If any timer is given, every connection is cut and only timers still the engine's own are
    // reconnected. For example, given only TimerRelAuto, the other three are reconnected and the
    // window calls TimerRelAuto_Action itself.
    if (m.TimerThr || m.TimerFinRelMess || m.TimerFinSuppMess || m.TimerRelAuto) {
        // The window's timers call the handlers themselves; the engine's own
        // stay idle.
        for (const QMetaObject::Connection &c : std::as_const(m_liens))
            disconnect(c);
        m_liens.clear();
        // The engine's own timers are recorded before the swaps so the comparisons below can tell
        // which ones were kept.
        QTimer *propres[] = {m_timerThr, m_timerFinRel, m_timerFinSupp, m_timerRelAuto};
        prendre(m.TimerThr, m_timerThr);
        prendre(m.TimerFinRelMess, m_timerFinRel);
        prendre(m.TimerFinSuppMess, m_timerFinSupp);
        prendre(m.TimerRelAuto, m_timerRelAuto);
        // Those not given keep working on their own.
        if (m_timerThr == propres[0])
            m_liens << connect(m_timerThr, &QTimer::timeout, this, &RunsMess::TimerThr_Action);
        if (m_timerFinRel == propres[1])
            m_liens << connect(m_timerFinRel, &QTimer::timeout, this, [this] { TimerFinRelMess_Action(); });
        if (m_timerFinSupp == propres[2])
            m_liens << connect(m_timerFinSupp, &QTimer::timeout, this, [this] { TimerFinSuppMess_Action(); });
        if (m_timerRelAuto == propres[3])
            m_liens << connect(m_timerRelAuto, &QTimer::timeout, this, &RunsMess::TimerRelAuto_Action);
    }
    // A given worker replaces the current one, gets the same body, and leaves the engine's own in
    // m_relPropre.
    if (m.ThreadRelMess) {
        m_rel = m.ThreadRelMess;
        m_rel->setBody([this] { return ThreadRelMess_Run(); });
    }
    if (m.ThreadSuppMess) {
        m_supp = m.ThreadSuppMess;
        m_supp->setBody([this] { return ThreadSuppMess_Run(); });
    }
}

CoopThread &RunsMess::ThreadCourant() const
{
    // The purge worker is current while SupprOn is set; otherwise the retrieval worker is.
    return m_etat.SupprOn ? *m_supp : *m_rel;
}

qint64 RunsMess::Ticks() const
{
    return m_horloge->Ticks();
}

int RunsMess::Ms(int ms) const
{
    // The clock's conversion is clamped so a timer interval is never negative.
    return std::max(0, m_horloge->Ms(ms));
}

QString RunsMess::NomCpte(int index) const
{
    if (index < 0 || index >= m_comptes.NbComptes())
        return QString();
    return m_comptes.Compte(index).UserCpte;
}

int RunsMess::PremiereLigne(int compte) const
{
    // Counts the rows of the accounts before `compte`, skipping negative counts. For example,
    // counts 3, -1 and 4 give PremiereLigne(2) = 3 and PremiereLigne(3) = 7.
    int first = 0;
    for (int j = 0; j < compte && j < m_comptes.NbComptes(); ++j) {
        const int nb = m_comptes.NbMessage(j);
        if (nb > 0)
            first += nb;
    }
    return first;
}

void RunsMess::ArmerTimer(QTimer *timer, int ms)
{
    // Arming always makes the timer single-shot, even the automatic retrieval timer.
    timer->setSingleShot(true);
    timer->setInterval(ms);
    timer->start();
}

void RunsMess::ReposerTimer(QTimer *timer)
{
    timer->stop();
    // After stopping, the interval goes back to the 100 ms set at construction.
    timer->setInterval(100);
}

QCoro::Task<> RunsMess::PauseTicks(int ticks)
{
    if (ticks <= 0)
        co_return;
    // The product is computed in 64 bits before the integer division, then passed through the
    // clock's Ms like every other delay.
    co_await QCoro::sleepFor(std::chrono::milliseconds(Ms(int(qint64(ticks) * 1000 / platform::TicksPerSecond))));
}

void RunsMess::ReprendreThread(CoopThread &thr)
{
    // Only a suspended worker is resumed, and the waiting flag is cleared first; in any other
    // state nothing happens.
    if (thr.state() == CoopThread::State::Suspended) {
        m_app.DrapAttThread = false;
        thr.Resume();
    }
}

void RunsMess::AffNbSpamDetails()
{
    m_fen.AffNbSpam(Num(m_liste.NbSpam) + Localisation::Txt_spam());
    // The help text lists the unknown count and the known count on two lines.
    m_fen.AideNbSpam(QStringLiteral("? : ") + Num(m_liste.NbInconnu) + kFinLigne + QStringLiteral("• : ")
                     + Num(m_liste.NbConnu));
}
