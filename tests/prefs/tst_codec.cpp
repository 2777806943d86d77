#include "platform/UiServices.h"
#include "prefs/CoDec.h"

#include <QTest>

using Fncts::CoDec;

class TstCoDec : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void alphabets()
    {
        // Fixed once: a stored password is readable only with the alphabet that wrote it.
        QCOMPARE(Fncts::AlphabetCoDec(1).size(), 61);
        QCOMPARE(Fncts::AlphabetCoDec(2).size(), 26);
        QCOMPARE(Fncts::AlphabetCoDec(3).size(), 32);
        QCOMPARE(Fncts::AlphabetCoDec(0).size(), 256);
        QVERIFY(Fncts::AlphabetCoDec(7).isEmpty());
        for (qint16 t : {1, 2, 3}) {
            const QString a = Fncts::AlphabetCoDec(t);
            for (QChar c : a) {
                QVERIFY(c.unicode() > 32 && c.unicode() < 127);
                QCOMPARE(a.count(c, Qt::CaseInsensitive), 1);
            }
        }
        QCOMPARE(Fncts::kTarVex.toUtf8().size(), 7);
        QCOMPARE(Fncts::QuRavDixOna.toUtf8().size(), 11);
        // A one-byte key "A" shifts "A" (65) to 130 = 2 × 61 + 8.
        const QString a1 = Fncts::AlphabetCoDec(1);
        QCOMPARE(CoDec(QStringLiteral("A"), QStringLiteral("A"), true, 1), QString(a1[2]) + a1[8]);
    }

    void allerRetour_data()
    {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<QString>("clef");
        QTest::addColumn<qint16>("type");
        QTest::newRow("ascii") << "s3cr3t!" << Fncts::QuRavDixOna << qint16(1);
        QTest::newRow("one-byte key") << "password" << "x" << qint16(1);
        QTest::newRow("key longer than text") << "ab" << "a much longer key" << qint16(1);
        QTest::newRow("accents and euro") << QStringLiteral("pässwörd€") << QStringLiteral("clé") << qint16(1);
        QTest::newRow("four-byte character") << QStringLiteral("😀 ok") << Fncts::kTarVex << qint16(1);
        QTest::newRow("tab and line end") << "a\tb\r\nc" << Fncts::kTarVex << qint16(1);
        QTest::newRow("all byte values") << QString::fromLatin1(QByteArray(1, '\x01') + "\x7f\xff") << "k" << qint16(1);
        QTest::newRow("alphabet 2") << QStringLiteral("déjà") << "key" << qint16(2);
        QTest::newRow("alphabet 3") << QStringLiteral("déjà") << "key" << qint16(3);
    }

    void allerRetour()
    {
        QFETCH(QString, texte);
        QFETCH(QString, clef);
        QFETCH(qint16, type);
        const QString code = CoDec(texte, clef, true, type);
        const QString alphabet = Fncts::AlphabetCoDec(type);
        QCOMPARE(code.size(), texte.toUtf8().size() * 2);
        for (qsizetype i = 0; i < code.size(); ++i) {
            QVERIFY(alphabet.contains(code[i]));
            if (type == 1 && i % 2 == 0) // the high digit of a byte in base 61
                QVERIFY(alphabet.left(5).contains(code[i]));
        }
        QCOMPARE(CoDec(code, clef, false, type), texte);
        QCOMPARE(Fncts::DecoderStrict(code, clef, type), std::optional<QString>(texte));
        // Stored characters are read ignoring letter case.
        QCOMPARE(CoDec(code.toLower(), clef, false, type), texte);
    }

    void texteOuClefVide()
    {
        platform::UiRecorder ui;
        for (qint16 t : {0, 1, 2, 3, 9}) {
            QCOMPARE(CoDec(QString(), QStringLiteral("k"), true, t), QString());
            QCOMPARE(CoDec(QStringLiteral("abc"), QString(), true, t), QStringLiteral("abc"));
            QCOMPARE(CoDec(QStringLiteral("abc"), QString(), false, t), QStringLiteral("abc"));
        }
        QVERIFY(ui.plainMessages.isEmpty());
    }

    void positionsDeLaClef()
    {
        // Byte i of the text takes key byte (i mod K) + 1: with a key longer
        // than the text, the first key byte plays no part.
        QCOMPARE(CoDec(QStringLiteral("ab"), QStringLiteral("Xyz"), true, 1),
                 CoDec(QStringLiteral("ab"), QStringLiteral("Qyz"), true, 1));
        QVERIFY(CoDec(QStringLiteral("abc"), QStringLiteral("Xyz"), true, 1)
                != CoDec(QStringLiteral("abc"), QStringLiteral("Qyz"), true, 1));
        // A one-byte key shifts every byte alike.
        const QString c = CoDec(QStringLiteral("aa"), QStringLiteral("k"), true, 1);
        QCOMPARE(c.left(2), c.mid(2));
    }

    void typesHorsUsage()
    {
        platform::UiRecorder ui;
        const QString t0 = CoDec(QStringLiteral("abc"), QStringLiteral("k"), true, 0);
        QCOMPARE(ui.plainMessages.size(), 1);
        QVERIFY(ui.plainMessages[0].contains(QStringLiteral("CoDec. TypeCrypt = 0 shouldn't be used !")));
        QCOMPARE(t0.size(), 6);
        QCOMPARE(CoDec(QStringLiteral("abc"), QStringLiteral("k"), true, 42), QString());
    }

    void decodageStrict_data()
    {
        QTest::addColumn<QString>("stocke");
        QTest::addColumn<QString>("clef");
        const QString k = Fncts::QuRavDixOna;
        const QString a = Fncts::AlphabetCoDec(1);
        const QString bon = CoDec(QStringLiteral("secret"), k, true, 1);
        QTest::newRow("odd length") << bon.left(bon.size() - 1) << k;
        QTest::newRow("blank inside") << bon.left(4) + QStringLiteral(" ") + bon.mid(5) << k;
        QTest::newRow("quote not in the alphabet") << bon.left(2) + QStringLiteral("\"\"") << k;
        // A pair above 255: a high digit that scrambling never writes.
        QTest::newRow("pair above 255") << QString(a[60]) + a[0] << k;
        // The lone byte 0x80, scrambled by hand with the key "k": no UTF-8.
        const int n = (0x80 + 'k') & 0xFF;
        QTest::newRow("not UTF-8") << QString(a[n / 61]) + a[n % 61] << QStringLiteral("k");
    }

    void decodageStrict()
    {
        QFETCH(QString, stocke);
        QFETCH(QString, clef);
        QCOMPARE(Fncts::DecoderStrict(stocke, clef), std::nullopt);
        // The lenient reading still gives something, without a crash.
        Fncts::CoDec(stocke, clef, false, 1);
    }

    void longueurImpaire()
    {
        // Every character counts, a lone last one too: it gives one more
        // byte, its partner read as a character not in the alphabet.
        const QString k = QStringLiteral("k");
        const QString a = Fncts::AlphabetCoDec(1);
        const QString code = CoDec(QStringLiteral("ab"), k, true, 1);
        const QByteArray pair = Fncts::CoDecOctets(code, k, false, 1);
        const QByteArray impair = Fncts::CoDecOctets(code + a[1], k, false, 1);
        QCOMPARE(pair, QByteArray("ab"));
        QCOMPARE(impair.size(), 3);
        QVERIFY(impair.startsWith("ab"));
        // (position 2 − 1) × 61 + (0 − 1) − "k", brought into a byte.
        QCOMPARE(quint8(impair.at(2)), quint8((61 - 1 - 'k' + 256) & 0xFF));
    }

    void clefCoDec()
    {
        QCOMPARE(Fncts::ClefCoDec(QString()), Fncts::QuRavDixOna);
        QCOMPARE(Fncts::ClefCoDec(QStringLiteral("Sésame")), QStringLiteral("Sésame"));
    }
};

QTEST_GUILESS_MAIN(TstCoDec)
#include "tst_codec.moc"
