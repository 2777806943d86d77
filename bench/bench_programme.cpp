// LIBS: sordane_prefs sordane_testsupport Qt6::Widgets
// The whole program during one retrieval: the real executable (a portable
// copy with its own preferences) run offscreen, retrieving the 1000 messages
// of bench_runs from a private Dovecot at start-up (automatic retrieval),
// then quitting on SIGTERM once the retrieval's end has run.
//
// Figures:
//   cpu_ms_per_msg         whole-process CPU (user + system, from start to
//                          exit) per retrieved message; goal <= 0.5
//   retrieval_cpu_ms_per_msg   the same from the first TOP to QUIT only
//   startup_cpu_ms, end_cpu_ms the CPU before the first TOP, after QUIT
//   maxrss_mb              peak resident memory of the process; goal <= 40
//   anon_mb_at_quit, files_mb_at_quit  what was resident when QUIT left:
//                          the program's own memory (heap, stacks) and the
//                          pages of the files it maps (libraries, fonts)
//   wall_ms, designed_ms   the POP3 session from its connection to QUIT,
//                          against the pauses it sleeps by design there:
//                          (ValSlidPause + 30) x 15 ms after the count,
//                          60 ms before the first message, and
//                          (ValSlidPause + 4) x 15 ms after each answer
//                          (ValSlidPause is 0 here); goal: at most 3 % above
//   gap_median_ms, gap_p99_ms, gap_max_ms  from the end of an answer to the
//                          next TOP (designed: 60 ms)
//
// The times are taken by a small relay between the program and Dovecot,
// which notes when each command leaves and each answer ends.
//
// SORDANE_BENCH_EXE names another build of the program to measure (for a
// before/after comparison in one session).
//
// References (BM_FenetreReference): this executable itself, run offscreen as
// a bare Qt Widgets window of the same size built on the same libraries: a
// table, a text area and a status line. "empty": shown for a second, nothing
// else (the memory every Qt Widgets window here starts from). "300 messages":
// every 60 ms a message of the corpus set as plain text with two words
// coloured and the status line changed (what the toolkit spends on the text
// area and the status line alone for each message; the program does that
// and more: the list's row, the dot, the details panel).
//   ref_cpu_ms_per_msg     whole-process CPU per message shown (0: empty)
//   ref_maxrss_mb, ref_anon_mb, ref_files_mb  peak resident memory, and
//                          what was resident at the end, own and mapped

#include "CorpusBench.h"

#include "prefs/PrefsModel.h"
#include "support/DovecotFixture.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QHeaderView>
#include <QLabel>
#include <QStandardItemModel>
#include <QTableView>
#include <QTcpSocket>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <cstdio>
#include <cstdlib>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

// Times are nanoseconds on one monotonic clock.
QElapsedTimer g_horloge;

qint64 Maintenant()
{
    return g_horloge.nsecsElapsed();
}

// A relay between the program and Dovecot that notes the POP3 exchange's
// times: connection, each TOP sent, each TOP answer's end, QUIT, close.
class Relais : public QObject
{
public:
    Relais(const QString &hote, quint16 port) : m_hote(hote), m_port(port)
    {
        connect(&m_serveur, &QTcpServer::newConnection, this, &Relais::accepter);
    }
    bool ecouter() { return m_serveur.listen(QHostAddress::LocalHost, 0); }
    quint16 port() const { return m_serveur.serverPort(); }

    qint64 connexion = -1;
    qint64 quit = -1;
    qint64 fermeture = -1;
    QList<qint64> tops;    // TOP k sent
    QList<qint64> reponses; // the answer to a TOP fully received

private:
    void accepter()
    {
        QTcpSocket *client = m_serveur.nextPendingConnection();
        if (connexion >= 0) {
            client->close(); // one session only
            return;
        }
        connexion = Maintenant();
        auto *amont = new QTcpSocket(this);
        client->setParent(this);
        amont->connectToHost(m_hote, m_port);
        connect(client, &QTcpSocket::readyRead, this, [this, client, amont] {
            const QByteArray o = client->readAll();
            m_ligneClient += o;
            qsizetype nl;
            while ((nl = m_ligneClient.indexOf('\n')) >= 0) {
                const QByteArray ligne = m_ligneClient.left(nl).trimmed().toUpper();
                m_ligneClient.remove(0, nl + 1);
                if (ligne.startsWith("TOP ")) {
                    tops << Maintenant();
                    m_topEnCours = true;
                    m_queue.clear();
                } else if (ligne == "QUIT") {
                    quit = Maintenant();
                }
            }
            amont->write(o);
        });
        connect(amont, &QTcpSocket::readyRead, this, [this, client, amont] {
            const QByteArray o = amont->readAll();
            if (m_topEnCours) {
                const QByteArray vu = m_queue + o;
                if (vu.contains("\r\n.\r\n")) {
                    reponses << Maintenant();
                    m_topEnCours = false;
                }
                m_queue = vu.right(4);
            }
            client->write(o);
        });
        connect(client, &QTcpSocket::disconnected, this, [this, amont] {
            if (fermeture < 0)
                fermeture = Maintenant();
            amont->disconnectFromHost();
        });
        connect(amont, &QTcpSocket::disconnected, client, [client] { client->disconnectFromHost(); });
    }

    QTcpServer m_serveur;
    QString m_hote;
    quint16 m_port;
    QByteArray m_ligneClient;
    QByteArray m_queue;
    bool m_topEnCours = false;
};

// User and system CPU of a running process, in milliseconds.
double CpuMs(pid_t pid)
{
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray s = f.readAll();
    // The fields after the command name, which is in parentheses.
    const QList<QByteArray> champs = s.mid(s.lastIndexOf(')') + 2).split(' ');
    if (champs.size() < 13)
        return -1;
    const double ticks = champs.at(11).toDouble() + champs.at(12).toDouble();
    return ticks * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

// A field of /proc/<pid>/status in kB ("VmHWM", "RssAnon", "RssFile").
double StatusKo(pid_t pid, const QByteArray &champ)
{
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &ligne : f.readAll().split('\n'))
        if (ligne.startsWith(champ + ':'))
            return ligne.mid(champ.size() + 1).trimmed().split(' ').value(0).toDouble();
    return -1;
}

void Attendre(int ms)
{
    QEventLoop boucle;
    QTimer::singleShot(ms, &boucle, &QEventLoop::quit);
    boucle.exec();
}

template<typename F>
bool AttendreQue(F condition, int bornesMs)
{
    QElapsedTimer t;
    t.start();
    while (!condition()) {
        if (t.elapsed() > bornesMs)
            return false;
        Attendre(10);
    }
    return true;
}

double Quantile(QList<double> v, double q)
{
    if (v.isEmpty())
        return 0;
    std::sort(v.begin(), v.end());
    const qsizetype i = std::min<qsizetype>(v.size() - 1, qsizetype(q * double(v.size() - 1) + 0.5));
    return v.at(i);
}

// Starts `chemin` with `args` offscreen, its output (and, when asked, its
// errors) in the file `sortie`; 0 when it could not be started.
pid_t Lancer(const QByteArray &chemin, const QList<QByteArray> &args, const QByteArray &sortie, bool erreursAussi)
{
    QList<QByteArray> env{"QT_QPA_PLATFORM=offscreen"};
    for (char **e = environ; *e; ++e)
        if (!QByteArray(*e).startsWith("QT_QPA_PLATFORM="))
            env << QByteArray(*e);
    QList<char *> envp;
    for (QByteArray &e : env)
        envp << e.data();
    envp << nullptr;
    QList<char *> argv{const_cast<char *>(chemin.constData())};
    for (const QByteArray &a : args)
        argv << const_cast<char *>(a.constData());
    argv << nullptr;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, sortie.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (erreursAussi)
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = 0;
    const int err = posix_spawn(&pid, chemin.constData(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return err == 0 ? pid : 0;
}

bool EcrireFichier(const QString &chemin, const QByteArray &octets)
{
    QFile f(chemin);
    return f.open(QIODevice::WriteOnly) && f.write(octets) == octets.size();
}

} // namespace

static void BM_Programme1000Dovecot(benchmark::State &state)
{
    if (qEnvironmentVariableIsEmpty("SORDANE_BUILD_DIR"))
        qputenv("SORDANE_BUILD_DIR", QFileInfo(QCoreApplication::applicationDirPath() + QStringLiteral("/..")).absoluteFilePath().toUtf8());
    if (!testsupport::DovecotFixture::available()) {
        state.SkipWithError(qPrintable(testsupport::DovecotFixture::unavailableReason()));
        return;
    }
    testsupport::DovecotFixture dovecot;
    dovecot.addUser(QStringLiteral("bench"), QStringLiteral("secret"));
    if (!dovecot.start()) {
        state.SkipWithError(qPrintable(dovecot.errorString()));
        return;
    }
    const QList<QByteArray> corpus = corpusbench::Corpus();
    for (const QByteArray &m : corpus)
        dovecot.addMessage(QStringLiteral("bench"), m);

    for (auto _ : state) {
        Relais relais(dovecot.host(), dovecot.pop3Port());
        if (!relais.ecouter()) {
            state.SkipWithError("no port for the relay");
            return;
        }
        testsupport::PortableCopy copie;
        if (!copie.isValid()) {
            state.SkipWithError("the program could not be copied (is it built?)");
            return;
        }
        QString exe = copie.executable();
        const QString autre = qEnvironmentVariable("SORDANE_BENCH_EXE");
        if (!autre.isEmpty()) {
            QFile::remove(exe);
            QFile::copy(autre, exe);
            QFile::setPermissions(exe, QFile::permissions(autre));
        }

        // One included account on the relay, automatic retrieval at start,
        // 20 lines per message, the recipient check and the block list of
        // bench_runs; a window of 780 x 540.
        Prefs::PrefsModel p;
        p.DateLaunch = QStringLiteral("2024-03-05 14:07:09");
        p.FenetreWinMain = Prefs::Cadre{10, 40, 780, 540};
        p.ReleverAuto = true;
        p.NbreLigneACharger = QStringLiteral("20");
        p.VerifierDestinataires = true;
        FicheCpte c = Prefs::CompteDefaut(QStringLiteral("Bench"));
        c.UserEmail = QStringLiteral("moi@ici.test");
        c.PopServer = QStringLiteral("127.0.0.1");
        c.PortEmail = relais.port();
        c.UserNameIn = QStringLiteral("bench");
        c.UserPassIn = QStringLiteral("secret");
        c.Include = true;
        p.Comptes << c;
        const QDir prefs(copie.prefsFolder());
        QByteArray bloquer;
        for (const QString &mot : corpusbench::MotsBloquer())
            bloquer += mot.toUtf8() + "\r\n";
        if (!EcrireFichier(prefs.filePath(QStringLiteral("Sordane Prefs.txt")), p.Ecrire())
            || !EcrireFichier(prefs.filePath(QStringLiteral("Dico Block Word.txt")), bloquer)
            || !EcrireFichier(prefs.filePath(QStringLiteral("Dico LetPass Word.txt")),
                              "alice1@example.org\r\nfacture 12\r\n")) {
            state.SkipWithError("the preferences could not be written");
            return;
        }

        // The program, offscreen, its output in a file.
        const QByteArray journal = QDir(copie.folder()).filePath(QStringLiteral("sortie.txt")).toLocal8Bit();
        const QByteArray chemin = exe.toLocal8Bit();
        g_horloge.start();
        const pid_t pid = Lancer(chemin, {}, journal, true);
        if (pid == 0) {
            state.SkipWithError("the program could not be started");
            return;
        }

        int statut = 0;
        struct rusage ru = {};
        bool fini = false;
        auto attendreFin = [&] {
            if (!fini && wait4(pid, &statut, WNOHANG, &ru) == pid)
                fini = true;
            return fini;
        };
        auto echec = [&](const char *pourquoi) {
            if (!attendreFin()) {
                kill(pid, SIGKILL);
                wait4(pid, &statut, 0, &ru);
            }
            QFile j(QString::fromLocal8Bit(journal));
            j.open(QIODevice::ReadOnly);
            std::fprintf(stderr, "bench_programme: %s\n%s\n", pourquoi, j.readAll().right(2000).constData());
            state.SkipWithError(pourquoi);
        };

        double cpuPremierTop = -1;
        if (!AttendreQue([&] {
                if (cpuPremierTop < 0 && !relais.tops.isEmpty())
                    cpuPremierTop = CpuMs(pid);
                return relais.fermeture >= 0 || attendreFin();
            },
                         900000)) {
            echec("the retrieval did not end within 15 minutes");
            return;
        }
        if (fini || relais.quit < 0) {
            echec("the program ended or the session closed without QUIT");
            return;
        }
        const double cpuQuit = CpuMs(pid);
        const double anonQuit = StatusKo(pid, "RssAnon");
        const double fichiersQuit = StatusKo(pid, "RssFile");

        // The end of the retrieval (session close, end-of-run timer, sound,
        // list sort) runs within a second of the close; the program is idle
        // once its CPU stays flat for half a second after that.
        double cpuAvant = CpuMs(pid);
        QElapsedTimer calme;
        calme.start();
        QElapsedTimer depuisFermeture;
        depuisFermeture.start();
        while (depuisFermeture.elapsed() < 1000 || calme.elapsed() < 500) {
            Attendre(50);
            const double cpu = CpuMs(pid);
            if (cpu != cpuAvant) {
                cpuAvant = cpu;
                calme.restart();
            }
            if (depuisFermeture.elapsed() > 30000 || attendreFin())
                break;
        }
        const double cpuFinReleve = CpuMs(pid);
        kill(pid, SIGTERM);
        if (!AttendreQue(attendreFin, 30000)) {
            echec("the program did not quit on SIGTERM");
            return;
        }

        const int n = int(relais.reponses.size());
        const double cpuTotal = double(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) * 1000.0
                                + double(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1000.0;
        const double wall = double(relais.quit - relais.connexion) / 1e6;
        const int valSlidPause = 0;
        const double designed = (valSlidPause + 30) * 15 + 60 + double(n) * (valSlidPause + 4) * 15;
        QList<double> gaps;
        for (int k = 0; k + 1 < relais.tops.size() && k < relais.reponses.size(); ++k)
            gaps << double(relais.tops.at(k + 1) - relais.reponses.at(k)) / 1e6;

        state.SetIterationTime(double(Maintenant()) / 1e9);
        state.counters["messages"] = n;
        state.counters["cpu_ms_per_msg"] = n > 0 ? cpuTotal / n : 0;
        state.counters["retrieval_cpu_ms_per_msg"] = n > 0 ? (cpuQuit - cpuPremierTop) / n : 0;
        state.counters["startup_cpu_ms"] = cpuPremierTop;
        state.counters["end_cpu_ms"] = cpuTotal - cpuQuit;
        state.counters["end_of_run_cpu_ms"] = cpuFinReleve - cpuQuit;
        state.counters["maxrss_mb"] = double(ru.ru_maxrss) / 1024.0;
        state.counters["anon_mb_at_quit"] = anonQuit / 1024.0;
        state.counters["files_mb_at_quit"] = fichiersQuit / 1024.0;
        state.counters["wall_ms"] = wall;
        state.counters["designed_ms"] = designed;
        state.counters["wall_over_designed_pct"] = (wall - designed) / designed * 100.0;
        state.counters["gap_median_ms"] = Quantile(gaps, 0.5);
        state.counters["gap_p99_ms"] = Quantile(gaps, 0.99);
        state.counters["gap_max_ms"] = gaps.isEmpty() ? 0 : *std::max_element(gaps.begin(), gaps.end());
        state.counters["goal_cpu_ms_per_msg"] = 0.5;
        state.counters["goal_maxrss_mb"] = 40;
        state.counters["goal_wall_over_designed_pct"] = 3;
        if (n != corpus.size())
            std::fprintf(stderr, "bench_programme: %d messages retrieved of %d\n", n, int(corpus.size()));
        if (!WIFEXITED(statut) || WEXITSTATUS(statut) != 0)
            std::fprintf(stderr, "bench_programme: the program's exit status is %d\n", statut);
    }
}
BENCHMARK(BM_Programme1000Dovecot)->Unit(benchmark::kSecond)->Iterations(1)->UseManualTime();

namespace {

const char kReference[] = "--fenetre-reference";

// The reference window (in the child process): `n` messages, then quit; with
// none, a second shown. Prints its end memory on stdout.
int FenetreReference(int argc, char **argv, int n)
{
    QApplication app(argc, argv);
    QWidget fenetre;
    fenetre.setGeometry(10, 40, 780, 540);
    auto *mise = new QVBoxLayout(&fenetre);
    auto *table = new QTableView;
    QStandardItemModel modele(0, 4);
    table->setModel(&modele);
    table->verticalHeader()->hide();
    auto *texte = new QTextEdit;
    texte->setReadOnly(true);
    texte->setAcceptRichText(false);
    texte->document()->setUndoRedoEnabled(false);
    auto *statut = new QLabel;
    mise->addWidget(table, 1);
    mise->addWidget(texte, 1);
    mise->addWidget(statut);
    fenetre.show();

    const QList<QByteArray> corpus = corpusbench::Corpus();
    int k = 0;
    QTimer minuterie;
    minuterie.setTimerType(Qt::PreciseTimer);
    QObject::connect(&minuterie, &QTimer::timeout, &app, [&] {
        if (k >= n) {
            app.quit();
            return;
        }
        const QString m = QString::fromUtf8(corpus.at(k % corpus.size()));
        texte->setPlainText(m);
        QTextCursor c(texte->document());
        for (int debut : {0, int(m.size() / 2)}) {
            c.setPosition(debut);
            c.setPosition(std::min(debut + 8, int(m.size())), QTextCursor::KeepAnchor);
            QTextCharFormat f;
            f.setForeground(QColor(Qt::red));
            c.mergeCharFormat(f);
        }
        statut->setText(QStringLiteral("Réception message %1").arg(k + 1));
        ++k;
    });
    if (n > 0)
        minuterie.start(60);
    else
        QTimer::singleShot(1000, &app, &QApplication::quit);
    app.exec();
    std::printf("%.3f %.3f\n", StatusKo(getpid(), "RssAnon"), StatusKo(getpid(), "RssFile"));
    return 0;
}

} // namespace

static void BM_FenetreReference(benchmark::State &state)
{
    const int n = int(state.range(0));
    for (auto _ : state) {
        QTemporaryDir dossier;
        const QByteArray sortie = dossier.filePath(QStringLiteral("sortie.txt")).toLocal8Bit();
        const QByteArray chemin = QCoreApplication::applicationFilePath().toLocal8Bit();
        const QByteArray nombre = QByteArray::number(n);
        const pid_t pid = Lancer(chemin, {QByteArray(kReference), nombre}, sortie, false);
        if (pid == 0) {
            state.SkipWithError("the reference window could not be started");
            return;
        }
        int statut = 0;
        struct rusage ru = {};
        bool fini = false;
        const bool aTemps = AttendreQue(
            [&] {
                if (!fini && wait4(pid, &statut, WNOHANG, &ru) == pid)
                    fini = true;
                return fini;
            },
            60000 + n * 200);
        if (!aTemps) {
            kill(pid, SIGKILL);
            wait4(pid, &statut, 0, &ru);
            state.SkipWithError("the reference window did not end in time");
            return;
        }
        QFile f(QString::fromLocal8Bit(sortie));
        f.open(QIODevice::ReadOnly);
        const QList<QByteArray> fin = f.readAll().trimmed().split(' ');
        const double cpu = double(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) * 1000.0
                           + double(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1000.0;
        state.counters["ref_cpu_ms_per_msg"] = n > 0 ? cpu / n : 0;
        state.counters["ref_cpu_ms"] = cpu;
        state.counters["ref_maxrss_mb"] = double(ru.ru_maxrss) / 1024.0;
        state.counters["ref_anon_mb"] = fin.value(0).toDouble() / 1024.0;
        state.counters["ref_files_mb"] = fin.value(1).toDouble() / 1024.0;
    }
}
BENCHMARK(BM_FenetreReference)->Arg(0)->Arg(300)->ArgName("messages")->Unit(benchmark::kSecond)->Iterations(1);

int main(int argc, char **argv)
{
    if (argc == 3 && qstrcmp(argv[1], kReference) == 0)
        return FenetreReference(argc, argv, std::atoi(argv[2]));
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
