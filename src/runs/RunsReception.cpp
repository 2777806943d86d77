// The message intake: each answer to TOP becomes a record and a list row.
#include "runs/RunsMess.h"

#include "core/AppState.h"
#include "core/Fncts.h"
#include "platform/UiServices.h"
#include "runs/RunsInternes.h"

using namespace RunsInternes;
using platform::CoopThread;
using platform::MimeMessage;

// ---------------------------------------------------------------------------
// The message intake

void RunsMess::CreerTabEmail(const MimeMessage &message, bool base64)
{
    m_fiches.Ajouter(CreerFicheMess(m_ctx, message, base64, NbLignChargees));
    // The raw size adds to the run's byte total, which ListePleine compares with m_maxOctets
    // before each request.
    m_octetsFiches += message.rawSource().size();
}

void RunsMess::TCPSocketPop3_TopLinesRetrieved(qint64 no, const MimeMessage &message)
{
    // Arrival time of this answer: AttendreReponse takes what has passed since then from its
    // pause.
    m_reponseRecueNs = m_horloge->Ns();
    m_fen.AffIDs(Num(IdMessage), Num(no));
    // A server number other than the one asked only marks ErreurID; the runs clear it when they
    // start.
    if (no != qint64(IdMessage))
        ErreurID = true;

    // An answer that comes with no request outstanding, after a stop or while disconnecting is
    // dropped, yet the flag and the server time below are still reset.
    if (m_etat.ReceptEnCours && !Fncts::ArretUrg && !m_etat.DeconnectEnCours) {
        if (m_etat.SupprOn) {
            // Purge: is the server's message still the one listed?
            const int index = m_liste.NoMessage;
            // CtrlMail holds only when a record exists for the listed row and MemeMessage matches
            // it to the answer over kLignesControle lines; the purge worker reads it once resumed.
            CtrlMail = m_fiches.Existe(index) && MemeMessage(m_fiches.At(index).EmailNo, message, kLignesControle);
            if (no != qint64(IdMessage) && m_fen.PasSuppSiIDsDiff())
                CtrlMail = false;
            ReprendreThread(*m_supp);
        } else {
            // Marks that message k was taken in, so ReleverMessages counts it even if a stop
            // follows.
            if (m_session)
                m_session->SetTLRetrievEnCours(true);
            const bool base64 = DrapBase64(message.rawSource());
            LignesMess &l = m_liste.Lignes();
            const int c = m_etat.CpteActuel;
            int r;
            {
                LignesMess::Lot lot(l);
                r = l.AddRow();
                l.SetCell(r, ColNo, Num(m_liste.NoMessage));
                l.SetCell(r, ColID, Num(IdMessage));
                l.SetCell(r, ColCpte, NomCpte(c));
                l.SetCell(r, ColDe, NettoieExped(m_ctx, message.fromAddress()));
                l.SetCell(r, ColObjet, CreerSujet(m_ctx, message.subject()));
                l.SetCell(r, ColCpteIdx, Num(c));
                CreerTabEmail(message, base64);
                // The record added by CreerTabEmail is the last one, so its date, size and
                // attachment count fill row r.
                const FicheMess &f = m_fiches.At(m_fiches.Count() - 1);
                l.SetCell(r, ColDate, m_ctx.Date_ft(f.EmailDate, false, true));
                l.SetCell(r, ColTaille, f.EmailTaille);
                l.SetCell(r, ColPJ, f.NbPJ > 0 ? QStringLiteral("Ԏ ") + Num(f.NbPJ) : QString());
            }

            const ResultatClassif res = m_liste.isSpam(r, true, m_fen.ToucheAlt(), m_fen.ToucheCtrl());
            // Only a state from EtatSpam to EtatConnu is shown and kept; any other is reported
            // with its number.
            if (res.etat >= EtatSpam && res.etat <= EtatConnu) {
                m_fen.AfficherMessage(res.affichage);
                m_liste.PtitRond = res.etat;
                m_liste.PoserEtatNouveau(r, res.etat);
            } else {
                platform::Ui().Beep();
                m_fen.MessageInterne(kErreur + QStringLiteral("\nTopLinesRetrieved\nWhich case ? spam or connu or "
                                                              "inconnu ? = ")
                                     + Num(res.etat) + (res.erreur.isEmpty() ? QString() : QLatin1Char('\n') + res.erreur));
            }
            m_liste.RefreshPtitRond();
            AffNbSpamDetails();
            l.SetScrollPosition(r + 1);
            // The retrieval worker waits in AttendreReponse until this resumes it.
            ReprendreThread(*m_rel);
        }
    }
    m_etat.ReceptEnCours = false;
    m_app.DerServeurTicks = Ticks();
}
