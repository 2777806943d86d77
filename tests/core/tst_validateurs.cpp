/*
 * Table-driven checks of the ReglesApp validators. Numeric SSL types, SMTP modes and ports fall
 * back to a value when out of range, and their text forms parse what was typed. The mail program's
 * path is stored relative to known folders and rebuilt, and the default mailto handler is read
 * from configuration files written in a temporary folder. List-selection moves and open-window
 * checks report through a recording UI. Each *_data slot feeds rows to the slot of the same name,
 * which compares one call with the row's expected column.
 */
#include "core/Validateurs.h"
#include "platform/UiServices.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

using namespace ReglesApp;

class TstValidateurs : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void sslType_data()
    {
        QTest::addColumn<qint16>("type");
        QTest::addColumn<qint16>("attendu");
        // Only 1, 3, 4 and 5 are accepted SSL types; every other value, down to both qint16
        // limits, becomes 1.
        for (qint16 bad : {qint16(-1), qint16(0), qint16(2), qint16(6), qint16(32767), qint16(-32768)})
            QTest::addRow("refused %d", bad) << bad << qint16(1);
        for (qint16 ok : {qint16(1), qint16(3), qint16(4), qint16(5)})
            QTest::addRow("kept %d", ok) << ok << ok;
    }
    void sslType()
    {
        QFETCH(qint16, type);
        QFETCH(qint16, attendu);
        QCOMPARE(VrifSSLtype(type), attendu);
    }

    void smtpMode_data()
    {
        QTest::addColumn<qint16>("mode");
        QTest::addColumn<qint16>("attendu");
        // Modes 0 and 1 are kept, and any other mode becomes 1, as for -1 and 2.
        QTest::newRow("-1") << qint16(-1) << qint16(1);
        QTest::newRow("2") << qint16(2) << qint16(1);
        QTest::newRow("0 STARTTLS") << qint16(0) << qint16(0);
        QTest::newRow("1 TLS") << qint16(1) << qint16(1);
    }
    void smtpMode()
    {
        QFETCH(qint16, mode);
        QFETCH(qint16, attendu);
        QCOMPARE(VrifSMTPmode(mode), attendu);
    }

    // Ports are unsigned 16-bit: the high range is real and must be kept.
    void port_data()
    {
        QTest::addColumn<qint64>("port");
        QTest::addColumn<quint16>("defaut");
        QTest::addColumn<quint16>("attendu");
        // A negative port takes the default given, while 0 is kept, so an emptied field reads as
        // port 0; 65535 is the last value kept and 65536 the first that falls back.
        QTest::newRow("negative") << qint64(-1) << quint16(110) << quint16(110);
        QTest::newRow("emptied field") << qint64(0) << quint16(110) << quint16(0);
        QTest::newRow("32767") << qint64(32767) << quint16(25) << quint16(32767);
        QTest::newRow("32768") << qint64(32768) << quint16(110) << quint16(32768);
        QTest::newRow("40000") << qint64(40000) << quint16(110) << quint16(40000);
        QTest::newRow("65535") << qint64(65535) << quint16(25) << quint16(65535);
        QTest::newRow("65536") << qint64(65536) << quint16(110) << quint16(110);
        QTest::newRow("huge") << (qint64(1) << 40) << quint16(25) << quint16(25);
    }
    void port()
    {
        QFETCH(qint64, port);
        QFETCH(quint16, defaut);
        QFETCH(quint16, attendu);
        QCOMPARE(VrifPort(port, defaut), attendu);
    }

    // What an account field shows after a change of its text; it beeps when
    // that differs from what was typed.
    void filtresChamps_data()
    {
        QTest::addColumn<QString>("genre");
        QTest::addColumn<QString>("texte");
        QTest::addColumn<QString>("affiche");
        // The text is read as a number after leading blanks and up to the first non-digit: '
        // 995abc' gives 995, 'abc' gives 0 like an empty field, and a leading 0 is dropped; a
        // value past the port range, even past 64 bits, shows the default.
        QTest::newRow("port emptied") << "pop" << "" << "0";
        QTest::newRow("port 443") << "pop" << "443" << "443";
        QTest::newRow("port 40000 kept") << "pop" << "40000" << "40000";
        QTest::newRow("port 70000") << "pop" << "70000" << "110";
        QTest::newRow("port 99999999999999999999") << "pop" << "99999999999999999999" << "110";
        QTest::newRow("port negative") << "pop" << "-5" << "110";
        QTest::newRow("port typed after 0") << "pop" << "0995" << "995";
        QTest::newRow("port trailing letters") << "pop" << " 995abc" << "995";
        QTest::newRow("port letters") << "pop" << "abc" << "0";
        // The default comes from the caller: 25 here, where the pop rows pass 110.
        QTest::newRow("smtp port negative") << "smtp" << "-1" << "25";
        QTest::newRow("ssl emptied") << "ssl" << "" << "1";
        QTest::newRow("ssl 3") << "ssl" << "3" << "3";
        QTest::newRow("ssl 2") << "ssl" << "2" << "1";
        // A code keeps the low 16 bits of the number typed.
        QTest::newRow("ssl 65539 is 3") << "ssl" << "65539" << "3";
        // -65531 + 65536 = 5, a valid type, so it is kept.
        QTest::newRow("ssl -65531 is 5") << "ssl" << "-65531" << "5";
        // 40000 - 65536 = -25536, not a valid type, so the field shows 1.
        QTest::newRow("ssl 40000 is -25536") << "ssl" << "40000" << "1";
        // 18446744073709551620 is 2^64 + 4, whose low 16 bits are 4.
        QTest::newRow("ssl beyond 64 bits") << "ssl" << "18446744073709551620" << "4";
        // An emptied mode field reads 0, a valid mode, while an emptied SSL field shows 1.
        QTest::newRow("mode emptied") << "mode" << "" << "0";
        QTest::newRow("mode 1") << "mode" << "1" << "1";
        QTest::newRow("mode 7") << "mode" << "7" << "1";
        // 65536 has low 16 bits 0 and 65537 has 1, both valid modes.
        QTest::newRow("mode 65536 is 0") << "mode" << "65536" << "0";
        QTest::newRow("mode 65537 is 1") << "mode" << "65537" << "1";
    }
    void filtresChamps()
    {
        QFETCH(QString, genre);
        QFETCH(QString, texte);
        QFETCH(QString, affiche);
        QString r;
        // The pop and smtp rows share VrifPortTexte and differ only in the default port passed.
        if (genre == "pop")
            r = VrifPortTexte(texte, 110);
        else if (genre == "smtp")
            r = VrifPortTexte(texte, 25);
        else if (genre == "ssl")
            r = VrifSSLtypeTexte(texte);
        else
            r = VrifSMTPmodeTexte(texte);
        QCOMPARE(r, affiche);
    }

    void mailAppPath_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("stocke");
        QTest::addColumn<QString>("refait");
        // A path under the executables folder is stored as ':' plus the rest of the path; the
        // prefix match ignores letter case, and the rebuilt path uses the folder as written in
        // DossiersApplis.
        QTest::newRow("executable") << R"(usr\bin\thunderbird)" << ":thunderbird" << R"(usr\bin\thunderbird)";
        QTest::newRow("executable, other case") << R"(USR\Bin\thunderbird)" << ":thunderbird" << R"(usr\bin\thunderbird)";
        // A name ending in .desktop, in any letter case, is stored relative to the applications
        // folder and rebuilt there.
        QTest::newRow("desktop entry") << R"(usr\share\applications\org.mail.desktop)" << ":org.mail.desktop"
                                       << R"(usr\share\applications\org.mail.desktop)";
        QTest::newRow("desktop entry, other case")
            << R"(usr\Share\applications\Mail.DESKTOP)" << ":Mail.DESKTOP" << R"(usr\share\applications\Mail.DESKTOP)";
        // Subfolders of the executables folder stay in the stored form.
        QTest::newRow("in a subfolder") << R"(usr\bin\mail\m)" << R"(:mail\m)" << R"(usr\bin\mail\m)";
        // A .desktop name outside the applications folder, or a name without .desktop inside it,
        // stays absolute in both directions.
        QTest::newRow("desktop entry outside its folder")
            << R"(usr\bin\mail.desktop)" << R"(usr\bin\mail.desktop)" << R"(usr\bin\mail.desktop)";
        QTest::newRow("executable among desktop entries")
            << R"(usr\share\applications\tool)" << R"(usr\share\applications\tool)" << R"(usr\share\applications\tool)";
        QTest::newRow("elsewhere") << R"(opt\mail\bin\mail)" << R"(opt\mail\bin\mail)" << R"(opt\mail\bin\mail)";
        // The folder must match up to its closing backslash: usr\binaries\m is not under usr\bin\.
        QTest::newRow("a prefix that is not a folder") << R"(usr\binaries\m)" << R"(usr\binaries\m)" << R"(usr\binaries\m)";
        // The folder alone stores as ':' and rebuilds to the folder.
        QTest::newRow("the folder itself") << R"(usr\bin\)" << ":" << R"(usr\bin\)";
        // An empty path only rebuilds the stored value: ':Mail.app' has no .desktop ending, so it
        // goes under the executables folder.
        QTest::newRow("start value") << "" << ":Mail.app" << R"(usr\bin\Mail.app)";
    }
    void mailAppPath()
    {
        QFETCH(QString, path);
        QFETCH(QString, stocke);
        QFETCH(QString, refait);
        // The first folder is the applications folder and the second the executables folder, as
        // the rows show.
        const DossiersApplis d{R"(usr\share\applications\)", R"(usr\bin\)"};
        // With a path given, the stored argument is not used; with an empty path, the stored form
        // is turned back into a full path.
        if (!path.isEmpty())
            QCOMPARE(FaireMailAppPath(path, QStringLiteral("ignored"), d), stocke);
        QCOMPARE(FaireMailAppPath(QString(), stocke, d), refait);
    }

    void mailAppPathSansDossiers()
    {
        const DossiersApplis rien;
        // With both folders empty, a full path comes back unchanged.
        QCOMPARE(FaireMailAppPath(R"(usr\bin\m)", QString(), rien), QStringLiteral(R"(usr\bin\m)"));
        // A relative form that cannot be rebuilt names no program: the end of
        // a purge then reports it as missing.
        QCOMPARE(FaireMailAppPath(QString(), ":m", rien), QStringLiteral("m"));
        // This system's executables folder.
        QCOMPARE(DossiersApplisSysteme().Executables, QStringLiteral(R"(usr\bin\)"));
    }

    void mailAppParDefaut_data()
    {
        // Folders made by the test: a user's and the system's configuration,
        // a user's and the system's desktop entries.
        QTest::addColumn<QString>("mimeappsUtilisateur"); // [Default Applications] mailto of ~/.config
        QTest::addColumn<QString>("defaultsList");        // of the system's applications folder
        QTest::addColumn<QString>("cache");               // mimeinfo.cache of the system's applications folder
        QTest::addColumn<QString>("attendu");             // relative to the system's applications folder
        // The user's list is tried in order; the [Added Associations] line and other types in the
        // same file never count.
        QTest::newRow("the user's choice") << "courrier.desktop;autre.desktop;" << "autre.desktop" << "" << ":courrier.desktop";
        // absent.desktop has no file in any applications folder, so the next entry of the list is
        // taken.
        QTest::newRow("a choice without its file: the next one") << "absent.desktop;autre.desktop" << "" << ""
                                                                  << ":autre.desktop";
        // Without a user file, defaults.list wins over mimeinfo.cache.
        QTest::newRow("the system's default") << "" << "autre.desktop" << "courrier.desktop" << ":autre.desktop";
        QTest::newRow("any handler the cache knows") << "" << "" << "courrier.desktop;" << ":courrier.desktop";
        QTest::newRow("none: nothing") << "" << "" << "" << "";
        // An entry holding a path is refused, and nothing else in the user's file is taken
        // instead, not even the added association.
        QTest::newRow("a path is no entry name") << "../../etc/passwd" << "" << "" << "";
    }

    void mailAppParDefaut()
    {
        QFETCH(QString, mimeappsUtilisateur);
        QFETCH(QString, defaultsList);
        QFETCH(QString, cache);
        QTemporaryDir d;
        QVERIFY(d.isValid());
        const QString configUtil = d.filePath(QStringLiteral("config"));
        const QString configSys = d.filePath(QStringLiteral("xdg"));
        const QString applisUtil = d.filePath(QStringLiteral("local/applications"));
        const QString applisSys = d.filePath(QStringLiteral("usr/share/applications"));
        // Each row starts from fresh folders in its own temporary directory, so the files of one
        // row never reach the next.
        for (const QString &dossier : {configUtil, configSys, applisUtil, applisSys})
            QVERIFY(QDir().mkpath(dossier));
        // Writes a whole file and returns false on a failed open or a short write, so QVERIFY
        // stops the row.
        const auto ecrire = [](const QString &f, const QByteArray &octets) {
            QFile fichier(f);
            return fichier.open(QIODevice::WriteOnly) && fichier.write(octets) == octets.size();
        };
        // Both entries exist only in the system's applications folder; absent.desktop is never
        // written.
        for (const char *entree : {"courrier.desktop", "autre.desktop"})
            QVERIFY(ecrire(QDir(applisSys).filePath(QLatin1String(entree)), "[Desktop Entry]\nName=x\n"));
        if (!mimeappsUtilisateur.isEmpty())
            QVERIFY(ecrire(QDir(configUtil).filePath(QStringLiteral("mimeapps.list")),
                           "[Added Associations]\nx-scheme-handler/mailto=autre.desktop;\n[Default Applications]\n"
                           "text/html=web.desktop\nx-scheme-handler/mailto="
                               + mimeappsUtilisateur.toUtf8() + "\n"));
        if (!defaultsList.isEmpty())
            QVERIFY(ecrire(QDir(applisSys).filePath(QStringLiteral("defaults.list")),
                           "[Default Applications]\nx-scheme-handler/mailto=" + defaultsList.toUtf8() + "\n"));
        if (!cache.isEmpty())
            QVERIFY(ecrire(QDir(applisSys).filePath(QStringLiteral("mimeinfo.cache")),
                           "[MIME Cache]\nx-scheme-handler/mailto=" + cache.toUtf8() + "\n"));
        // The system applications folder is turned to backslash form, with empty parts dropped and
        // a closing backslash added, so handlers under it come back as ':name'; the executables
        // folder is left empty.
        const DossiersApplis dossiers{applisSys.split(QLatin1Char('/'), Qt::SkipEmptyParts).join(QLatin1Char('\\'))
                                          + QLatin1Char('\\'),
                                      QString()};
        QTEST(MailAppParDefaut({configUtil, configSys}, {applisUtil, applisSys}, dossiers), "attendu");
    }

    void selLignListe_data()
    {
        QTest::addColumn<QList<int>>("sel");
        QTest::addColumn<int>("nNbre");
        QTest::addColumn<int>("lastRow");
        QTest::addColumn<int>("attendu");
        QTest::addColumn<int>("bips");
        // Columns: selected rows, step, index of the last row (-1 for an empty list), expected row
        // and expected beeps; a single selection moves by the step and stops at 0 and lastRow.
        QTest::newRow("last row, down") << QList<int>{4} << 1 << 4 << 4 << 0;
        QTest::newRow("first row, up") << QList<int>{0} << -1 << 4 << 0 << 0;
        QTest::newRow("middle, down") << QList<int>{2} << 1 << 4 << 3 << 0;
        QTest::newRow("middle, up") << QList<int>{2} << -1 << 4 << 1 << 0;
        QTest::newRow("one row, any step") << QList<int>{1} << 3 << 4 << 4 << 0;
        // With several rows selected, up gives the topmost and down the bottommost, without moving
        // further.
        QTest::newRow("several, up") << QList<int>{3, 1} << -1 << 4 << 1 << 0;
        QTest::newRow("several, down") << QList<int>{3, 1} << 1 << 4 << 3 << 0;
        // With nothing selected, an empty list or a selection past lastRow, the result is row 0.
        QTest::newRow("none, up") << QList<int>{} << -1 << 4 << 0 << 0;
        QTest::newRow("none, down") << QList<int>{} << 1 << 4 << 0 << 0;
        QTest::newRow("empty list, up") << QList<int>{} << -1 << -1 << 0 << 0;
        QTest::newRow("empty list, down") << QList<int>{} << 1 << -1 << 0 << 0;
        QTest::newRow("selection beyond the list") << QList<int>{7} << 1 << 4 << 0 << 0;
        // With no rows or several rows selected, a step other than 1 or -1 beeps once and shows
        // the error message naming nNbre.
        QTest::newRow("none, bad step in range") << QList<int>{} << 2 << 4 << 2 << 1;
        QTest::newRow("several, bad step out of range") << QList<int>{1, 3} << 5 << 4 << 0 << 1;
    }
    void selLignListe()
    {
        QFETCH(QList<int>, sel);
        QFETCH(int, nNbre);
        QFETCH(int, lastRow);
        QFETCH(int, attendu);
        QFETCH(int, bips);
        // Beeps and plain messages are read back from this recorder after the call.
        platform::UiRecorder ui;
        QCOMPARE(SelLignListe(sel, qint16(nNbre), qint16(lastRow)), qint16(attendu));
        QCOMPARE(ui.beeps, bips);
        if (bips) {
            QCOMPARE(ui.plainMessages,
                     QStringList{"Error ! Please contact the authors.\nSelLignListe\nnNbre = " + QString::number(nNbre)});
        } else {
            QVERIFY(ui.plainMessages.isEmpty());
        }
    }

    void ctrlOuvFenetres()
    {
        // No window or a single one gives no text; from two windows on, the text gives their count
        // and one bulleted, quoted title per line.
        QCOMPARE(CtrlOuvFenetresTexte({}), QString());
        QCOMPARE(CtrlOuvFenetresTexte({"Sordane"}), QString());
        const QString attendu = QString::fromUtf8(
            "Error ! Please contact the authors, PrefsCharger, Windows launched before read AffHelpTag !\n"
            " \n"
            "2 windows :\n"
            " \u2022 'Sordane'\n"
            " \u2022 'Préférences'");
        QCOMPARE(CtrlOuvFenetresTexte({"Sordane", QString::fromUtf8("Préférences")}), attendu);

        platform::UiRecorder ui;
        // CtrlOuvFenetres shows that text as a plain message without a beep, and shows nothing for
        // a single window.
        CtrlOuvFenetres(QStringList{"Sordane"});
        QVERIFY(ui.plainMessages.isEmpty());
        CtrlOuvFenetres(QStringList{"Sordane", QString::fromUtf8("Préférences")});
        QCOMPARE(ui.plainMessages, QStringList{attendu});
        QCOMPARE(ui.beeps, 0);
    }

    // Menus and tooltips are not windows the user opened.
    void fenetresOuvertes()
    {
        QWindow principale;
        principale.setTitle("Sordane");
        QWindow outil;
        outil.setFlags(Qt::Tool);
        outil.setTitle("Journal");
        QWindow bulle;
        bulle.setFlags(Qt::ToolTip);
        bulle.setTitle("bulle");
        // The windows are created but never shown, so TitresFenetresOuvertes lists windows that
        // are not visible, while the tooltip one stays out.
        principale.create();
        outil.create();
        bulle.create();
        const QStringList t = TitresFenetresOuvertes();
        QVERIFY(t.contains("Sordane"));
        QVERIFY(t.contains("Journal"));
        QVERIFY(!t.contains("bulle"));
    }
};

QTEST_MAIN(TstValidateurs)
#include "tst_validateurs.moc"
