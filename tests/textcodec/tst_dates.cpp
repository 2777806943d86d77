// Run three times by CTest, with TZ set to UTC, Europe/Paris and
// Asia/Kolkata: a date is placed with the offset in force on that date.
#include "support/TestEnv.h"
#include "textcodec/Dates.h"

#include <QTimeZone>
#include <QtTest>

using namespace textcodec;

namespace {

// Loaded once from the resource file. If the file cannot be opened the table stays empty, which
// initTestCase reports.
const TableDecHor &Zones()
{
    static const TableDecHor zones = [] {
        TableDecHor t;
        QFile f(testsupport::ResourceDir() + QStringLiteral("/Z_Tab_Dec_Hor.txt"));
        if (f.open(QIODevice::ReadOnly))
            CreerTabDecHor(QString::fromUtf8(f.readAll()), t);
        return t;
    }();
    return zones;
}

// The zone under test: TZ, or "UTC" when TZ is unset or empty.
QByteArray Zone()
{
    const QByteArray tz = qgetenv("TZ");
    return tz.isEmpty() ? QByteArray("UTC") : tz;
}

} // namespace

class TstDates : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void date_fd_data();
    void date_fd();
    void changementDHeure_data();
    void changementDHeure();
    void tableDesZones();
    void date_ft();
};

void TstDates::initTestCase()
{
    QVERIFY(!Zones().DecHorTexte.isEmpty());
    // The zone really is in force (tzdata installed): summer in Paris is +2.
    const QDateTime ete(QDate(2023, 7, 1), QTime(12, 0), Qt::LocalTime);
    // Qt's local offset for a summer noon must equal what QTimeZone gives for the name in TZ.
    // Otherwise the process is not really running in that zone, and every expected wall time below
    // would be off.
    const QTimeZone tz(Zone());
    QVERIFY2(tz.isValid(), "time zone data missing (package tzdata)");
    QCOMPARE(ete.offsetFromUtc(), tz.offsetFromUtc(ete));
    if (Zone() == "Europe/Paris")
        QCOMPARE(ete.offsetFromUtc(), 7200);
}

void TstDates::date_fd_data()
{
    QTest::addColumn<QString>("entete");
    QTest::addColumn<QString>("gmt"); // the moment, in UTC; empty for the fallback date

    // Two-digit years 00 to 49 fall in the 2000s and 50 to 99 in the 1900s, while a three-digit
    // year gets 1900 added. Worked example: 12:34:56 at +0100 is 11:34:56 UTC.
    QTest::newRow("worked example") << "Mon, 5 Mar 2023 12:34:56 +0100 (CET)" << "2023-03-05T11:34:56";
    // The offset is subtracted from the local time: 10:00 at -0330 is 13:30 UTC, and at +0545 it
    // is 04:15 UTC.
    QTest::newRow("negative half-hour zone") << "Tue, 4 Jul 2023 10:00:00 -0330" << "2023-07-04T13:30:00";
    QTest::newRow("quarter-hour zone") << "Tue, 4 Jul 2023 10:00:00 +0545" << "2023-07-04T04:15:00";
    QTest::newRow("-0000") << "Tue, 4 Jul 2023 10:00:00 -0000" << "2023-07-04T10:00:00";
    QTest::newRow("one-digit hour, named zone") << "Thu, 1 Jun 2023 8:05:09 GMT" << "2023-06-01T08:05:09";
    QTest::newRow("two-digit day") << "Wed, 07 Jun 2023 10:00:00 +0200" << "2023-06-07T08:00:00";
    QTest::newRow("no seconds, no day name") << "1 Jun 2023 08:05 +0200" << "2023-06-01T06:05:00";
    QTest::newRow("two-digit year 23") << "Fri, 2 Jun 23 10:00:00 EST" << "2023-06-02T15:00:00";
    QTest::newRow("two-digit year 99 is 1999") << "Thu, 3 Jun 99 10:00:00 +0000" << "1999-06-03T10:00:00";
    QTest::newRow("two-digit year 49 is 2049") << "1 Jan 49 00:00:00 +0000" << "2049-01-01T00:00:00";
    QTest::newRow("two-digit year 50 is 1950") << "1 Jan 50 00:00:00 +0000" << "1950-01-01T00:00:00";
    QTest::newRow("three-digit year") << "1 Jan 103 00:00:00 +0000" << "2003-01-01T00:00:00";
    QTest::newRow("zone name in lower case") << "Wed, 7 Jun 2023 10:00:00 cest" << "2023-06-07T08:00:00";
    // AEST contains EST, yet it reads as +10 (10:00 gives 00:00 UTC), not as EST's -5, which would
    // give 15:00.
    QTest::newRow("zone containing another zone's name") << "Wed, 7 Jun 2023 10:00:00 AEST" << "2023-06-07T00:00:00";
    // A zone name found only inside a comment still counts.
    QTest::newRow("zone only in a comment") << "Wed, 7 Jun 2023 10:00:00 (CEST)" << "2023-06-07T08:00:00";
    QTest::newRow("comma in a comment, no day name") << "7 Jun 2023 10:00:00 +0200 (Mittel, Europa)"
                                                     << "2023-06-07T08:00:00";
    QTest::newRow("colon in a comment") << "Wed, 7 Jun 2023 10:00:00 +0200 (GMT+02:00)" << "2023-06-07T08:00:00";
    QTest::newRow("nested comments") << "Wed, 7 Jun 2023 (a (b) c) 10:00:00 +0200" << "2023-06-07T08:00:00";
    QTest::newRow("day name without comma") << "Wed 7 Jun 2023 10:00:00 +0200" << "2023-06-07T08:00:00";
    QTest::newRow("month in lower case, in full") << "Wed, 7 june 2023 10:00:00 +0200" << "2023-06-07T08:00:00";
    QTest::newRow("zone glued to the time") << "7 Jun 2023 10:00:00+0200" << "2023-06-07T08:00:00";
    // No zone, an unknown name or a sign with fewer than four digits leaves the time as UTC. Five
    // digits mean no zone, while "+02:00" and "-0130xyz" are both read.
    QTest::newRow("no zone: GMT") << "Wed, 7 Jun 2023 10:00:00" << "2023-06-07T10:00:00";
    QTest::newRow("unknown zone: GMT") << "Wed, 7 Jun 2023 10:00:00 XYZ" << "2023-06-07T10:00:00";
    QTest::newRow("sign with fewer than four digits") << "Wed, 7 Jun 2023 10:00:00 +01" << "2023-06-07T10:00:00";
    QTest::newRow("zone with a colon") << "Wed, 7 Jun 2023 10:00:00 +02:00" << "2023-06-07T08:00:00";
    QTest::newRow("zone of five digits: none") << "Wed, 7 Jun 2023 10:00:00 +02000" << "2023-06-07T10:00:00";
    QTest::newRow("zone with text after its digits") << "Wed, 7 Jun 2023 10:00:00 -0130xyz" << "2023-06-07T11:30:00";
    // Second 60 is clamped to 59.
    QTest::newRow("leap second") << "Wed, 7 Jun 2023 10:00:60 +0000" << "2023-06-07T10:00:59";
    // From here on every row must give the fallback: one-digit minutes or seconds, three-digit
    // hours, letters glued to the seconds, an unknown month, an impossible day or hour, or no
    // time.
    QTest::newRow("minutes of one digit") << "7 Jun 2023 10:0 +0000" << "";
    QTest::newRow("seconds of one digit") << "7 Jun 2023 10:00:5 +0000" << "";
    QTest::newRow("hours of three digits") << "7 Jun 2023 100:00 +0000" << "";
    QTest::newRow("letters after the seconds") << "7 Jun 2023 10:00:00x +0000" << "";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("garbage") << "not a date at all" << "";
    QTest::newRow("no month") << "Wed, 7 Foo 2023 10:00:00 +0200" << "";
    QTest::newRow("day 32") << "32 Jun 2023 10:00:00 +0000" << "";
    QTest::newRow("31 June") << "31 Jun 2023 10:00:00 +0000" << "";
    QTest::newRow("hour 25") << "7 Jun 2023 25:00:00 +0000" << "";
    QTest::newRow("no time") << "7 Jun 2023" << "";
}

void TstDates::date_fd()
{
    QFETCH(QString, entete);
    QFETCH(QString, gmt);
    const QDateTime d = Date_fd(entete, MoisTexteDefaut(), MoisNbreTDefaut(), Zones());
    // The result must be in local time. For the fallback, both its date and its noon time are
    // checked.
    QCOMPARE(d.timeSpec(), Qt::LocalTime);
    if (gmt.isEmpty()) {
        QCOMPARE(d.date(), QDate(1600, 1, 1));
        QCOMPARE(d.time(), QTime(12, 0, 0));
        return;
    }
    QDateTime attendu = QDateTime::fromString(gmt, Qt::ISODate);
    attendu.setTimeSpec(Qt::UTC);
    QCOMPARE(d.toUTC(), attendu);
    // On the computer's clock: the offset of its zone on that very date.
    const QDateTime mur = attendu.addSecs(QTimeZone(Zone()).offsetFromUtc(attendu));
    QCOMPARE(d.date(), mur.date());
    QCOMPARE(d.time(), mur.time());
}

void TstDates::changementDHeure_data()
{
    // Both sides of the two changes of 2023 in Paris, read on the computer's
    // clock in each zone the test runs in.
    QTest::addColumn<QString>("entete");
    QTest::addColumn<QString>("utc");
    QTest::addColumn<QString>("paris");
    QTest::addColumn<QString>("kolkata");
    // Paris changes at 01:00 UTC both times. In spring, 00:30 and 01:30 UTC read 01:30 and 03:30,
    // but in autumn both read 02:30. Kolkata stays at +5:30, so 00:30 UTC reads 06:00.
    QTest::newRow("before spring change") << "Sun, 26 Mar 2023 00:30:00 +0000" << "00:30" << "01:30" << "06:00";
    QTest::newRow("after spring change") << "Sun, 26 Mar 2023 01:30:00 +0000" << "01:30" << "03:30" << "07:00";
    QTest::newRow("before autumn change") << "Sun, 29 Oct 2023 00:30:00 +0000" << "00:30" << "02:30" << "06:00";
    QTest::newRow("after autumn change") << "Sun, 29 Oct 2023 01:30:00 +0000" << "01:30" << "02:30" << "07:00";
    QTest::newRow("winter, sent from Paris") << "Tue, 10 Jan 2023 18:00:00 +0100" << "17:00" << "18:00" << "22:30";
    QTest::newRow("summer, sent from Paris") << "Mon, 10 Jul 2023 18:00:00 +0200" << "16:00" << "18:00" << "21:30";
}

void TstDates::changementDHeure()
{
    QFETCH(QString, entete);
    QFETCH(QString, utc);
    QFETCH(QString, paris);
    QFETCH(QString, kolkata);
    const QByteArray zone = Zone();
    // Any TZ other than the two named uses the UTC column.
    const QString attendu = zone == "Europe/Paris" ? paris : zone == "Asia/Kolkata" ? kolkata : utc;
    const QDateTime d = Date_fd(entete, MoisTexteDefaut(), MoisNbreTDefaut(), Zones());
    QCOMPARE(d.time().toString(QStringLiteral("HH:mm")), attendu);
}

void TstDates::tableDesZones()
{
    TableDecHor t;
    // Lines may end with CRLF, CR or LF, and empty lines are skipped. Decimals may use a comma or
    // a point, and a missing or unreadable offset gives 0. Text after the number and any third
    // column are ignored, so "1,5,5" reads 1.5 and "+9.75x" reads 9.75. Names may contain spaces.
    CreerTabDecHor(QStringLiteral("A\t5,5\r\nB\t-3\rC\n\nD\tabc\tignored\nE\t+9.75x\tz\nF G\t1,5,5\n"), t);
    QCOMPARE(t.DecHorTexte, QStringList({"A", "B", "C", "D", "E", "F G"}));
    QCOMPARE(t.DecHorNbre, QList<double>({5.5, -3.0, 0.0, 0.0, 9.75, 1.5}));
}

void TstDates::date_ft()
{
    // The US short formats are checked first, so the separators PremierNonChiffre finds are known:
    // the first character that is not a digit, or empty when there is none.
    const QDateTime d(QDate(2023, 3, 5), QTime(9, 5, 7), Qt::LocalTime);
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    const QString dateCourte = us.toString(d.date(), QLocale::ShortFormat);
    const QString heureCourte = us.toString(d, us.timeFormat(QLocale::ShortFormat));
    QCOMPARE(dateCourte, QStringLiteral("3/5/23"));
    QCOMPARE(heureCourte, QStringLiteral("9:05 AM"));
    QCOMPARE(PremierNonChiffre(dateCourte), QStringLiteral("/"));
    QCOMPARE(PremierNonChiffre(heureCourte), QStringLiteral(":"));
    QCOMPARE(PremierNonChiffre(QStringLiteral("1234")), QString());
    // Date and time are joined by three spaces. Short forms are zero-padded and follow the
    // locale's field order and year length, keeping "AM" for the US. With the second argument true
    // the date takes the locale's long form, and the time then includes seconds.
    QCOMPARE(Date_ft(d, false, true, "/", ":", us), QStringLiteral("03/05/23   09:05 AM"));
    QCOMPARE(Date_ft(d, false, false, "/", ":", us), QStringLiteral("03/05/23"));
    const QLocale fr(QLocale::French, QLocale::France);
    QCOMPARE(Date_ft(d, false, true, "/", ":", fr), QStringLiteral("05/03/2023   09:05"));
    QCOMPARE(Date_ft(d, true, false, "/", ":", fr), fr.toString(d.date(), QLocale::LongFormat));
    QVERIFY(Date_ft(d, true, true, "/", ":", fr).startsWith(fr.toString(d.date(), QLocale::LongFormat) + "   09:05:07"));
}

QTEST_GUILESS_MAIN(TstDates)
#include "tst_dates.moc"
