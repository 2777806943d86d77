#include "app/SingleInstance.h"

#include <QFileInfo>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

class TstSingleInstance : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    int m_n = 0;
    // A server name of its own for each case: a socket path in a temp folder.
    QString nom() { return m_dir.filePath(QStringLiteral("si%1").arg(++m_n)); }

private Q_SLOTS:
    // A second launch finds the running one, which is asked to show itself.
    void secondLaunchShowsTheFirst()
    {
        const QString n = nom();
        SingleInstance premier(n);
        QCOMPARE(premier.start(), SingleInstance::Role::Primary);
        QSignalSpy montrer(&premier, &SingleInstance::showRequested);

        SingleInstance second(n);
        QSignalSpy remis(&second, &SingleInstance::handedOver);
        QCOMPARE(second.start(), SingleInstance::Role::Secondary);
        QVERIFY(montrer.wait(20000));
        QTRY_COMPARE(remis.count(), 1);
        QCOMPARE(montrer.count(), 1);

        // A third launch later is handled the same way.
        SingleInstance troisieme(n);
        QCOMPARE(troisieme.start(), SingleInstance::Role::Secondary);
        QTRY_COMPARE(montrer.count(), 2);
    }

    // A program that died leaves its socket behind: the next launch takes the
    // name over instead of handing over to nobody.
    void staleSocketIsReplaced()
    {
        const QString n = nom();
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        QVERIFY(fd >= 0);
        sockaddr_un a = {};
        a.sun_family = AF_UNIX;
        const QByteArray p = n.toLocal8Bit();
        QVERIFY(size_t(p.size()) < sizeof a.sun_path);
        memcpy(a.sun_path, p.constData(), p.size());
        QCOMPARE(::bind(fd, reinterpret_cast<sockaddr *>(&a), sizeof a), 0);
        ::close(fd); // bound, never listened: the file stays, nobody answers
        QVERIFY(QFile::exists(n));

        SingleInstance suivant(n);
        QCOMPARE(suivant.start(), SingleInstance::Role::Primary);
        QSignalSpy montrer(&suivant, &SingleInstance::showRequested);
        SingleInstance encore(n);
        QCOMPARE(encore.start(), SingleInstance::Role::Secondary);
        QVERIFY(montrer.wait(20000));
    }

    // Once the running program has ended, the next launch runs.
    void nameFreedAtEnd()
    {
        const QString n = nom();
        {
            SingleInstance premier(n);
            QCOMPARE(premier.start(), SingleInstance::Role::Primary);
        }
        SingleInstance suivant(n);
        QCOMPARE(suivant.start(), SingleInstance::Role::Primary);
    }

    // Only the one request is understood.
    void otherTextIsIgnored()
    {
        const QString n = nom();
        SingleInstance premier(n);
        QCOMPARE(premier.start(), SingleInstance::Role::Primary);
        QSignalSpy montrer(&premier, &SingleInstance::showRequested);
        QLocalSocket s;
        s.connectToServer(n);
        QTRY_COMPARE(s.state(), QLocalSocket::ConnectedState);
        s.write("hello\nshowing\n");
        s.flush();
        QTest::qWait(100);
        QCOMPARE(montrer.count(), 0);
        s.write("show\n");
        QVERIFY(montrer.wait(20000));
        QCOMPARE(montrer.count(), 1);
    }

    void serverNames()
    {
        const QString a = SingleInstance::ServerNameFor(m_dir.filePath("A"));
        QCOMPARE(SingleInstance::ServerNameFor(m_dir.filePath("A")), a);
        QCOMPARE(SingleInstance::ServerNameFor(m_dir.filePath("x/../A")), a);
        QVERIFY(SingleInstance::ServerNameFor(m_dir.filePath("B")) != a);
        QVERIFY(QFileInfo(a).fileName().startsWith(QStringLiteral("Sordane-%1-").arg(::getuid())));
        // A path short enough for a local socket.
        QVERIFY(a.toLocal8Bit().size() < 100);
    }
};

QTEST_GUILESS_MAIN(TstSingleInstance)
#include "tst_singleinstance.moc"
