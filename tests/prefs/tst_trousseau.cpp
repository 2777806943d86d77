/*
 * Checks the keychain preferences on a machine with no keychain, recording the UI through a
 * platform::UiRecorder so that any stray message or beep fails a test. With zero keychains,
 * reading, deleting and creating a key all answer "#". Key names, the security command line and
 * the parsing of its output are checked as pure functions. The hex and escaped-octal decoders are
 * compared, including the error shown when the two forms disagree.
 */
#include "platform/UiServices.h"
#include "prefs/Trousseau.h"

#include <QTest>

class TstTrousseau : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sansTrousseauRienNeChange()
    {
        platform::UiRecorder ui;
        // The other checks in this test only mean something if no keychain is present, so this
        // count is checked first.
        QCOMPARE(Prefs::KeyChainCount(), 0);
        const QString nom = Prefs::NomClefTrousseau(QStringLiteral("joe"), QStringLiteral("srv"), 110, false);
        QCOMPARE(Prefs::LireAppKey(nom), QStringLiteral("#"));
        QCOMPARE(Prefs::EffAppKey(nom), QStringLiteral("#"));
        // Creation also answers "#", and the read that follows confirms that nothing was stored.
        QCOMPARE(Prefs::CreerAppKey(nom, QStringLiteral("secret"), true), QStringLiteral("#"));
        QCOMPARE(Prefs::LireAppKey(nom), QStringLiteral("#"));
        // Waits long enough for any deferred beep or message to be delivered before the recorder
        // is checked.
        QTest::qWait(300);
        QCOMPARE(ui.beeps, 0);
        QVERIFY(ui.plainMessages.isEmpty());
    }

    void nomsDeClef()
    {
        // The port is appended only when the last argument is true. At 40000 it is still written
        // out in full.
        QCOMPARE(Prefs::NomClefTrousseau(QStringLiteral("joe"), QStringLiteral("srv"), 110, false),
                 QStringLiteral("Sordane joe srv"));
        QCOMPARE(Prefs::NomClefTrousseau(QStringLiteral("joe"), QStringLiteral("srv"), 110, true),
                 QStringLiteral("Sordane joe srv 110"));
        QCOMPARE(Prefs::NomClefTrousseau(QStringLiteral("joe"), QStringLiteral("srv"), 40000, true),
                 QStringLiteral("Sordane joe srv 40000"));
    }

    void lireIntKey()
    {
        platform::UiRecorder ui;
        const QString vide;
        // With an empty user the call returns "#" and stays silent.
        QCOMPARE(Prefs::LireIntKey(vide, "pop3", "srv", vide, vide, vide, vide, vide, vide, vide, vide, vide),
                 QStringLiteral("#"));
        QVERIFY(ui.plainMessages.isEmpty());
        // With a user set, the call still returns "#" and shows exactly one error message, without
        // a beep.
        QCOMPARE(Prefs::LireIntKey("joe", "POP3", "Srv", vide, vide, vide, vide, vide, vide, vide, vide, vide),
                 QStringLiteral("#"));
        QCOMPARE(ui.plainMessages,
                 QStringList{QStringLiteral("Error ! Please contact the authors.\nLireIntKey doesn't work with Window !")});
        QCOMPARE(ui.beeps, 0);

        // Protocol and server come out lower-cased, so "POP3" becomes pop3 and "Srv" becomes
        // 'srv'. Empty optional fields add no flag.
        QCOMPARE(Prefs::CommandeIntKey("joe", "POP3", "Srv", vide, vide, vide, vide, vide, vide, vide, vide, vide),
                 QStringLiteral("/usr/bin/security find-internet-password -a 'joe' -r pop3 -s 'srv' -g 2>&1 login.keychain"));
        // With every field filled, -r, -P, -c and -C go unquoted and the other values are
        // single-quoted, always in this order before "-g 2>&1 login.keychain".
        QCOMPARE(Prefs::CommandeIntKey("a", "p", "s", "110", "l", "j", "c", "C", "d", "D", "/x", "t"),
                 QStringLiteral("/usr/bin/security find-internet-password -a 'a' -r p -s 's' -P 110 -l 'l' -j 'j' -c c "
                                "-C C -d 'd' -D 'D' -p '/x' -t 't' -g 2>&1 login.keychain"));
    }

    void extraction_data()
    {
        QTest::addColumn<QString>("sortie");
        QTest::addColumn<bool>("modePasse");
        QTest::addColumn<QString>("attendu");
        // In password mode the value after "password:" is taken from the quotes, or else from the
        // 0x hex. Anything else gives an empty string.
        QTest::newRow("quoted password") << "keychain: x\npassword: \"abc\"\n" << true << "abc";
        QTest::newRow("empty quoted password") << "password: \"\"" << true << "";
        QTest::newRow("no password") << "attributes: none" << true << "";
        // The "password:" prefix is matched regardless of letter case.
        QTest::newRow("prefix in capitals") << "PASSWORD: \"abc\"" << true << "abc";
        // Both forms are present and agree on "abc", so the escaped form's trailing \000 does not
        // reach the result.
        QTest::newRow("hexadecimal and escaped") << "password: 0x616263  \"abc\\000\"" << true << "abc";
        // Escaped octal bytes are decoded as UTF-8, so two escaped bytes give one non-ASCII
        // character.
        QTest::newRow("escaped non-ASCII") << "password: 0xC3A9  \"\\303\\251\"" << true << QStringLiteral("é");
        QTest::newRow("hexadecimal only") << "password: 0x616263  " << true << "abc";
        QTest::newRow("no quote and no 0x") << "password: nothing here" << true << "";
        // With the flag false the quoted value after "crtr"<uint32>= is returned. Any other
        // attribute name gives an empty string.
        QTest::newRow("creator") << "\"crtr\"<uint32>=\"abcd\"" << false << "abcd";
        QTest::newRow("no creator") << "\"type\"<uint32>=\"abcd\"" << false << "";
    }

    void extraction()
    {
        QFETCH(QString, sortie);
        QFETCH(bool, modePasse);
        QFETCH(QString, attendu);
        platform::UiRecorder ui;
        QCOMPARE(Prefs::ExtractResultClef(sortie, modePasse), attendu);
        // No parsing case, even a failing one, may show a message.
        QVERIFY(ui.plainMessages.isEmpty());
    }

    void conversions()
    {
        platform::UiRecorder ui;
        // Two empty forms agree and give an empty string without any message.
        QCOMPARE(Prefs::Conv_Hexa_Octal_to_UTF8(QString(), QString()), QString());
        QCOMPARE(Prefs::DecodeHexa(QStringLiteral("e282ac")), QStringLiteral("€"));
        QCOMPARE(Prefs::DecodeOctalEchappe(QStringLiteral("it's \\342\\202\\254 'q'")), QStringLiteral("it's € 'q'"));
        // Hex decoding stops at the first pair that is not hex, so only "61" survives.
        QCOMPARE(Prefs::DecodeHexa(QStringLiteral("61zz62")), QStringLiteral("a"));
        QVERIFY(ui.plainMessages.isEmpty());
        // Two forms that differ, even in letter case only: the box, and the escaped form wins.
        QCOMPARE(Prefs::Conv_Hexa_Octal_to_UTF8(QStringLiteral("616263"), QStringLiteral("ABC")), QStringLiteral("ABC"));
        // The message quotes the hex form decoded, then the escaped form, one per line.
        QCOMPARE(ui.plainMessages.size(), 1);
        QCOMPARE(ui.plainMessages[0], QStringLiteral("Error ! Please contact the authors.\n"
                                                     "Conv_Hexa_Octal_to_UTF8 doesn't have the same result :\n'abc'\n'ABC'"));
    }
};

// Runs on a QCoreApplication, so no window system is needed.
QTEST_GUILESS_MAIN(TstTrousseau)
#include "tst_trousseau.moc"
