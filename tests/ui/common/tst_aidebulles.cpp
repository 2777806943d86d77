// The help-tag switch, without any window: a fake window's controls, the
// memory of a window kind, and the plain message box recorded.
#include "platform/UiServices.h"
#include "ui/common/AideBulles.h"

#include <QTest>

namespace {

// Stands in for a window's controls: index i pairs key cles[i] with tag bulles[i]. SetBulle writes
// straight into bulles, so the test reads back exactly what AffMasqHelpTag left on each control.
// Both lists must have the same length.
class FausseFenetre : public ControlesBulles
{
public:
    FausseFenetre(const QStringList &cles, const QStringList &bulles) : cles(cles), bulles(bulles) {}
    int Nombre() const override { return int(cles.size()); }
    QString Cle(int i) const override { return cles.at(i); }
    QString Bulle(int i) const override { return bulles.at(i); }
    void SetBulle(int i, const QString &b) override { bulles[i] = b; }

    QStringList cles;
    QStringList bulles;
};

// One step of a row's scenario; bascule runs the steps in order on the same memory and window.
struct Etape {
    enum Genre { Appel, Rouvrir, Directe } genre = Appel;
    bool afficher = true; // Appel: the option at the call
    QString nom;          // Appel: the key (empty: switch-all); Directe: the control's key
    QString bulle;        // Appel: the tag argument; Directe: the tag set on the control
};

Etape appel(bool afficher, const QString &nom = QString(), const QString &bulle = QString())
{
    return Etape{Etape::Appel, afficher, nom, bulle};
}
Etape rouvrir()
{
    return Etape{Etape::Rouvrir, true, {}, {}};
}
Etape directe(const QString &nom, const QString &bulle)
{
    return Etape{Etape::Directe, true, nom, bulle};
}

// Every message the switch reports starts with this text; rows build their expected messages from
// it.
const QString Entete = QStringLiteral("Error ! Please contact the authors, AffMasqHelpTag :\n");

} // namespace

// Lets QList<Etape> be used as a QTest data column.
Q_DECLARE_METATYPE(QList<Etape>)

class TstAideBulles : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The rows expect these rules. The first call for a kind records the window's built tags as
    // its memory. A single-tag call updates the memory and shows the tag only with the option on.
    // Switch-all shows the memory, or blanks every control, and ignores its tag argument.
    void bascule_data()
    {
        QTest::addColumn<QStringList>("cles");
        QTest::addColumn<QStringList>("bullesDessin"); // the tags a new window is built with
        QTest::addColumn<QList<Etape>>("etapes");
        QTest::addColumn<QStringList>("bullesAttendues");
        QTest::addColumn<QStringList>("memoireAttendue");
        QTest::addColumn<QStringList>("messages");

        const QStringList ab{"A", "B"};
        const QStringList tags{"a", "b"};

        QTest::newRow("first call switch-all, option on")
            << ab << tags << QList<Etape>{appel(true)} << tags << tags << QStringList();
        QTest::newRow("first call switch-all, option off")
            << ab << tags << QList<Etape>{appel(false)} << QStringList{"", ""} << tags << QStringList();
        QTest::newRow("first call single-tag: recorded, then shown")
            << ab << tags << QList<Etape>{appel(true, "B", "b2")} << QStringList{"a", "b2"}
            << QStringList{"a", "b2"} << QStringList();
        QTest::newRow("first call single-tag, option off: kept for later")
            << ab << tags << QList<Etape>{appel(false, "B", "b2"), appel(true)} << QStringList{"a", "b2"}
            << QStringList{"a", "b2"} << QStringList();
        QTest::newRow("unknown key")
            << ab << tags << QList<Etape>{appel(true), appel(true, "C", "x")} << tags << tags
            << QStringList{Entete + "C\niNbre = -1"};
        // An array member's key is its name plus its index (see cleDeControle), so the bare name
        // "Bt" matches no control. It is reported with iNbre = -1 and nothing changes.
        QTest::newRow("bare name of an array member")
            << QStringList{"Bt0", "Bt1"} << QStringList{"x", "y"}
            << QList<Etape>{appel(true), appel(true, "Bt", "z")} << QStringList{"x", "y"} << QStringList{"x", "y"}
            << QStringList{Entete + "Bt\niNbre = -1"};
        QTest::newRow("array member by its key")
            << QStringList{"Bt0", "Bt1"} << QStringList{"x", "y"}
            << QList<Etape>{appel(true), appel(true, "Bt1", "z")} << QStringList{"x", "z"} << QStringList{"x", "z"}
            << QStringList();
        QTest::newRow("option off, single tag: nothing shows")
            << ab << tags << QList<Etape>{appel(false), appel(false, "A", "a2")} << QStringList{"", ""}
            << QStringList{"a2", "b"} << QStringList();
        QTest::newRow("option off, single tag, then switched on")
            << ab << tags << QList<Etape>{appel(false), appel(false, "A", "a2"), appel(true)}
            << QStringList{"a2", "b"} << QStringList{"a2", "b"} << QStringList();
        QTest::newRow("option on: shows at once and comes back")
            << ab << tags << QList<Etape>{appel(true), appel(true, "A", "a2"), appel(false), appel(true)}
            << QStringList{"a2", "b"} << QStringList{"a2", "b"} << QStringList();
        QTest::newRow("switch-all ignores its tag argument")
            << ab << tags << QList<Etape>{appel(true), appel(true, QString(), "zzz")} << tags << tags
            << QStringList();
        QTest::newRow("switch-all replaces a tag set directly")
            << ab << tags << QList<Etape>{appel(true), directe("A", "direct"), appel(true)} << tags << tags
            << QStringList();
        // With the option off a control should show nothing. Finding a tag on it is reported and
        // the control is left alone, while the memory still takes the new tag.
        QTest::newRow("option off, control showing a tag: reported, left alone")
            << ab << tags << QList<Etape>{appel(false), directe("A", "direct"), appel(false, "A", "a3")}
            << QStringList{"direct", ""} << QStringList{"a3", "b"}
            << QStringList{Entete + "A' helptag should be empty '' :\n'direct'"};
        QTest::newRow("window without tags")
            << ab << QStringList{"", ""} << QList<Etape>{appel(true), appel(true, "A", "new"), appel(true)}
            << QStringList{"new", ""} << QStringList{"new", ""} << QStringList();
        // With no controls nothing is recorded, even after a single-tag call, and nothing is
        // reported.
        QTest::newRow("kind without controls")
            << QStringList() << QStringList() << QList<Etape>{appel(true, "A", "x"), appel(true)} << QStringList()
            << QStringList() << QStringList();
        // Reopening gives the window its built tags again; the next switch-all restores the
        // memory, so a tag set by a single-tag call outlives the window.
        QTest::newRow("window kind reopened")
            << ab << tags << QList<Etape>{appel(true), appel(true, "A", "a2"), rouvrir(), appel(true)}
            << QStringList{"a2", "b"} << QStringList{"a2", "b"} << QStringList();
        QTest::newRow("window kind reopened, option off")
            << ab << tags << QList<Etape>{appel(true), appel(true, "B", "b2"), rouvrir(), appel(false)}
            << QStringList{"", ""} << QStringList{"a", "b2"} << QStringList();
        // A tag set directly after reopening is replaced by the memory at the next switch-all.
        QTest::newRow("reopened: a tag set at opening gives way")
            << ab << tags
            << QList<Etape>{appel(true), rouvrir(), directe("B", "opening"), appel(true)} << tags << tags
            << QStringList();
    }

    void bascule()
    {
        QFETCH(QStringList, cles);
        QFETCH(QStringList, bullesDessin);
        QFETCH(QList<Etape>, etapes);
        QFETCH(QStringList, bullesAttendues);
        QFETCH(QStringList, memoireAttendue);
        QFETCH(QStringList, messages);

        // Plain messages and beeps are recorded instead of shown.
        platform::UiRecorder ui;
        // Each row is a window kind of its own.
        MemoireBulles &memoire = MemoireGenre(QString::fromLatin1(QTest::currentDataTag()));
        FausseFenetre fenetre(cles, bullesDessin);
        for (const Etape &e : etapes) {
            switch (e.genre) {
            case Etape::Appel:
                AffMasqHelpTag(memoire, fenetre, e.nom, e.bulle, e.afficher);
                break;
            case Etape::Rouvrir:
                // A new window with the built tags, while the kind's memory lives on, as when a
                // window of this kind is opened again.
                fenetre = FausseFenetre(cles, bullesDessin);
                break;
            case Etape::Directe:
                // Sets a tag behind the switch's back; e.nom must be one of the row's keys.
                fenetre.bulles[int(cles.indexOf(e.nom))] = e.bulle;
                break;
            }
        }
        QCOMPARE(fenetre.bulles, bullesAttendues);
        QCOMPARE(memoire.Bulles, memoireAttendue);
        // Keys are checked only when something was recorded, since a kind without controls leaves
        // both lists empty.
        if (!memoireAttendue.isEmpty())
            QCOMPARE(memoire.Cles, cles);
        QCOMPARE(ui.plainMessages, messages);
        // No row expects a beep; every error comes as a plain message.
        QCOMPARE(ui.beeps, 0);
    }

    // An array member's key is its name followed by the decimal index; with no index the key is
    // the name alone.
    void cleDeControle()
    {
        QCOMPARE(CleControle(QStringLiteral("Bt")), QStringLiteral("Bt"));
        QCOMPARE(CleControle(QStringLiteral("Bt"), 0), QStringLiteral("Bt0"));
        QCOMPARE(CleControle(QStringLiteral("Bt"), 12), QStringLiteral("Bt12"));
    }

    // A lone CR and a CR LF each become one LF, so "\r\r" gives two LFs and an LF stays as it is.
    void texteAffiche_data()
    {
        QTest::addColumn<QString>("bulle");
        QTest::addColumn<QString>("affiche");
        QTest::newRow("plain") << "un" << "un";
        QTest::newRow("lone CR") << "un\rdeux" << "un\ndeux";
        QTest::newRow("CR LF") << "un\r\ndeux" << "un\ndeux";
        QTest::newRow("LF") << "un\ndeux" << "un\ndeux";
        QTest::newRow("CR then LF apart") << "un\r\rdeux\n" << "un\n\ndeux\n";
    }
    void texteAffiche()
    {
        QFETCH(QString, bulle);
        QFETCH(QString, affiche);
        QCOMPARE(TexteBulleAffiche(bulle), affiche);
    }
};

QTEST_GUILESS_MAIN(TstAideBulles)
#include "tst_aidebulles.moc"
