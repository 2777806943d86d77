// The program's web addresses, as the code that opens or uses them sees
// them: every one lies on the placeholder host the README names, and no
// other host of the program is left anywhere in the tree.
#include "app/App.h"
#include "classify/DicosFichiers.h"
#include "core/AdressesWeb.h"
#include "support/TestEnv.h"
#include "update/VerifMaJ.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTest>
#include <QUrl>

namespace {
const QString kHote = QStringLiteral("sordane.invalid");
}

class TstAdressesWeb : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void surLeSeulHote_data()
    {
        QTest::addColumn<QUrl>("url");
        VerifMaJ verif;
        QTest::newRow("FAQ after an error at start") << App::UrlFAQ();
        QTest::newRow("the update check's version file") << verif.Url();
        QTest::newRow("the program's web page") << QUrl(AdressesWeb::Site.toString());
        QTest::newRow("the about window's logo page") << QUrl(AdressesWeb::PageAuteurs.toString());
        QTest::newRow("the beta notice's page") << QUrl(AdressesWeb::PageTrousseau.toString());
        QTest::newRow("the makers' address") << QUrl(QStringLiteral("mailto:") + AdressesWeb::EmailAuteurs.toString());
        QTest::newRow("the let-pass list's last default")
            << QUrl(QStringLiteral("mailto:") + DicosFichiers::DefautsPasser().constLast());
    }

    void surLeSeulHote()
    {
        QFETCH(QUrl, url);
        QVERIFY2(url.isValid(), qPrintable(url.errorString()));
        const QString hote = url.scheme() == QLatin1String("mailto") ? url.path().section(u'@', 1) : url.host();
        QCOMPARE(hote, kHote);
        if (url.scheme() != QLatin1String("mailto"))
            QCOMPARE(url.scheme(), QStringLiteral("https"));
    }

    // The README tells the user which host stands for the program's; the
    // sources, tests and docs name no other.
    void aucunAutreHote()
    {
        const QDir racine(testsupport::SourceDir());
        QFile readme(racine.filePath(QStringLiteral("README.md")));
        QVERIFY(readme.open(QIODevice::ReadOnly));
        QVERIFY(QString::fromUtf8(readme.readAll()).contains(kHote));

        // Another name of the same program, however spelt: "sordane." followed
        // by a reserved top-level name other than the one in use.
        const QStringList autres{QStringLiteral("sordane.example"), QStringLiteral("sordane.test"),
                                 QStringLiteral("sordane.localhost")};
        QStringList trouves;
        for (const QString &dossier : {QStringLiteral("src"), QStringLiteral("tests"), QStringLiteral("docs"),
                                       QStringLiteral("bench")}) {
            QDirIterator it(racine.filePath(dossier), QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                QFile f(it.next());
                if (f.fileName().endsWith(QLatin1String("tst_adressesweb.cpp")) || !f.open(QIODevice::ReadOnly))
                    continue;
                const QByteArray octets = f.readAll().toLower();
                for (const QString &autre : autres)
                    if (octets.contains(autre.toLatin1()))
                        trouves << racine.relativeFilePath(f.fileName()) + QStringLiteral(": ") + autre;
            }
        }
        QVERIFY2(trouves.isEmpty(), qPrintable(trouves.join(u'\n')));
    }
};

QTEST_GUILESS_MAIN(TstAdressesWeb)
#include "tst_adressesweb.moc"
