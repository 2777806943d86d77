// The request mailbox, its dispatcher, and a worker's wait for the server.
#include "runs/RunsMess.h"

#include "core/AppState.h"
#include "core/Fncts.h"
#include "platform/CoopThread.h"
#include "platform/TickClock.h"
#include "runs/RunsInternes.h"

#include <QTimer>

#include <algorithm>
#include <utility>

using namespace RunsInternes;
using platform::CoopThread;
using platform::MimeMessage;

// ---------------------------------------------------------------------------
// The request mailbox and its dispatcher

void RunsMess::PosterRequete(qint16 no, const QString &texte, const QString &texteB)
{
    m_avant.clear();
    ThrText = texte;
    if (no == ThrNoInfosListe)
        ThrTextB = texteB;
    ThrNo = no;
    // The dispatcher runs at the next pass of the event loop: a hand-over
    // costs the worker no time of its own.
    ArmerTimer(m_timerThr, 0);
}

void RunsMess::PosterRequetes(const QList<RequeteUi> &requetes)
{
    if (requetes.isEmpty())
        return;
    const RequeteUi &derniere = requetes.constLast();
    PosterRequete(derniere.no, derniere.texte, derniere.texteB);
    m_avant = requetes.first(requetes.size() - 1);
}

QCoro::Task<> RunsMess::Poster(CoopThread &thr, qint16 no, const QString &texte, const QString &texteB)
{
    // Arming the timer and suspending are one step: nothing runs between them.
    PosterRequete(no, texte, texteB);
    co_await thr.Suspend();
}

QCoro::Task<> RunsMess::Poster(CoopThread &thr, const QList<RequeteUi> &requetes)
{
    PosterRequetes(requetes);
    co_await thr.Suspend();
}

QCoro::Task<> RunsMess::ErreurInterne(CoopThread &thr, const QString &routine, const QString &texte)
{
    co_await Poster(thr, ThrNoMsgBox, kErreur + QLatin1Char('\n') + routine + QLatin1Char('\n') + texte);
}

void RunsMess::TimerThr_Action()
{
    // At rest the timer keeps its period of 1 ms.
    m_timerThr->setInterval(1);
    if (!m_avant.isEmpty()) {
        const QList<RequeteUi> avant = std::exchange(m_avant, {});
        const RequeteUi derniere{ThrNo, ThrText, ThrTextB};
        for (const RequeteUi &r : avant) {
            ThrNo = r.no;
            ThrText = r.texte;
            if (r.no == ThrNoInfosListe)
                ThrTextB = r.texteB;
            Executer();
        }
        ThrNo = derniere.no;
        ThrText = derniere.texte;
        ThrTextB = derniere.texteB;
    }
    Executer();
    m_app.DrapAttThread = false;
    if (m_etat.SupprOn) {
        if (m_supp->state() == CoopThread::State::Suspended)
            m_supp->Resume();
    } else if (m_rel->state() == CoopThread::State::Suspended) {
        m_rel->Resume();
    }
}

void RunsMess::Executer()
{
    const qint16 no = ThrNo;
    auto quelCas = [this, no](const QString &derniere) {
        m_fen.MessageInterne(QStringLiteral("Error ! Please contact the authors, TimerThr\nThrNo ") + Num(no)
                             + QStringLiteral("\n'") + ThrText + QStringLiteral("'\n") + derniere);
    };
    switch (no) {
    case ThrNoMsgBox:
        m_fen.MessageInterne(ThrText);
        break;
    case ThrNoInfosListe:
        m_fen.AffInfos(ThrText + Num(m_liste.Lignes().ListCount()) + ThrTextB);
        break;
    case ThrNoInfos:
        m_fen.AffInfos(ThrText);
        break;
    case ThrNoDetCpte:
        m_fen.AffDetCpte(ThrText);
        break;
    case ThrNoDetIDs: {
        const QStringList champs = ThrText.split(QLatin1Char('\t'));
        m_fen.AffIDs(champs.value(0), champs.value(1));
        break;
    }
    case ThrNoDetNbSpam:
        m_fen.AffNbSpam(ThrText);
        break;
    case ThrNoDetAideSpam:
        m_fen.AideNbSpam(ThrText);
        break;
    case ThrNoFenSocket:
        if (ThrText == QLatin1String("Open")) {
            if (m_fen.FenSocketDemandee())
                m_fen.MontrerFenSocket();
        } else {
            // The client goes with the window: what it knows of the QUIT is
            // noted first.
            if (m_session)
                m_session->NoterFinSession();
            m_fen.ReinitFenSocket();
        }
        break;
    case ThrNoHistLog:
        if (m_fen.FenLogOuverte())
            m_fen.AjouterLog(ThrText);
        break;
    case ThrNoLigneListe: {
        // A row outside the list copies empty cells: the purge then finds
        // no account name there and stops, deleting nothing.
        const int row = int(NombreDebut(ThrText));
        ThrListBoxM = QStringList(11);
        for (int c = 0; c <= 10; ++c)
            ThrListBoxM[c] = m_liste.Lignes().Cell(row, c);
        break;
    }
    case ThrNoCpteMess: {
        const int n = int(NombreDebut(ThrText));
        if (m_fen.CpteMessAffiche() && n >= 0 && n < m_comptes.NbComptes())
            m_fen.RafraichirCpteMess(n, m_comptes.NbMessage(n));
        break;
    }
    case ThrNoFinWMopen:
        m_fen.FinWMopen(ThrText);
        break;
    case ThrNoPerime:
        quelCas(QStringLiteral("This case is no longuer used !"));
        m_fen.MessageInterne(QStringLiteral("Error ! Please contact the authors, TimerThr\nThrNo = 15 and I didn't "
                                            "manage it !"));
        break;
    default:
        quelCas(QStringLiteral("Which Case ?"));
        break;
    }
}

QCoro::Task<> RunsMess::TraitArretUrg()
{
    if (m_session)
        co_await m_session->TraitArretUrg();
}

// ---------------------------------------------------------------------------
// Waiting for the server

bool RunsMess::SilenceDepassee(qint64 depuis) const
{
    if (!m_session || m_session->ErreurEnCours())
        return false;
    return Ticks() - std::max(m_app.DerServeurTicks, depuis) > m_session->SilenceTicks();
}

QCoro::Task<> RunsMess::AttendreReponse(CoopThread &thr, int pauseMs, qint64 envoi)
{
    {
        // Should no event resume the worker, a guard does once the silence
        // is over, so that it finds out.
        QTimer garde;
        garde.setSingleShot(true);
        connect(&garde, &QTimer::timeout, &thr, [&thr] { thr.Resume(); });
        const int silence = m_session ? m_session->SilenceTicks() : 300;
        garde.start(int(qint64(silence + 1) * 1000 / platform::TicksPerSecond) + 50);
        m_reponseRecueNs = -1;
        co_await thr.Suspend();
    }
    // The pause runs from the answer's arrival: what its intake took is
    // already part of it.
    qint64 pauseUs = qint64(pauseMs) * 1000;
    if (m_reponseRecueNs >= 0) {
        const qint64 ecouleUs = (m_horloge->Ns() - m_reponseRecueNs) / 1000;
        pauseUs = std::clamp<qint64>(pauseUs - ecouleUs, 0, pauseUs);
    }
    co_await thr.SleepUs(pauseUs);
    while (m_etat.ReceptEnCours && m_etat.Connecte && !Fncts::ArretUrg) {
        if (SilenceDepassee(envoi)) {
            // No answer within the bound: the connection counts as lost,
            // and the user hears of it as of a time-out.
            co_await m_session->Abandonner();
            break;
        }
        co_await thr.Sleep(Ms(10));
    }
}
