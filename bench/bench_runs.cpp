// LIBS: sordane_runs sordane_testsupport
// The message intake (parse, decode, record, classify, list row) of a 20-line
// TOP answer, per message, over 1000 varied messages; Python's `email`
// parser on the same answers in the same run, for comparison (goal: the
// intake at least 20 times faster). Then a retrieval of 1000 messages from
// Dovecot, against the pauses the run sleeps by design (goal: at most 3 %
// above them).

#include "classify/ListeMessages.h"
#include "core/AppState.h"
#include "core/Fncts.h"
#include "core/Ressources.h"
#include "platform/CoopThread.h"
#include "platform/MimeMessage.h"
#include "platform/UiServices.h"
#include "pop3/SessionPop3.h"
#include "runs/RunsMess.h"
#include "runs/SessionRunsPop3.h"
#include "support/DovecotFixture.h"
#include "support/TestEnv.h"

#include "CorpusBench.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

using corpusbench::MotsBloquer;

const QList<QByteArray> &LeCorpus()
{
    static const QList<QByteArray> c = corpusbench::Corpus();
    return c;
}

void PreparerRessources()
{
    const QString voisin = QCoreApplication::applicationDirPath() + QStringLiteral("/../Sordane Resources");
    Ressources::SetFolder(QFileInfo(voisin).isDir() ? voisin : testsupport::ResourceDir());
}

// The session as the intake sees it when no server is involved.
class SessionMuette : public SessionRuns
{
public:
    bool tl = false;
    QCoro::Task<> ConnectServeur(bool) override { co_return; }
    void RetrieveLines(qint64, qint64) override {}
    void DeleteMessage(qint64) override {}
    bool TLRetrievEnCours() const override { return tl; }
    void SetTLRetrievEnCours(bool on) override { tl = on; }
    QCoro::Task<> TraitArretUrg() override { co_return; }
    void DebutRun() override {}
    int SilenceTicks() const override { return 300; }
    QCoro::Task<> Abandonner() override { co_return; }
    void SetReception(std::function<void(qint64, const platform::MimeMessage &)>) override {}
    void DebutSuivi() override {}
    bool DeleAcquitte(qint64) const override { return false; }
    bool QuitAcquitte() const override { return false; }
    void NoterFinSession() override {}
};

// Python's email parser on the same answers: parse, sender and subject
// decoded, the plain or HTML body as text, attachment names.
double PythonUsParMessage()
{
    QTemporaryDir dir;
    const QList<QByteArray> &c = LeCorpus();
    for (int i = 0; i < c.size(); ++i) {
        QFile f(dir.filePath(QStringLiteral("%1.eml").arg(i, 4, 10, QLatin1Char('0'))));
        if (!f.open(QIODevice::WriteOnly))
            return -1;
        f.write(c.at(i));
    }
    const QString script = QStringLiteral(R"PY(
import email, email.policy, glob, sys, time
datas = [open(p, 'rb').read() for p in sorted(glob.glob(sys.argv[1] + '/*.eml'))]
def one(d):
    m = email.message_from_bytes(d, policy=email.policy.default)
    s = str(m['subject'] or ''); f = str(m['from'] or ''); t = str(m['to'] or ''); c = str(m['cc'] or '')
    dt = m['date'].datetime if m['date'] is not None else None
    b = m.get_body(preferencelist=('plain', 'html'))
    txt = b.get_content() if b is not None else ''
    names = [p.get_filename() for p in m.iter_attachments()]
    return len(s) + len(f) + len(txt) + len(names)
best = None
for _ in range(3):
    t0 = time.perf_counter()
    for d in datas:
        try: one(d)
        except Exception: pass
    el = time.perf_counter() - t0
    best = el if best is None or el < best else best
print(best / len(datas) * 1e6)
)PY");
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script, dir.path()});
    if (!p.waitForFinished(300000))
        return -1;
    bool ok = false;
    const double us = p.readAllStandardOutput().trimmed().toDouble(&ok);
    return ok ? us : -1;
}

} // namespace

static void BM_IntakeParMessage(benchmark::State &state)
{
    PreparerRessources();
    platform::UiRecorder ui;
    AppState app;
    EtatSession etat;
    ListeMessages liste;
    QList<FicheCpte> fiches(1);
    fiches[0].UserCpte = QStringLiteral("Bench");
    fiches[0].UserEmail = QStringLiteral("moi@ici.test");
    ComptesFiches comptes(fiches);
    FenetresRuns fen;
    RunsMess runs(app, etat, liste, comptes, fen);
    SessionMuette session;
    runs.SetSession(&session);
    liste.SetComptes(&comptes);
    // The long date of the shown text, as the main window sets it.
    liste.SetDateLongue([&runs](const QDateTime &d) { return runs.Decodage().Date_ft(d, true, true); });
    liste.VerifDest = true;
    liste.Bloquer().Remplacer(MotsBloquer());
    liste.Passer().Remplacer({QStringLiteral("alice1@example.org"), QStringLiteral("facture 12")});
    const QList<QByteArray> &corpus = LeCorpus();

    qint64 ns = 0;
    qint64 nb = 0;
    for (auto _ : state) {
        state.PauseTiming();
        liste.ResetListe(true);
        runs.FicheMessTable().Vider();
        runs.IdMessage = 0;
        state.ResumeTiming();
        QElapsedTimer t;
        t.start();
        for (const QByteArray &octets : corpus) {
            ++liste.NoMessage;
            ++runs.IdMessage;
            etat.ReceptEnCours = true;
            runs.TCPSocketPop3_TopLinesRetrieved(runs.IdMessage, platform::MimeMessage(octets));
        }
        ns += t.nsecsElapsed();
        nb += corpus.size();
        benchmark::DoNotOptimize(liste.NbSpam);
    }
    state.SetItemsProcessed(state.iterations() * corpus.size());
    const double nous = double(ns) / 1000.0 / double(std::max<qint64>(1, nb));
    const double python = PythonUsParMessage();
    state.counters["us_per_msg"] = nous;
    state.counters["python_us_per_msg"] = python;
    state.counters["times_faster"] = python > 0 ? python / nous : 0;
    state.counters["spam"] = liste.NbSpam;
    if (python <= 0)
        std::fprintf(stderr, "bench_runs: Python's email parser could not be measured\n");
}
BENCHMARK(BM_IntakeParMessage)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Where the intake's time goes, per message: 0 the MIME parse, 1 the whole
// record, 2 the date parse alone, 3 the subject and sender cells, 4 the
// short date text of the list.
static void BM_PartieIntake(benchmark::State &state)
{
    PreparerRessources();
    platform::UiRecorder ui;
    const ContexteDecodage ctx = ContexteDecodage::Defaut();
    const QList<QByteArray> &corpus = LeCorpus();
    QList<platform::MimeMessage> mess;
    for (const QByteArray &o : corpus)
        mess << platform::MimeMessage(o);
    const int partie = int(state.range(0));
    for (auto _ : state) {
        for (int i = 0; i < corpus.size(); ++i) {
            switch (partie) {
            case 0: benchmark::DoNotOptimize(platform::MimeMessage(corpus.at(i))); break;
            case 1: benchmark::DoNotOptimize(CreerFicheMess(ctx, mess.at(i), false, 20)); break;
            case 2: benchmark::DoNotOptimize(ctx.Date_fd(QString::fromLatin1(mess.at(i).header("Date")))); break;
            case 3: benchmark::DoNotOptimize(CreerSujet(ctx, mess.at(i).subject()) + NettoieExped(ctx, mess.at(i).fromAddress())); break;
            default: benchmark::DoNotOptimize(ctx.Date_ft(mess.size() > i ? QDateTime::currentDateTime() : QDateTime(), false, true)); break;
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * corpus.size());
}
BENCHMARK(BM_PartieIntake)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

// A whole retrieval of 1000 messages from Dovecot, pause setting 0: its
// length against the pauses the run sleeps by design.
static void BM_Releve1000Dovecot(benchmark::State &state)
{
    if (!testsupport::DovecotFixture::available()) {
        state.SkipWithError(qPrintable(testsupport::DovecotFixture::unavailableReason()));
        return;
    }
    PreparerRessources();
    testsupport::DovecotFixture dovecot;
    dovecot.addUser(QStringLiteral("bench"), QStringLiteral("secret"));
    if (!dovecot.start()) {
        state.SkipWithError(qPrintable(dovecot.errorString()));
        return;
    }
    for (const QByteArray &m : LeCorpus())
        dovecot.addMessage(QStringLiteral("bench"), m);

    for (auto _ : state) {
        platform::UiRecorder ui;
        AppState app;
        EtatSession etat;
        ListeMessages liste;
        QList<FicheCpte> fiches(1);
        fiches[0].UserCpte = QStringLiteral("Bench");
        fiches[0].UserEmail = QStringLiteral("moi@ici.test");
        fiches[0].PopServer = dovecot.host();
        fiches[0].PortEmail = dovecot.pop3Port();
        fiches[0].UserNameIn = QStringLiteral("bench");
        fiches[0].UserPassIn = QStringLiteral("secret");
        ComptesFiches comptes(fiches);
        FenetresRuns fen;
        RunsMess runs(app, etat, liste, comptes, fen);
        SessionPop3 session(runs.Env(), etat, app);
        SessionRunsPop3 sessionRuns(session);
        runs.SetSession(&sessionRuns);
        liste.SetComptes(&comptes);
        liste.VerifDest = true;
        liste.Bloquer().Remplacer(MotsBloquer());
        Fncts::DrapMenu = true;
        app.ValSlidPause = 0;

        QSignalSpy fin(&runs, &RunsMess::FinReleve);
        QElapsedTimer t;
        t.start();
        runs.BevBtnRelAct(0, false);
        fin.wait(600000);
        const double total = double(t.elapsed());
        // The designed pauses: the worker's first pause, the session's
        // opening (150 ms) and closing (60 + 150 + 60 + 60 ms), the pause
        // after the count (450 ms), the start of the message loop (60 ms),
        // 60 ms after each answer; and the end of the run (100 ms).
        const int n = liste.Lignes().ListCount();
        const double pauses = 60 + 150 + 330 + 450 + 60 + 60.0 * n + 100;
        state.SetIterationTime(total / 1000.0);
        state.counters["messages"] = n;
        state.counters["designed_pauses_ms"] = pauses;
        state.counters["total_ms"] = total;
        state.counters["overhead_pct"] = (total - pauses) / pauses * 100.0;
    }
}
BENCHMARK(BM_Releve1000Dovecot)->Unit(benchmark::kSecond)->Iterations(1)->UseManualTime();

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
