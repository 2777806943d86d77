// Pauses, beeps, the sound files and the rate-limited player, with no audio
// device (or sound turned off): nothing may hang.
#include "util/Fncts.h"

#include "platform/CoopThread.h"
#include "platform/Sound.h"
#include "platform/SoundPlayer.h"
#include "platform/TickClock.h"
#include "platform/UiServices.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QtEndian>

#include <sys/stat.h>

namespace {

// A mono 8-bit WAV file of `ms` milliseconds at 8000 samples a second.
// `claimedData` overrides the data size the header states.
bool writeWav(const QString &path, int ms, qint64 claimedData = -1)
{
    const quint32 rate = 8000;
    const QByteArray samples(int(rate * ms / 1000), char(0x80));
    auto le32 = [](quint32 v) {
        QByteArray b(4, 0);
        qToLittleEndian(v, b.data());
        return b;
    };
    auto le16 = [](quint16 v) {
        QByteArray b(2, 0);
        qToLittleEndian(v, b.data());
        return b;
    };
    QByteArray data = "RIFF" + le32(quint32(36 + samples.size())) + "WAVE";
    data += "fmt " + le32(16) + le16(1) + le16(1) + le32(rate) + le32(rate) + le16(1) + le16(8);
    data += "data" + le32(quint32(claimedData >= 0 ? claimedData : samples.size())) + samples;
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

// Notes the tick of every beep.
class BeepClock : public platform::UiRecorder
{
public:
    void Beep() override
    {
        platform::UiRecorder::Beep();
        at << platform::Ticks();
    }
    QList<qint64> at;
};

} // namespace

class TstSons : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void rateLimit_data();
    void rateLimit();
    void pauseZero();
    void pauseTicksLetsEventsRun();
    void pauseInWorkerEndsWithKill();
    void beeps_data();
    void beeps();
    void beepsWithoutABox();
    void soundFilesThatNeverLoad_data();
    void soundFilesThatNeverLoad();
    void soundLength_data();
    void soundLength();
    void silentPlayIsImmediateAndRateLimited();
    void waitEndsWithoutAudioDevice();
    void nullSound();

private:
    QTemporaryDir m_dir;
};

void TstSons::init()
{
    platform::SoundPlayer::instance().setSilent(false);
    // Let the program-wide stamp of the last sound fall well behind.
    QTest::qWait(150);
}

void TstSons::rateLimit_data()
{
    QTest::addColumn<QList<qint64>>("requests");
    QTest::addColumn<QList<bool>>("accepted");
    const qint64 t = platform::TickOrigin;
    QTest::newRow("first after start-up") << QList<qint64>{t} << QList<bool>{true};
    QTest::newRow("5 ticks apart") << QList<qint64>{t, t + 5} << QList<bool>{true, false};
    QTest::newRow("6 ticks apart") << QList<qint64>{t, t + 6} << QList<bool>{true, true};
    QTest::newRow("dropped ones do not move the stamp")
        << QList<qint64>{t, t + 3, t + 5, t + 6} << QList<bool>{true, false, false, true};
    QTest::newRow("early in the clock") << QList<qint64>{5, 6} << QList<bool>{false, true};
}

void TstSons::rateLimit()
{
    QFETCH(QList<qint64>, requests);
    QFETCH(QList<bool>, accepted);
    Fncts::LimiteSon limit;
    QCOMPARE(limit.Stamp(), qint64(0));
    for (int i = 0; i < requests.size(); ++i) {
        QCOMPARE(limit.Accepte(requests[i]), accepted[i]);
        if (accepted[i])
            limit.Marquer(requests[i]);
    }
}

void TstSons::pauseZero()
{
    // Done at once: ready before the event loop has run.
    QCoro::Task<> pause = Fncts::Pause(0);
    QVERIFY(pause.isReady());
}

void TstSons::pauseTicksLetsEventsRun()
{
    bool timerRan = false;
    QTimer::singleShot(30, this, [&] { timerRan = true; });
    const qint64 before = platform::Ticks();
    QCoro::waitFor(Fncts::Pause(10));
    const qint64 waited = platform::Ticks() - before;
    QVERIFY2(waited >= 10, qPrintable(QString::number(waited)));
    QVERIFY2(waited < 600, qPrintable(QString::number(waited))); // no hang, however busy the machine
    QVERIFY(timerRan); // other events went on during the pause
}

void TstSons::pauseInWorkerEndsWithKill()
{
    platform::CoopThread thread;
    bool finishedPause = false;
    thread.setBody([&]() -> QCoro::Task<> {
        co_await Fncts::Pause(thread, 600); // 10 s
        finishedPause = true;
    });
    QSignalSpy finished(&thread, &platform::CoopThread::finished);
    thread.Run();
    QTRY_COMPARE(thread.state(), platform::CoopThread::State::Sleeping);
    thread.Kill();
    QVERIFY(finished.wait(20000));
    QVERIFY(!finishedPause);

    platform::CoopThread shortOne;
    const qint64 before = platform::Ticks();
    qint64 after = 0;
    shortOne.setBody([&]() -> QCoro::Task<> {
        co_await Fncts::Pause(shortOne, 6);
        after = platform::Ticks();
    });
    QSignalSpy done(&shortOne, &platform::CoopThread::finished);
    shortOne.Run();
    QVERIFY(done.wait(20000));
    QVERIFY(after - before >= 6);
}

void TstSons::beeps_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("beeps");
    QTest::newRow("none") << 0 << 0;
    QTest::newRow("negative") << -2 << 0;
    QTest::newRow("one") << 1 << 1;
    QTest::newRow("three") << 3 << 3;
}

// The beeps before an error box: 10 ticks apart, and the box the caller
// asks for right after the call comes after the last of them.
void TstSons::beeps()
{
    QFETCH(int, n);
    QFETCH(int, beeps);
    BeepClock ui;
    Fncts::BeepNbT(qint16(n));
    platform::Ui().PlainMessage(QStringLiteral("the error"));
    QStringList attendu;
    for (int i = 0; i < beeps; ++i)
        attendu << QStringLiteral("beep");
    attendu << QStringLiteral("plain");
    // The message is noted as its box would open: after the last beep.
    QTRY_COMPARE(ui.events, attendu);
    for (int i = 1; i < ui.at.size(); ++i)
        QVERIFY2(ui.at.at(i) - ui.at.at(i - 1) >= 10, qPrintable(QString::number(ui.at.at(i) - ui.at.at(i - 1))));
    // Nothing comes later from a timer.
    QTest::qWait(100);
    QCOMPARE(ui.events, attendu);
}

// An alert that only writes a status line: the call returns after the first
// beep, and the event loop goes on between the beeps.
void TstSons::beepsWithoutABox()
{
    BeepClock ui;
    int beepsWhenLoopRan = -1;
    QTimer::singleShot(0, [&] { beepsWhenLoopRan = ui.beeps; });
    Fncts::BeepNbT(3);
    QCOMPARE(ui.beeps, 1);
    QVERIFY(platform::BeepsDueUntil() > 0);
    QTRY_COMPARE(ui.beeps, 3);
    QCOMPARE(beepsWhenLoopRan, 1);
    QCOMPARE(platform::BeepsDueUntil(), 0);
    for (int i = 1; i < ui.at.size(); ++i)
        QVERIFY2(ui.at.at(i) - ui.at.at(i - 1) >= 10, qPrintable(QString::number(ui.at.at(i) - ui.at.at(i - 1))));
}

void TstSons::soundFilesThatNeverLoad_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("why");
    QTest::newRow("missing") << "missing" << "missing";
    QTest::newRow("fifo") << "fifo" << "not a regular file";
    QTest::newRow("folder") << "folder" << "not a regular file";
    QTest::newRow("huge") << "huge" << "too large";
    QTest::newRow("not wav") << "text" << "not a WAV file";
    QTest::newRow("empty") << "empty" << "not a WAV file";
}

void TstSons::soundFilesThatNeverLoad()
{
    QFETCH(QString, kind);
    QFETCH(QString, why);
    const QString path = m_dir.filePath(kind + QStringLiteral(".wav"));
    if (kind == QLatin1String("fifo")) {
        QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
    } else if (kind == QLatin1String("folder")) {
        QVERIFY(QDir().mkpath(path));
    } else if (kind != QLatin1String("missing")) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        if (kind == QLatin1String("huge"))
            QVERIFY(f.resize(platform::Sound::MaxBytes + 1));
        else if (kind == QLatin1String("text"))
            f.write("This is no sound at all.");
    }
    QString error;
    QVERIFY(!platform::Sound::Load(path, &error));
    QCOMPARE(error, why);
}

void TstSons::soundLength_data()
{
    QTest::addColumn<int>("ms");
    QTest::addColumn<qint64>("claimed");
    QTest::addColumn<qint64>("expected");
    QTest::newRow("half a second") << 500 << qint64(-1) << qint64(500);
    QTest::newRow("header claims more than the file holds") << 250 << qint64(0x7fffffff) << qint64(250);
    QTest::newRow("streamed, size unknown") << 100 << qint64(0xffffffff) << qint64(100);
}

void TstSons::soundLength()
{
    QFETCH(int, ms);
    QFETCH(qint64, claimed);
    QFETCH(qint64, expected);
    const QString path = m_dir.filePath(QStringLiteral("len%1.wav").arg(QTest::currentDataTag()));
    QVERIFY(writeWav(path, ms, claimed));
    auto sound = platform::Sound::Load(path);
    QVERIFY(sound);
    QCOMPARE(sound->durationMs(), expected);
}

void TstSons::silentPlayIsImmediateAndRateLimited()
{
    // A minute long: a silent play that waited for its end would be seen
    // whatever the load of the machine.
    const QString path = m_dir.filePath(QStringLiteral("long.wav"));
    QVERIFY(writeWav(path, 60000));
    auto sound = platform::Sound::Load(path);
    QVERIFY(sound);
    platform::SoundPlayer::instance().setSilent(true);
    QVERIFY(!platform::SoundPlayer::instance().audible());
    QSignalSpy started(&platform::SoundPlayer::instance(), &platform::SoundPlayer::started);

    QElapsedTimer clock;
    clock.start();
    const qint64 avant = platform::Ticks();
    QCoro::waitFor(Fncts::PlayT(sound.get(), true));
    QVERIFY2(clock.elapsed() < 30000, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(started.size(), 1);
    QCOMPARE(started.first().at(0).toString(), sound->path());

    // Right after: dropped (when the machine let it be right after: the
    // rule itself is rateLimit's, on given ticks).
    QCoro::waitFor(Fncts::PlayT(sound.get(), false));
    if (platform::Ticks() - avant < 5)
        QCOMPARE(started.size(), 1);
    // More than 5 ticks later: played.
    QTest::qWait(120);
    QCoro::waitFor(Fncts::PlayT(sound.get(), false));
    QCOMPARE(started.size(), 2);
}

void TstSons::waitEndsWithoutAudioDevice()
{
    // Whatever the machine has, a wait for the end is bounded by the sound's
    // length plus a margin: no hang.
    auto sound = platform::Sound::Load(testsupport::ResourceDir() + QStringLiteral("/Zoum.wav"));
    QVERIFY(sound);
    QVERIFY(sound->durationMs() > 0);
    QElapsedTimer clock;
    clock.start();
    QCoro::waitFor(Fncts::PlayT(sound.get(), true));
    QVERIFY2(clock.elapsed() <= sound->durationMs() + platform::SoundPlayer::MarginMs + 20000,
             qPrintable(QString::number(clock.elapsed())));
    QTRY_VERIFY_WITH_TIMEOUT(!sound->isPlaying(), int(sound->durationMs() + 20000));
    sound->Play(); // the plain play returns at once too
}

void TstSons::nullSound()
{
    QSignalSpy started(&platform::SoundPlayer::instance(), &platform::SoundPlayer::started);
    QCoro::waitFor(Fncts::PlayT(nullptr, true));
    QCOMPARE(started.size(), 0);
}

QTEST_GUILESS_MAIN(TstSons)
#include "tst_sons.moc"
