#include "runs/RunsMess.h"

#include "core/AppState.h"
#include "core/Fncts.h"
#include "core/Validateurs.h"
#include "platform/CoopThread.h"
#include "platform/TickClock.h"
#include "platform/UiServices.h"
#include "runs/LanceurMail.h"
#include "util/Fncts.h"
#include "util/Localisation.h"

#include <QTimer>

#include <QCoro/QCoroTimer>

#include <algorithm>
#include <chrono>

using platform::CoopThread;
using platform::MimeMessage;

namespace {

const QString kErreur = QStringLiteral("Error ! Please contact the authors.");
const QString kFinLigne = QStringLiteral("\r\n");

QString Num(qint64 n)
{
    return QString::number(n);
}

// The integer part of the number a field's text begins with (blanks first
// allowed, an optional sign); 0 for a text that begins with no number.
qint64 NombreDebut(const QString &texte)
{
    qsizetype i = 0;
    while (i < texte.size() && texte.at(i).isSpace())
        ++i;
    bool negatif = false;
    if (i < texte.size() && (texte.at(i) == u'-' || texte.at(i) == u'+')) {
        negatif = texte.at(i) == u'-';
        ++i;
    }
    qint64 n = 0;
    while (i < texte.size() && texte.at(i) >= u'0' && texte.at(i) <= u'9') {
        if (n < 1000000000000LL)
            n = n * 10 + (texte.at(i).unicode() - u'0');
        ++i;
    }
    return negatif ? -n : n;
}

bool EgalCi(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

// ---------------------------------------------------------------------------
// What the session reaches through the engine.

class RunsMess::EnvRuns : public EnvSession
{
public:
    explicit EnvRuns(RunsMess &r) : m_r(r) {}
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
    m_liens << connect(m_timerThr, &QTimer::timeout, this, &RunsMess::TimerThr_Action)
            << connect(m_timerFinRel, &QTimer::timeout, this, [this] { TimerFinRelMess_Action(); })
            << connect(m_timerFinSupp, &QTimer::timeout, this, [this] { TimerFinSuppMess_Action(); })
            << connect(m_timerRelAuto, &QTimer::timeout, this, &RunsMess::TimerRelAuto_Action);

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
    auto prendre = [this](QTimer *donne, QTimer *&mien) {
        if (!donne)
            return;
        mien->stop();
        mien = donne;
    };
    if (m.TimerThr || m.TimerFinRelMess || m.TimerFinSuppMess || m.TimerRelAuto) {
        // The window's timers call the handlers themselves; the engine's own
        // stay idle.
        for (const QMetaObject::Connection &c : std::as_const(m_liens))
            disconnect(c);
        m_liens.clear();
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
    return m_etat.SupprOn ? *m_supp : *m_rel;
}

qint64 RunsMess::Ticks() const
{
    return m_horloge->Ticks();
}

int RunsMess::Ms(int ms) const
{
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
    timer->setSingleShot(true);
    timer->setInterval(ms);
    timer->start();
}

void RunsMess::ReposerTimer(QTimer *timer)
{
    timer->stop();
    timer->setInterval(100);
}

QCoro::Task<> RunsMess::PauseTicks(int ticks)
{
    if (ticks <= 0)
        co_return;
    co_await QCoro::sleepFor(std::chrono::milliseconds(Ms(int(qint64(ticks) * 1000 / platform::TicksPerSecond))));
}

void RunsMess::ReprendreThread(CoopThread &thr)
{
    if (thr.state() == CoopThread::State::Suspended) {
        m_app.DrapAttThread = false;
        thr.Resume();
    }
}

void RunsMess::AffNbSpamDetails()
{
    m_fen.AffNbSpam(Num(m_liste.NbSpam) + Localisation::Txt_spam());
    m_fen.AideNbSpam(QStringLiteral("? : ") + Num(m_liste.NbInconnu) + kFinLigne + QStringLiteral("• : ")
                     + Num(m_liste.NbConnu));
}

// ---------------------------------------------------------------------------
// The request mailbox and its dispatcher

void RunsMess::PosterRequete(qint16 no, const QString &texte, const QString &texteB)
{
    ThrText = texte;
    if (no == ThrNoInfosListe)
        ThrTextB = texteB;
    ThrNo = no;
    ArmerTimer(m_timerThr, 1);
}

QCoro::Task<> RunsMess::Poster(CoopThread &thr, qint16 no, const QString &texte, const QString &texteB)
{
    // Arming the timer and suspending are one step: nothing runs between them.
    PosterRequete(no, texte, texteB);
    co_await thr.Suspend();
}

QCoro::Task<> RunsMess::ErreurInterne(CoopThread &thr, const QString &routine, const QString &texte)
{
    co_await Poster(thr, ThrNoMsgBox, kErreur + QLatin1Char('\n') + routine + QLatin1Char('\n') + texte);
}

void RunsMess::TimerThr_Action()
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
            m_fen.AjouterLog(ThrText, m_app.HistMessSupp.size());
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
    m_app.DrapAttThread = false;
    if (m_etat.SupprOn) {
        if (m_supp->state() == CoopThread::State::Suspended)
            m_supp->Resume();
    } else if (m_rel->state() == CoopThread::State::Suspended) {
        m_rel->Resume();
    }
}

void RunsMess::Requete(qint16 no, const QString &texte, const QString &texteB)
{
    ThrText = texte;
    ThrTextB = texteB;
    ThrNo = no;
    TimerThr_Action();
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
        co_await thr.Suspend();
    }
    co_await thr.Sleep(pauseMs);
    while (m_etat.ReceptEnCours && m_etat.Connecte && !Fncts::ArretUrg) {
        if (SilenceDepassee(envoi)) {
            // No answer within the bound: the connection counts as lost.
            m_session->Abandonner();
            break;
        }
        co_await thr.Sleep(Ms(10));
    }
}

// ---------------------------------------------------------------------------
// Retrieval

void RunsMess::InitBevButtRel(bool idle)
{
    if (!idle) {
        m_fen.BoutonRelever(Localisation::Btn_Arreter(), QStringList(), 0);
        return;
    }
    CpteArelever = CpteArelInclus;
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
    Fncts::ArretUrg = false;
    if (m_session)
        m_session->DebutRun();
    Fncts::DrapMenu = false;
    m_fen.EnableMenuBoutons();
    m_cpteDernierReleve = CpteArelever;
    m_liste.ResetListe(CpteArelever != CpteArelInclus);
    ErreurID = false;
    m_fen.AffInfos(Localisation::Txt_Pause());
    m_fen.AffFin(Localisation::Txt_Recept_en_cours());
    AffNbSpamDetails();

    while (m_rel->isRunning()) {
        co_await QCoro::sleepFor(std::chrono::milliseconds(10));
        if (!self)
            co_return;
    }

    // Lines per message: at least 20, at most what a count of lines holds.
    const qint64 lu = NombreDebut(m_fen.TexteNbLignCharg());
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
    m_fiches.Vider();
    const qint64 attente = (m_app.DerServeurTicks + 60 - Ticks()) * 15;
    co_await thr.Sleep(Ms(int(std::clamp<qint64>(attente, 60, 900))));

    const int nbComptes = m_comptes.NbComptes();
    for (m_etat.CpteActuel = 0; m_etat.CpteActuel < nbComptes; ++m_etat.CpteActuel) {
        const int c = m_etat.CpteActuel;
        if (m_etat.DeconnectEnCours) {
            co_await ErreurInterne(thr, QStringLiteral("RelMessTsCptes"), QStringLiteral("DeconnectEnCours should be False."));
            co_await thr.Sleep(Ms(1000));
        }
        const bool choisi = !Fncts::ArretUrg
            && (CpteArelever == CpteArelTous || (CpteArelever == CpteArelInclus && m_comptes.Compte(c).Include)
                || CpteArelever == c);
        if (choisi && m_session) {
            IdMessage = 0;
            co_await m_session->ConnectServeur(true);
            co_await Poster(thr, ThrNoCpteMess, Num(c));
            co_await thr.Sleep(Ms((m_app.ValSlidPause + 30) * 15));
            if (m_etat.Connecte && !Fncts::ArretUrg) {
                co_await ReleverMessages();
            } else {
                if (m_etat.ConnectEnCours)
                    m_etat.ConnectEnCours = false;
                m_comptes.SetNbMessage(c, -1);
            }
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

    for (int k = 1; k <= m_comptes.NbMessage(c); ++k) {
        ++m_liste.NoMessage;
        ++IdMessage;
        co_await Poster(thr, ThrNoInfos,
                        Localisation::Txt_Recept_message() + Num(m_liste.NoMessage) + Localisation::Txt_TiretEsp()
                            + Num(IdMessage) + Localisation::Txt_Slash() + Num(m_comptes.NbMessage(c))
                            + Localisation::Txt_de_exped() + nom);
        co_await Poster(thr, ThrNoDetIDs, Num(IdMessage) + QLatin1Char('\t'));

        bool fini;
        if (!m_etat.Connecte || m_etat.DeconnectEnCours || Fncts::ArretUrg) {
            // No command on a connection that is gone or closing.
            fini = true;
        } else {
            m_etat.ReceptEnCours = true;
            const qint64 envoi = Ticks();
            m_session->RetrieveLines(k, NbLignChargees);
            co_await AttendreReponse(thr, Ms((m_app.ValSlidPause + 4) * 15), envoi);
            fini = Fncts::ArretUrg || !m_etat.Connecte || m_etat.DeconnectEnCours;
        }
        if (fini) {
            if (!m_session->TLRetrievEnCours()) {
                // Message k was not taken in: it does not count.
                m_etat.ReceptEnCours = false;
                m_comptes.SetNbMessage(c, k - 1);
                --m_liste.NoMessage;
                --IdMessage;
            } else {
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

// ---------------------------------------------------------------------------
// The message intake

void RunsMess::CreerTabEmail(const MimeMessage &message, bool base64)
{
    m_fiches.Ajouter(CreerFicheMess(m_ctx, message, base64, NbLignChargees));
}

void RunsMess::TCPSocketPop3_TopLinesRetrieved(qint64 no, const MimeMessage &message)
{
    m_fen.AffIDs(Num(IdMessage), Num(no));
    if (no != qint64(IdMessage))
        ErreurID = true;

    if (m_etat.ReceptEnCours && !Fncts::ArretUrg && !m_etat.DeconnectEnCours) {
        if (m_etat.SupprOn) {
            // Purge: is the server's message still the one listed?
            const int index = m_liste.NoMessage;
            CtrlMail = m_fiches.Existe(index) && MemeMessage(m_fiches.At(index).EmailNo, message);
            if (no != qint64(IdMessage) && m_fen.PasSuppSiIDsDiff())
                CtrlMail = false;
            ReprendreThread(*m_supp);
        } else {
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
                const FicheMess &f = m_fiches.At(m_fiches.Count() - 1);
                l.SetCell(r, ColDate, m_ctx.Date_ft(f.EmailDate, false, true));
                l.SetCell(r, ColTaille, f.EmailTaille);
                l.SetCell(r, ColPJ, f.NbPJ > 0 ? QStringLiteral("Ԏ ") + Num(f.NbPJ) : QString());
            }

            const ResultatClassif res = m_liste.isSpam(r, true, m_fen.ToucheAlt(), m_fen.ToucheCtrl());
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
            ReprendreThread(*m_rel);
        }
    }
    m_etat.ReceptEnCours = false;
    m_app.DerServeurTicks = Ticks();
}

// ---------------------------------------------------------------------------
// Purge

QCoro::Task<> RunsMess::BevBtnPurgAct(bool autom)
{
    if (m_etat.BtnSupprMessOn) {
        if (Ticks() > m_derActionSupp + 10) {
            m_derActionSupp = Ticks() + 50;
            if (m_session)
                co_await m_session->TraitArretUrg();
        }
        co_return;
    }
    m_etat.DrapRelAuto = autom;
    m_derActionSupp = Ticks();
    co_await L_ThreadSuppMess();
}

QCoro::Task<> RunsMess::L_ThreadSuppMess()
{
    QPointer<RunsMess> self(this);
    if (m_liste.NbSpam <= 0) {
        platform::Ui().Beep();
        Fncts::MyDialogBox(Localisation::Txt_PasDeMessASupp(), QString(), Localisation::Btn_Ok(), QString(), QString(),
                           0);
        co_return;
    }
    ErreurID = false;
    m_fen.BoutonPurger(Localisation::Btn_Arreter());
    m_etat.BtnSupprMessOn = true;
    Fncts::ArretUrg = false;
    if (m_session)
        m_session->DebutRun();
    Fncts::DrapMenu = false;
    m_fen.EnableMenuBoutons();

    while (m_supp->isRunning()) {
        co_await QCoro::sleepFor(std::chrono::milliseconds(10));
        if (!self)
            co_return;
    }

    TampAlerte.clear();
    LignesMess &l = m_liste.Lignes();
    l.SetHeadingIndex(ColNo);
    l.SetColumnSortDirection(ColNo, 1);
    l.SetSortedColumn(ColNo);
    l.Sort();
    m_fen.AffInfos(Localisation::Txt_Pause());
    m_fen.AffFin(Localisation::Txt_Supp_en_cours());
    m_etat.SupprOn = true;
    m_fen.RafraichirFenetre();
    m_fen.RoueVisible(true);
    m_supp->Run();
}

QCoro::Task<> RunsMess::ThreadSuppMess_Run()
{
    co_await SuppMessTsCptes();
}

QCoro::Task<> RunsMess::SuppMessTsCptes()
{
    CoopThread &thr = *m_supp;
    const qint64 attente = (m_app.DerServeurTicks + 60 - Ticks()) * 15;
    co_await thr.Sleep(Ms(int(std::clamp<qint64>(attente, 60, 900))));

    for (m_etat.CpteActuel = 0; m_etat.CpteActuel < m_comptes.NbComptes(); ++m_etat.CpteActuel) {
        const int c = m_etat.CpteActuel;
        const QString nom = NomCpte(c);
        if (m_etat.DeconnectEnCours) {
            co_await ErreurInterne(thr, QStringLiteral("SuppMessTsCptes"), QStringLiteral("DeconnectEnCours should be False."));
            co_await thr.Sleep(Ms(1000));
        }
        const int first = PremiereLigne(c);
        bool ouvrir = false;
        for (int row = first; row <= first + m_comptes.NbMessage(c) - 1; ++row) {
            co_await Poster(thr, ThrNoLigneListe, Num(row));
            if (!EgalCi(ThrListBoxM.value(ColCpte), nom) || EgalCi(ThrListBoxM.value(ColEtat), QStringLiteral("spam"))) {
                ouvrir = true;
                break;
            }
        }
        if (ouvrir && !Fncts::ArretUrg && m_session) {
            m_session->DebutSuivi();
            co_await m_session->ConnectServeur(true);
            co_await thr.Sleep(Ms((m_app.ValSlidPause + 4) * 15));
            QList<EnregEnAttente> envoyes;
            bool remettre = false;
            if (m_etat.Connecte && !Fncts::ArretUrg) {
                remettre = co_await SupprimerMessages(first, envoyes);
            } else if (m_etat.ConnectEnCours) {
                m_etat.ConnectEnCours = false;
            }
            co_await m_session->ConnectServeur(false);
            // The deletions are committed by the server's +OK to QUIT only:
            // the history learns of them now, not before.
            if (remettre)
                co_await RemettreHist(envoyes);
        }
        co_await thr.Sleep(0);
    }
    m_etat.CpteActuel = -1;
    m_app.DerServeurTicks = Ticks();
    ArmerTimer(m_timerFinSupp, Ms(100));
}

QCoro::Task<bool> RunsMess::SupprimerMessages(int first, QList<EnregEnAttente> &envoyes)
{
    CoopThread &thr = *m_supp;
    const int c = m_etat.CpteActuel;
    const QString nom = NomCpte(c);
    QList<int> confirmes;
    bool ecart = false;
    m_etat.ReceptEnCours = false;

    co_await Poster(thr, ThrNoInfos, Localisation::Txt_Supp_mess_du_cpte() + nom);
    co_await thr.Sleep(Ms((m_app.ValSlidPause + 4) * 15));

    // Pass 1: every red row is asked for again and must be the listed message.
    const int last = first + m_comptes.NbMessage(c) - 1;
    for (int row = first; row <= last; ++row) {
        if (Fncts::ArretUrg || !m_etat.Connecte || m_etat.DeconnectEnCours) {
            m_etat.ReceptEnCours = false;
            break;
        }
        co_await Poster(thr, ThrNoLigneListe, Num(row));
        const QStringList cellules = ThrListBoxM;
        bool manque = false;
        if (!EgalCi(cellules.value(ColCpte), nom)) {
            manque = true;
        } else if (EgalCi(cellules.value(ColEtat), QStringLiteral("spam"))) {
            m_liste.NoMessage = row;
            IdMessage = int(NombreDebut(cellules.value(ColID)));
            co_await Poster(thr, ThrNoInfosListe,
                            Localisation::Txt_Supp_Message() + Num(row + 1) + Localisation::Txt_Slash(),
                            Localisation::Txt_TiretEsp() + Num(IdMessage) + QStringLiteral("/")
                                + Num(m_comptes.NbMessage(c)) + Localisation::Txt_de_exped() + nom);
            co_await Poster(thr, ThrNoDetIDs, Num(IdMessage) + QLatin1Char('\t'));
            CtrlMail = false;
            if (m_etat.Connecte && !m_etat.DeconnectEnCours && !Fncts::ArretUrg) {
                m_etat.ReceptEnCours = true;
                const qint64 envoi = Ticks();
                m_session->RetrieveLines(IdMessage, 20);
                co_await AttendreReponse(thr, Ms((m_app.ValSlidPause + 4) * 15), envoi);
            }
            const bool confirme = CtrlMail && IdMessage == row + 1 - first
                && NombreDebut(cellules.value(ColNo)) == row + 1;
            if (confirme)
                confirmes.append(IdMessage);
            else
                manque = true;
            CtrlMail = confirme;
        }
        if (manque) {
            ecart = true;
            if (!Fncts::ArretUrg) {
                Fncts::ArretUrg = true;
                TampAlerte = QStringList{Localisation::Txt_Pas_bon_email_a_eff(), Localisation::Txt_CpteActuel() + nom};
            }
        }
        co_await thr.Sleep(Ms(60));
    }
    if (ecart)
        co_return false;

    // Pass 2: records and deletions, the highest number first.
    for (qsizetype i = confirmes.size() - 1; i >= 0; --i) {
        // Never a command on a connection that is gone or closing.
        if (!m_etat.Connecte || m_etat.DeconnectEnCours)
            break;
        const int no = confirmes.at(i);
        const int row = no + first - 1;
        const QString enreg = co_await FaireHist(row, row);
        envoyes.prepend({no, enreg});
        m_etat.ReceptEnCours = true;
        const qint64 envoi = Ticks();
        m_session->DeleteMessage(no);
        co_await AttendreReponse(thr, Ms(60), envoi);
        co_await thr.Sleep(0);
    }
    co_return true;
}

QCoro::Task<QString> RunsMess::FaireHist(int index, int row)
{
    co_await Poster(*m_supp, ThrNoLigneListe, Num(row));
    if (!m_fiches.Existe(index))
        co_return QString();
    const FicheMess &f = m_fiches.At(index);
    co_return ConstruireEnregHist(f, ThrListBoxM.value(ColDe), ThrListBoxM.value(ColObjet),
                                  m_ctx.Date_ft(f.EmailDate, true, true));
}

QCoro::Task<> RunsMess::RemettreHist(const QList<EnregEnAttente> &envoyes)
{
    const bool quitOk = m_session && m_session->QuitAcquitte();
    QString texte;
    int n = 0;
    if (quitOk) {
        for (const EnregEnAttente &e : envoyes) {
            if (m_session->DeleAcquitte(e.no)) {
                texte += e.enreg;
                ++n;
            }
        }
    }
    m_app.WlogEcrEnCours = true;
    m_app.HistMessSupp += texte;
    co_await Poster(*m_supp, ThrNoHistLog, texte);
    m_app.WlogEcrEnCours = false;
    if (n > 0 && m_liste.NbTsMessMem > 0)
        m_liste.NbTsMessMem = std::max(0, m_liste.NbTsMessMem - n);
}

// ---------------------------------------------------------------------------
// Ends of the runs

QString RunsMess::TexteProchainReleve() const
{
    if (m_timerRelAuto->isActive() && !m_timerRelAuto->isSingleShot())
        return Localisation::Txt_Deconnecte() + Localisation::Txt_TiretEsp() + Localisation::Txt_Prochain_releve_a()
            + RetDateRelev();
    return Localisation::Txt_Deconnecte();
}

QCoro::Task<> RunsMess::TimerFinRelMess_Action()
{
    QPointer<RunsMess> self(this);
    if (Fncts::DrapDiagBox) {
        ArmerTimer(m_timerFinRel, Ms(1000));
        co_return;
    }
    ReposerTimer(m_timerFinRel);
    m_fen.RoueVisible(false);
    m_fen.AffTest(!ErreurID);
    if (Fncts::ArretUrg) {
        platform::Ui().Beep();
        m_fen.AffInfos(Localisation::Txt_Releve_a_ete_annule());
        co_await PauseTicks(m_app.ValSlidPause + 1);
        if (!self)
            co_return;
    }
    m_fen.AffInfos(TexteProchainReleve());
    m_liste.CompterMessages(true);
    const int nbTous = m_liste.NbTousMess;
    m_fen.AffFin(Num(nbTous) + Localisation::Txt_message());
    if (m_app.DrBadgeIcon)
        m_fen.DessBadgeIcDock(nbTous > 0 ? Num(nbTous) : QString());

    const bool nouveaux = (nbTous > 0 && !m_app.QueSiNouvMess) || m_liste.NbTsMessMem < nbTous;
    if (nouveaux) {
        if (m_app.BounceDock && !m_app.AppIsFront) {
            if (m_fen.CpteMessAffiche())
                m_fen.AlerteCpteMess(true);
            m_fen.MontrerDevant();
        }
        if (!Fncts::ArretUrg)
            co_await m_fen.JouerSon(QStringLiteral("RadioBeep_t"));
        else
            co_await PauseTicks(10);
    } else if (m_etat.DrapRelAuto || Fncts::ArretUrg) {
        co_await PauseTicks(10);
    } else {
        co_await m_fen.JouerSon(QStringLiteral("Bop"));
    }
    if (!self)
        co_return;
    if (CpteArelever == CpteArelInclus)
        m_liste.NbTsMessMem = nbTous;

    LignesMess &l = m_liste.Lignes();
    if (nbTous > 0) {
        for (int r = 0; r < nbTous; ++r)
            l.SetSelected(r, false);
        l.SetSelected(nbTous - 1, true);
        m_fen.FocusListe();
    }
    InitBevButtRel(true);
    m_etat.BtnReleverMessOn = false;

    if (m_fen.AutoPurg() && m_liste.NbSpam > 0 && m_etat.DrapRelAuto && !Fncts::ArretUrg && m_fen.AutoRel()) {
        BevBtnPurgAct(true);
    } else {
        m_etat.DrapRelAuto = false;
        Fncts::ArretUrg = false;
        Fncts::DrapMenu = true;
        m_fen.EnableMenuBoutons();
        const int col = m_fen.LBmessSortCol();
        l.SetHeadingIndex(col);
        l.SetColumnSortDirection(col, m_fen.LBmessSortDir());
        l.SetSortedColumn(col);
        l.Sort();
    }
    m_liste.RefreshPtitRond();
    Q_EMIT FinReleve();
}

QCoro::Task<> RunsMess::TimerFinSuppMess_Action()
{
    QPointer<RunsMess> self(this);
    if (Fncts::DrapDiagBox) {
        ArmerTimer(m_timerFinSupp, Ms(1000));
        co_return;
    }
    ReposerTimer(m_timerFinSupp);
    m_fen.RoueVisible(false);
    m_fen.AffTest(!ErreurID);

    if (Fncts::ArretUrg || !m_fen.RelApPurge()) {
        m_liste.ResetListe(false);
        m_fen.AffFin(Localisation::Txt_Attente_Releve());
        AffNbSpamDetails();
        if (Fncts::ArretUrg) {
            platform::Ui().Beep();
            m_fen.AffInfos(Localisation::Txt_SuppMess_a_ete_annulee());
            co_await PauseTicks(m_app.ValSlidPause + 1);
        } else {
            co_await m_fen.JouerSon(QStringLiteral("Msg"));
        }
        if (!self)
            co_return;
    }
    if (!TampAlerte.isEmpty()) {
        Fncts::BeepNbT(3);
        if (!m_etat.DrapRelAuto)
            Fncts::MyDialogBox(TampAlerte.value(0), TampAlerte.value(1), Localisation::Btn_Arreter(), QString(),
                               QString(), 1);
    }
    m_etat.SupprOn = false;
    if (Fncts::ArretUrg || !m_fen.RelApPurge()) {
        m_fen.AffInfos(TexteProchainReleve());
        m_fen.BoutonPurger(Localisation::Btn_Purger());
        m_etat.BtnSupprMessOn = false;
        Fncts::ArretUrg = false;
        Fncts::DrapMenu = true;
        m_fen.EnableMenuBoutons();
    } else {
        m_fen.BoutonPurger(Localisation::Btn_Purger());
        m_etat.BtnSupprMessOn = false;
        // The same accounts as the last retrieval.
        BevBtnRelAct(m_cpteDernierReleve + 3, m_etat.DrapRelAuto);
    }
    if (m_fen.LappApPurge())
        LancerMailApp();
    m_liste.RefreshPtitRond();
    Q_EMIT FinPurge();
}

// ---------------------------------------------------------------------------
// Automatic retrieval

QString RunsMess::RetDateRelev() const
{
    const QDateTime prochain = m_horloge->Maintenant().addMSecs(m_timerRelAuto->interval());
    return m_ctx.Locale.toString(prochain.time(), QLocale::ShortFormat);
}

void RunsMess::ChgTimerRelAuto()
{
    qint64 d = NombreDebut(m_fen.DelaiAutoRel());
    if (d < 1 || d > 999) {
        platform::Ui().Beep();
        d = qRound64(m_timerRelAuto->interval() / 60000.0);
        if (d < 1 || d > 999)
            d = 5;
        m_fen.SetDelaiAutoRel(Num(d));
    }
    m_timerRelAuto->setInterval(int(d * 60000));
    if (m_fen.AutoRel()) {
        m_timerRelAuto->setSingleShot(false);
        m_timerRelAuto->start();
        m_fen.AffInfos(TexteProchainReleve());
    } else {
        m_timerRelAuto->stop();
        m_fen.AffInfos(Localisation::Txt_Deconnecte());
    }
}

void RunsMess::TimerRelAuto_Action()
{
    if (Fncts::DrapMenu) {
        BevBtnRelAct(0, true);
        return;
    }
    if (!m_etat.BtnReleverMessOn && !m_rel->isRunning() && !m_etat.BtnSupprMessOn && !m_supp->isRunning())
        m_fen.AffInfos(TexteProchainReleve());
}

void RunsMess::CheckBoxAutoRel_Action()
{
    if (!m_app.initProg)
        return;
    m_fen.ActiverAutoPurg(m_fen.AutoRel());
    ChgTimerRelAuto();
}

void RunsMess::EdFieldAutoRelDelai_TextChange()
{
    if (m_app.initProg)
        ChgTimerRelAuto();
}

// ---------------------------------------------------------------------------
// The mail program

void RunsMess::LancerMailApp()
{
    const QString texte = ReglesApp::FaireMailAppPath(QString(), m_app.MailAppPath);
    const QString chemin = Fncts::GetFitemAbsPath(texte, true);
    QString erreur;
    if (Fncts::PasNil_Existe_Alias(chemin, true) && LancerProgramme(chemin, &erreur))
        return;
    platform::Ui().Beep();
    Fncts::MyDialogBox(Localisation::Txt_ImpoTrouvAppli(), m_app.MailAppPath, Localisation::Btn_Ok(), QString(),
                       QString(), 0);
    m_fen.SetLappApPurge(false);
}

void RunsMess::BevButtSelLapp_Action()
{
    // Desktop entries and executables alike: no filter.
    const QString choisi = Fncts::MyDialogLoad(DossierApplications(), Localisation::Txt_SelectApplic(), QString());
    if (choisi.isEmpty())
        return;
    m_app.MailAppPath = ReglesApp::FaireMailAppPath(Fncts::AbsPath_f(choisi, true), m_app.MailAppPath);
    m_fen.SetTexteLapp(m_app.MailAppPath);
    m_fen.SetLappApPurge(true);
}
