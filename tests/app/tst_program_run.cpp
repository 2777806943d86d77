#include "prefs/PrefsModel.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

#ifdef SORDANE_AVEC_XCB
#include <xcb/xcb.h>

#include <cstdlib>
#endif

namespace {

// A window of the display that is mapped and viewable, titled `titre` and at
// least `min` in size.
bool fenetreMontree(const QByteArray &titre, QSize min)
{
#ifdef SORDANE_AVEC_XCB
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return false;
    }
    const xcb_screen_t *ecran = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    bool trouvee = false;
    if (xcb_query_tree_reply_t *arbre = xcb_query_tree_reply(c, xcb_query_tree(c, ecran->root), nullptr)) {
        const xcb_window_t *enfants = xcb_query_tree_children(arbre);
        const int n = xcb_query_tree_children_length(arbre);
        for (int i = 0; i < n && !trouvee; ++i) {
            const xcb_window_t w = enfants[i];
            xcb_get_window_attributes_reply_t *attr =
                xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), nullptr);
            xcb_get_property_reply_t *nom = xcb_get_property_reply(
                c, xcb_get_property(c, 0, w, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 256), nullptr);
            xcb_get_geometry_reply_t *geo = xcb_get_geometry_reply(c, xcb_get_geometry(c, w), nullptr);
            if (attr && nom && geo && attr->map_state == XCB_MAP_STATE_VIEWABLE) {
                const QByteArray texte(static_cast<const char *>(xcb_get_property_value(nom)),
                                       xcb_get_property_value_length(nom));
                trouvee = texte == titre && geo->width >= min.width() && geo->height >= min.height();
            }
            std::free(attr);
            std::free(nom);
            std::free(geo);
        }
        std::free(arbre);
    }
    xcb_disconnect(c);
    return trouvee;
#else
    Q_UNUSED(titre);
    Q_UNUSED(min);
    return true;
#endif
}

} // namespace

// The real program, copied into a temp folder with its own portable
// preferences folder, on a real (virtual) display.
class TstProgramRun : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void startsShowsAndQuitsOnSigtermAfterSaving()
    {
        testsupport::PortableCopy copy;
        QVERIFY(copy.isValid());
        // Preferences with one account: not a first start, so nothing waits
        // for an answer.
        Prefs::PrefsModel m;
        m.DateLaunch = QStringLiteral("2024-03-05 14:07:09");
        m.Comptes << Prefs::CompteDefaut(QStringLiteral("Compte 1"));
        QFile prefs(QDir(copy.prefsFolder()).filePath(QStringLiteral("Sordane Prefs.txt")));
        QVERIFY(prefs.open(QIODevice::WriteOnly));
        prefs.write(m.Ecrire());
        prefs.close();

        QProcess program;
        program.setProgram(copy.executable());
        program.setWorkingDirectory(copy.folder());
        program.start();
        QVERIFY(program.waitForStarted(5000));
        const bool montree = QTest::qWaitFor([] { return fenetreMontree("Sordane", QSize(500, 300)); }, 10000);
        QVERIFY2(montree, program.readAllStandardError().constData());
        QTest::qWait(500);
        QCOMPARE(program.state(), QProcess::Running);
        const QByteArray err = program.readAllStandardError();
        QVERIFY2(!err.contains("could not be loaded"), err.constData());

        // A second launch hands over to the running one and ends.
        QProcess second;
        second.setProgram(copy.executable());
        second.setWorkingDirectory(copy.folder());
        second.start();
        QVERIFY(second.waitForFinished(10000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(program.state(), QProcess::Running);

        // SIGTERM: the quit sequence saves, then the program ends.
        program.terminate();
        QVERIFY(program.waitForFinished(10000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        const QDir dossier(copy.prefsFolder());
        for (const char *nom : {"Dico Block Word.txt", "Dico LetPass Word.txt", "Historic Removed Mess.txt",
                                "Sordane Prefs.txt"})
            QVERIFY2(QFileInfo(dossier.filePath(QString::fromLatin1(nom))).isFile(), nom);
        // The preferences were written by this run: they carry its launch date.
        QFile relu(dossier.filePath(QStringLiteral("Sordane Prefs.txt")));
        QVERIFY(relu.open(QIODevice::ReadOnly));
        QVERIFY(!relu.readAll().contains("2024-03-05"));
    }
};

QTEST_GUILESS_MAIN(TstProgramRun)
#include "tst_program_run.moc"
