// The retrieval: the Retrieve action and the retrieval worker.
#include "runs/RunsMess.h"

#include "core/AppState.h"
#include "core/Fncts.h"
#include "platform/CoopThread.h"
#include "runs/RunsInternes.h"
#include "util/Fncts.h"
#include "util/Localisation.h"

#include <QTimer>

#include <QCoro/QCoroTimer>

#include <algorithm>
#include <chrono>

using namespace RunsInternes;
using platform::CoopThread;
using platform::MimeMessage;

// ---------------------------------------------------------------------------
// Retrieval

void RunsMess::InitBevButtRel(bool idle)
{
    // While a run is on, the button offers Stop and no menu.
    if (!idle) {
        m_fen.BoutonRelever(Localisation::Btn_Arreter(), QStringList(), 0);
        return;
    }
    CpteArelever = CpteArelInclus;
    // Two fixed entries and a separator come first, so account k sits at menu index k + 3;
    // BevBtnRelAct subtracts 3, e.g. index 3 gives account 0, while indices 0 and 1 give -3 and
    // -2.
    QStringList menu{Localisation::Txt_CpteInclus(), Localisation::Txt_CpteTous(), QStringLiteral("-")};
    for (int k = 0; k < m_comptes.NbComptes(); ++k) {
        const FicheCpte c = m_comptes.Compte(k);
        menu << (c.Include ? QStringLiteral("✓ ") : QStringLiteral("   ")) + c.UserCpte;
    }
    m_fen.BoutonRelever(Localisation::Btn_Relever(), menu, 2);
}

QCoro::Task<> RunsMess::BevBtnRelAct(int index, bool autom)
{
    if (m_etat.BtnReleverMessOn) {
        // A stop: accepted once the run has been on for 10 ticks, and then
        // not again for 60 ticks.
        if (m_derActionRel + 10 < Ticks()) {
            m_derActionRel = Ticks() + 50;
            if (m_session)
                co_await m_session->TraitArretUrg();
        }
        co_return;
    }
    CpteArelever = index - 3;
    m_etat.DrapRelAuto = autom;
    m_derActionRel = Ticks();
    co_await L_ThreadRelMess();
}

QCoro::Task<> RunsMess::L_ThreadRelMess()
{
    QPointer<RunsMess> self(this);
    InitBevButtRel(false);
    m_etat.BtnReleverMessOn = true;
    // ArretUrg is cleared before the session starts its run, so a stop from an earlier run does
    // not end this one.
    Fncts::ArretUrg = false;
    if (m_session)
        m_session->DebutRun();
    Fncts::DrapMenu = false;
    m_fen.EnableMenuBoutons();
    m_cpteDernierReleve = CpteArelever;
    m_liste.ResetListe(CpteArelever != CpteArelInclus);
    ErreurID = false;
    TampAlerte.clear();
    m_fen.AffInfos(Localisation::Txt_Pause());
    m_fen.AffFin(Localisation::Txt_Recept_en_cours());
    AffNbSpamDetails();

    // A previous worker run must finish first; the wait polls every 10 ms and gives up if this
    // object is destroyed meanwhile.
    while (m_rel->isRunning()) {
        co_await QCoro::sleepFor(std::chrono::milliseconds(10));
        if (!self)
            co_return;
    }

    // Lines per message: at least 20, at most what a count of lines holds.
    const qint64 lu = NombreDebut(m_fen.TexteNbLignCharg());
    // E.g. 5 becomes 20 and 40000 becomes 32767, and the field then shows the value used.
    NbLignChargees = int(std::clamp<qint64>(lu, 20, 32767));
    if (NbLignChargees != lu)
        m_fen.SetTexteNbLignCharg(Num(NbLignChargees));

    m_fen.RafraichirFenetre();
    m_fen.RoueVisible(true);
    m_rel->Run();
}

QCoro::Task<> RunsMess::ThreadRelMess_Run()
{
    co_await RelMessTsCptes();
}

QCoro::Task<> RunsMess::RelMessTsCptes()
{
    CoopThread &thr = *m_rel;
    // Records and their byte total start empty on each run, so the byte limit in ListePleine
    // measures this run only.
    m_fiches.Vider();
    m_octetsFiches = 0;
    // The first request waits until 60 ticks after the last server exchange, at 15 ms a tick, kept
    // between 60 and 900 ms: 20 ticks since gives 40 × 15 = 600 ms, 100 ticks since gives 60 ms.
    const qint64 attente = (m_app.DerServeurTicks + 60 - Ticks()) * 15;
    co_await thr.Sleep(Ms(int(std::clamp<qint64>(attente, 60, 900))));

    const int nbComptes = m_comptes.NbComptes();
    for (m_etat.CpteActuel = 0; m_etat.CpteActuel < nbComptes; ++m_etat.CpteActuel) {
        const int c = m_etat.CpteActuel;
        // Each account must start with no disconnection under way; otherwise an internal error is
        // shown and the worker pauses 1 s.
        if (m_etat.DeconnectEnCours) {
            co_await ErreurInterne(thr, QStringLiteral("RelMessTsCptes"), QStringLiteral("DeconnectEnCours should be False."));
            co_await thr.Sleep(Ms(1000));
        }
        // Chosen: every account, the included ones, or the single account whose index was picked,
        // and none after a stop.
        const bool choisi = !Fncts::ArretUrg
            && (CpteArelever == CpteArelTous || (CpteArelever == CpteArelInclus && m_comptes.Compte(c).Include)
                || CpteArelever == c);
        if (choisi && ListePleine()) {
            // No room left in the list: the account is not asked at all,
            // and the user is told when no account filled it on the way.
            m_comptes.SetNbMessage(c, -1);
            if (TampAlerte.isEmpty())
                TampAlerte = QStringList{Fncts::FracJoindre(Localisation::Txt_ListePleineSansCompte(), {NomCpte(c)}),
                                         QString()};
        } else if (choisi && m_session) {
            // IdMessage restarts with each mailbox; ReleverMessages raises it before each request,
            // so it equals the server number k.
            IdMessage = 0;
            co_await m_session->ConnectServeur(true);
            co_await Poster(thr, ThrNoCpteMess, Num(c));
            // The connection is given (ValSlidPause + 30) × 15 ms, e.g. 600 ms for a setting of
            // 10.
            co_await thr.Sleep(Ms((m_app.ValSlidPause + 30) * 15));
            if (m_etat.Connecte && !Fncts::ArretUrg) {
                co_await ReleverMessages();
            } else {
                if (m_etat.ConnectEnCours)
                    m_etat.ConnectEnCours = false;
                // Not connected, or stopped: the account's count becomes -1.
                m_comptes.SetNbMessage(c, -1);
            }
            // After a stop the account's count may have been lowered, so its display is refreshed
            // again.
            if (Fncts::ArretUrg)
                co_await Poster(thr, ThrNoCpteMess, Num(c));
            co_await m_session->ConnectServeur(false);
        }
        co_await thr.Sleep(0);
    }
    m_etat.CpteActuel = -1;
    m_app.DerServeurTicks = Ticks();
    ArmerTimer(m_timerFinRel, Ms(100));
}

QCoro::Task<> RunsMess::ReleverMessages()
{
    CoopThread &thr = *m_rel;
    const int c = m_etat.CpteActuel;
    const QString nom = NomCpte(c);
    m_etat.ReceptEnCours = false;
    co_await thr.Sleep(Ms(60));
    m_session->SetTLRetrievEnCours(false);

    // The announced count is kept for the alert, since the loop bound is read again each pass and
    // may be lowered.
    const int annonces = m_comptes.NbMessage(c);
    for (int k = 1; k <= m_comptes.NbMessage(c); ++k) {
        // E.g. 50 announced and the list full at k = 31: the count becomes 30, and the alert names
        // 50 and 30 unless one is already pending.
        if (ListePleine()) {
            // What the server still announces is refused; what is listed stays.
            m_comptes.SetNbMessage(c, k - 1);
            if (TampAlerte.isEmpty())
                TampAlerte = QStringList{Fncts::FracJoindre(Localisation::Txt_ListePleine(),
                                                            {nom, Num(annonces), Num(k - 1)}),
                                         QString()};
            break;
        }
        ++m_liste.NoMessage;
        ++IdMessage;
        // The status line, then the number asked in the details panel: one
        // hand-over for both.
        QList<RequeteUi> requetes;
        requetes.append({ThrNoInfos,
                         Localisation::Txt_Recept_message() + Num(m_liste.NoMessage) + Localisation::Txt_TiretEsp()
                             + Num(IdMessage) + Localisation::Txt_Slash() + Num(m_comptes.NbMessage(c))
                             + Localisation::Txt_de_exped() + nom,
                         {}});
        requetes.append({ThrNoDetIDs, Num(IdMessage) + QLatin1Char('\t'), {}});
        co_await Poster(thr, requetes);

        bool fini;
        if (!m_etat.Connecte || m_etat.DeconnectEnCours || Fncts::ArretUrg) {
            // No command on a connection that is gone or closing.
            fini = true;
        } else {
            // Raised before the request; the intake handler lowers it when the answer has been
            // dealt with.
            m_etat.ReceptEnCours = true;
            const qint64 envoi = Ticks();
            m_session->RetrieveLines(k, NbLignChargees);
            co_await AttendreReponse(thr, Ms((m_app.ValSlidPause + 4) * 15), envoi);
            fini = Fncts::ArretUrg || !m_etat.Connecte || m_etat.DeconnectEnCours;
        }
        if (fini) {
            // TLRetrievEnCours, set by the intake handler once it starts on an answer, tells
            // whether message k was taken in.
            if (!m_session->TLRetrievEnCours()) {
                // Message k was not taken in: it does not count.
                m_etat.ReceptEnCours = false;
                m_comptes.SetNbMessage(c, k - 1);
                --m_liste.NoMessage;
                --IdMessage;
            } else {
                // An answer already being taken in is waited for, 20 ms at a time, until the
                // intake ends or the server's silence bound passes; message k then counts.
                const qint64 debut = Ticks();
                while (m_etat.ReceptEnCours && !SilenceDepassee(debut))
                    co_await thr.Sleep(Ms(20));
                m_etat.ReceptEnCours = false;
                co_await thr.Sleep(Ms(20));
                m_comptes.SetNbMessage(c, k);
            }
        }
        m_session->SetTLRetrievEnCours(false);
        if (m_etat.ReceptEnCours) {
            co_await ErreurInterne(thr, QStringLiteral("ReleverMessages"), QStringLiteral("ReceptEnCours should be False."));
            co_await thr.Sleep(Ms(1000));
        }
        if (fini)
            break;
        co_await thr.Sleep(0);
    }
}

bool RunsMess::ListePleine() const
{
    // Full when the rows reach m_maxLignes or the records' raw bytes reach m_maxOctets; checked
    // before each account and each message.
    return m_liste.NoMessage >= m_maxLignes || m_octetsFiches >= m_maxOctets;
}
