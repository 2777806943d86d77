// Path texts, links, counting and removing folder trees.
#include "util/Fncts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Makes the missing parent folders first. Returns true only if the file opens and every byte is
// written; the default content is one byte.
bool write(const QString &path, const QByteArray &data = "x")
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

// On Unix QFile::link makes a symbolic link, target first and link path second. The dangling link
// below shows that the target does not have to exist.
bool link(const QString &target, const QString &path)
{
    return QFile::link(target, path);
}

// The path text of an absolute path, made by hand.
QString textOf(const QString &path)
{
    // Example: "/tmp/r/a.txt" gives "tmp\r\a.txt". Folders get no trailing backslash here, so
    // callers add it themselves.
    return path.mid(1).replace(QLatin1Char('/'), QLatin1Char('\\'));
}

// QFileInfo::exists follows links, so a dangling link would count as absent. Checking isSymLink as
// well means a link that removal left behind still counts as present.
bool exists(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// With an effective user id of 0, the read-only folder does not stop deletion, so the permission
// test could not fail as it should.
bool isRoot()
{
    return ::geteuid() == 0;
}

} // namespace

// init gives every test a fresh temporary folder, so no files or links carry over from one test to
// the next.
class TstFichiers : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void absPath();
    void roundTrip_data();
    void roundTrip();
    void getFitemAbsPathRefuses_data();
    void getFitemAbsPathRefuses();
    void getFitemAbsPathMissingLast();
    void getFitemAbsPathIgnoresCaseOfVolume();
    void getFitemAbsPathLastLink();
    void pasNilExisteAlias_data();
    void pasNilExisteAlias();
    void targetAndFolderTests();
    void countVisible();
    void countVisibleAgreesWithFind();
    void countVisibleRunsNothing();
    void removeFile();
    void removeTreeLeavesLinkTargetsWhole();
    void removeLinkToFolder();
    void removeStopAware();
    void removeMissing();
    void removeStopsAtUndeletableFile();

private:
    // When init replaces the unique_ptr, the old QTemporaryDir is destroyed, and by default it
    // removes its folder and everything in it.
    std::unique_ptr<QTemporaryDir> m_dir;
    // This is the canonical path of m_dir, so textOf and the compared paths match the resolved
    // spelling that the Fncts functions return.
    QString m_root;
};

void TstFichiers::init()
{
    // Some removal tests set the stop flag, so it is cleared before each test.
    Fncts::ArretUrg = false;
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_root = QDir(m_dir->path()).canonicalPath();
}

// The second argument adds a trailing backslash only for a folder that exists. For example, with
// root /tmp/r the folder /tmp/r/Projets/Courrier with true gives "tmp\r\Projets\Courrier\", and
// with false the input's trailing slash gives no backslash.
void TstFichiers::absPath()
{
    const QString file = m_root + QStringLiteral("/Projets/Courrier/Journal.txt");
    QVERIFY(write(file));
    QCOMPARE(Fncts::AbsPath_f(file, true), textOf(file));
    QCOMPARE(Fncts::AbsPath_f(m_root + QStringLiteral("/Projets/Courrier"), true),
             textOf(m_root) + QStringLiteral("\\Projets\\Courrier\\"));
    QCOMPARE(Fncts::AbsPath_f(m_root + QStringLiteral("/Projets/Courrier/"), false),
             textOf(m_root) + QStringLiteral("\\Projets\\Courrier"));
    // A missing item is named all the same, as a file.
    QCOMPARE(Fncts::AbsPath_f(m_root + QStringLiteral("/none"), true), textOf(m_root) + QStringLiteral("\\none"));
    // An empty path gives an empty text, and "/" gives a single backslash.
    QCOMPARE(Fncts::AbsPath_f(QString(), true), QString());
    QCOMPARE(Fncts::AbsPath_f(QStringLiteral("/"), true), QStringLiteral("\\"));
}

void TstFichiers::roundTrip_data()
{
    QTest::addColumn<QString>("relative");
    QTest::addColumn<bool>("folder");
    QTest::newRow("file") << "Projets/Courrier/Journal.txt" << false;
    QTest::newRow("folder") << "Projets/Courrier" << true;
    QTest::newRow("blanks and accents") << "Dossier à moi/Log Sordane.txt" << false;
    QTest::newRow("top folder") << "" << true;
}

// A text written by AbsPath_f must read back through GetFitemAbsPath to the same path with either
// flag, because no link is involved. For a folder it must also read back without its trailing
// backslash.
void TstFichiers::roundTrip()
{
    QFETCH(QString, relative);
    QFETCH(bool, folder);
    const QString path = relative.isEmpty() ? m_root : m_root + QLatin1Char('/') + relative;
    if (folder)
        QVERIFY(QDir().mkpath(path));
    else
        QVERIFY(write(path));
    const QString text = Fncts::AbsPath_f(path, true);
    QCOMPARE(text.endsWith(QLatin1Char('\\')), folder);
    QCOMPARE(Fncts::GetFitemAbsPath(text, false), path);
    QCOMPARE(Fncts::GetFitemAbsPath(text, true), path);
    if (folder) {
        QString bare = text;
        bare.chop(1);
        QCOMPARE(Fncts::GetFitemAbsPath(bare, false), path);
    }
    // The first field alone is the top folder itself.
    const QString top = text.section(QLatin1Char('\\'), 0, 0);
    QCOMPARE(Fncts::GetFitemAbsPath(top + QLatin1Char('\\'), false), QStringLiteral("/") + top);
}

// Each row must be refused with an empty result: an empty text, a leading backslash, an empty
// field between two backslashes, an unknown top folder, a missing middle folder, a file used as a
// folder, a ".." field, or a slash inside a field.
void TstFichiers::getFitemAbsPathRefuses_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << "";
    QTest::newRow("starts with backslash") << "\\tmp\\x";
    QTest::newRow("two backslashes in the folders") << "@ROOT@\\a\\\\b\\c.txt";
    QTest::newRow("no such volume") << "no-such-volume-here\\x.txt";
    QTest::newRow("missing folder") << "@ROOT@\\nofolder\\x.txt";
    QTest::newRow("file as folder") << "@ROOT@\\f.txt\\x.txt";
    QTest::newRow("climbing field") << "@ROOT@\\a\\..\\f.txt";
    QTest::newRow("slash inside a field") << "@ROOT@\\a/b\\x.txt";
}

// a/b and f.txt are made so that each row fails only for its named reason. For example, the row
// with doubled backslashes names folders that exist, so only the empty field can make it fail.
void TstFichiers::getFitemAbsPathRefuses()
{
    QFETCH(QString, text);
    QVERIFY(QDir().mkpath(m_root + QStringLiteral("/a/b")));
    QVERIFY(write(m_root + QStringLiteral("/f.txt")));
    text.replace(QStringLiteral("@ROOT@"), textOf(m_root));
    QCOMPARE(Fncts::GetFitemAbsPath(text, false), QString());
}

// Only the last field may be missing: its path is still returned, and PasNil_Existe_Alias then
// reports that nothing is there.
void TstFichiers::getFitemAbsPathMissingLast()
{
    QVERIFY(QDir().mkpath(m_root + QStringLiteral("/a")));
    const QString missing = m_root + QStringLiteral("/a/missing.txt");
    QCOMPARE(Fncts::GetFitemAbsPath(textOf(missing), false), missing);
    QVERIFY(!Fncts::PasNil_Existe_Alias(Fncts::GetFitemAbsPath(textOf(missing), false), true));
}

// The top field is matched without regard to case. For example, "TMP\r\x.txt" reads back as the
// real "/tmp/r/x.txt". The test is skipped when the name has no other-case form, or when that form
// exists as a folder of its own and would be found directly.
void TstFichiers::getFitemAbsPathIgnoresCaseOfVolume()
{
    const QString top = m_root.section(QLatin1Char('/'), 1, 1);
    const QString upper = top.toUpper();
    if (upper == top || QFileInfo::exists(QStringLiteral("/") + upper))
        QSKIP("the temporary folder's top folder has no other-case spelling to try");
    QVERIFY(write(m_root + QStringLiteral("/x.txt")));
    QString text = textOf(m_root + QStringLiteral("/x.txt"));
    // textOf removes the leading slash, so the text starts with the top field, and exactly those
    // characters are replaced.
    text.replace(0, top.size(), upper);
    QCOMPARE(Fncts::GetFitemAbsPath(text, false), m_root + QStringLiteral("/x.txt"));
}

void TstFichiers::getFitemAbsPathLastLink()
{
    const QString target = m_root + QStringLiteral("/real.txt");
    const QString alias = m_root + QStringLiteral("/alias.txt");
    QVERIFY(write(target));
    QVERIFY(link(target, alias));
    // With true the link in the last field is kept; with false it is resolved to its target.
    QCOMPARE(Fncts::GetFitemAbsPath(textOf(alias), true), alias);
    QCOMPARE(Fncts::GetFitemAbsPath(textOf(alias), false), target);
    // A link written by the writer reads back as the link.
    QCOMPARE(Fncts::AbsPath_f(alias, true), textOf(alias));
}

// withCheck is the expected result with true as the second argument, and withoutCheck the result
// with false. They differ only for a link whose target is another link, which passes only without
// the check. Empty paths, missing items and dangling links fail both ways.
void TstFichiers::pasNilExisteAlias_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<bool>("withCheck");
    QTest::addColumn<bool>("withoutCheck");
    QTest::newRow("none") << "" << false << false;
    QTest::newRow("file") << "file.txt" << true << true;
    QTest::newRow("folder") << "folder" << true << true;
    QTest::newRow("missing") << "missing.txt" << false << false;
    QTest::newRow("link to file") << "toFile" << true << true;
    QTest::newRow("link to folder") << "toFolder" << true << true;
    QTest::newRow("dangling link") << "dangling" << false << false;
    QTest::newRow("link to a link") << "toLink" << false << true;
}

// The whole set of items is made for every row, but only the row's own item is checked.
void TstFichiers::pasNilExisteAlias()
{
    QFETCH(QString, item);
    QFETCH(bool, withCheck);
    QFETCH(bool, withoutCheck);
    QVERIFY(write(m_root + QStringLiteral("/file.txt")));
    QVERIFY(QDir().mkpath(m_root + QStringLiteral("/folder")));
    QVERIFY(link(m_root + QStringLiteral("/file.txt"), m_root + QStringLiteral("/toFile")));
    QVERIFY(link(m_root + QStringLiteral("/folder"), m_root + QStringLiteral("/toFolder")));
    QVERIFY(link(m_root + QStringLiteral("/nothing"), m_root + QStringLiteral("/dangling")));
    QVERIFY(link(m_root + QStringLiteral("/toFile"), m_root + QStringLiteral("/toLink")));
    const QString path = item.isEmpty() ? QString() : m_root + QLatin1Char('/') + item;
    QCOMPARE(Fncts::PasNil_Existe_Alias(path, true), withCheck);
    QCOMPARE(Fncts::PasNil_Existe_Alias(path, false), withoutCheck);
}

// GetTargetItem_f resolves a link to a folder and passes a plain folder, an empty path and "/"
// through unchanged. DossPasPack_f accepts a folder and a link to one, and rejects a file and an
// empty path. A plain folder is not a package.
void TstFichiers::targetAndFolderTests()
{
    const QString folder = m_root + QStringLiteral("/folder");
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(write(m_root + QStringLiteral("/f.txt")));
    QVERIFY(link(folder, m_root + QStringLiteral("/alias")));
    QCOMPARE(Fncts::GetTargetItem_f(m_root + QStringLiteral("/alias")), folder);
    QCOMPARE(Fncts::GetTargetItem_f(folder), folder);
    QCOMPARE(Fncts::GetTargetItem_f(QString()), QString());
    QCOMPARE(Fncts::GetTargetItem_f(QStringLiteral("/")), QStringLiteral("/"));
    QVERIFY(Fncts::DossPasPack_f(folder));
    QVERIFY(Fncts::DossPasPack_f(m_root + QStringLiteral("/alias")));
    QVERIFY(!Fncts::DossPasPack_f(m_root + QStringLiteral("/f.txt")));
    QVERIFY(!Fncts::DossPasPack_f(QString()));
    QVERIFY(!Fncts::IsPackage_f(folder));
}

void TstFichiers::countVisible()
{
    // start folder 1, a.txt, sub, sub/b.txt, .hidden (no), .hidden/c.txt,
    // .hidden/.d (no), link (counted, not followed)
    const QString tree = m_root + QStringLiteral("/tree");
    const QString outside = m_root + QStringLiteral("/outside");
    QVERIFY(write(tree + QStringLiteral("/a.txt")));
    QVERIFY(write(tree + QStringLiteral("/sub/b.txt")));
    QVERIFY(write(tree + QStringLiteral("/.hidden/c.txt")));
    QVERIFY(write(tree + QStringLiteral("/.hidden/.d")));
    QVERIFY(write(outside + QStringLiteral("/1.txt")));
    QVERIFY(write(outside + QStringLiteral("/2.txt")));
    QVERIFY(link(outside, tree + QStringLiteral("/link")));
    QCOMPARE(Fncts::CountVis_fSH(tree), quint32(6));
    // A trailing slash does not change the count. A missing path, a file and an empty path all
    // give 0, while an empty folder counts itself and gives 1.
    QCOMPARE(Fncts::CountVis_fSH(tree + QLatin1Char('/')), quint32(6));
    QCOMPARE(Fncts::CountVis_fSH(m_root + QStringLiteral("/emptyname")), quint32(0));
    QCOMPARE(Fncts::CountVis_fSH(tree + QStringLiteral("/a.txt")), quint32(0));
    QCOMPARE(Fncts::CountVis_fSH(QString()), quint32(0));
    QVERIFY(QDir().mkpath(m_root + QStringLiteral("/empty")));
    QCOMPARE(Fncts::CountVis_fSH(m_root + QStringLiteral("/empty")), quint32(1));
    // The copy of a tree counts the same as the tree.
    QVERIFY(QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-a"), tree, m_root + QStringLiteral("/copy")}) == 0);
    QCOMPARE(Fncts::CountVis_fSH(m_root + QStringLiteral("/copy")), Fncts::CountVis_fSH(tree));
}

// find with ! -name ".*" prints every path whose own name does not start with a dot. It still goes
// down into hidden folders and does not follow links, which is the same rule CountVis_fSH must
// apply. Here that gives 7: tree, x, x/y, x/y/z.txt, .h/.i/j.txt, "k .txt" and usrlink.
void TstFichiers::countVisibleAgreesWithFind()
{
    const QString find = QStandardPaths::findExecutable(QStringLiteral("find"));
    if (find.isEmpty())
        QSKIP("no find to compare with");
    const QString tree = m_root + QStringLiteral("/tree");
    QVERIFY(write(tree + QStringLiteral("/x/y/z.txt")));
    QVERIFY(write(tree + QStringLiteral("/.h/.i/j.txt")));
    QVERIFY(write(tree + QStringLiteral("/k .txt")));
    QVERIFY(link(QStringLiteral("/usr"), tree + QStringLiteral("/usrlink")));
    QProcess p;
    p.start(find, {tree + QLatin1Char('/'), QStringLiteral("!"), QStringLiteral("-name"), QStringLiteral(".*")});
    QVERIFY(p.waitForFinished(10000));
    // Every printed path ends with a newline, so the number of newlines is the number of entries.
    const int lines = int(p.readAllStandardOutput().count('\n'));
    QCOMPARE(Fncts::CountVis_fSH(tree), quint32(lines));
}

void TstFichiers::countVisibleRunsNothing()
{
    // A folder name that a command line would run: counting must not run it.
    const QString marker = m_root + QStringLiteral("/ran");
    const QString evil = m_root + QStringLiteral("/x'; touch '") + marker + QStringLiteral("'; echo '");
    QVERIFY(QDir().mkpath(evil));
    QVERIFY(write(evil + QStringLiteral("/in.txt")));
    // The expected 2 is the odd folder itself plus in.txt inside it.
    QCOMPARE(Fncts::CountVis_fSH(evil), quint32(2));
    QVERIFY(!QFileInfo::exists(marker));
}

// A result of false means the removal did not fail.
void TstFichiers::removeFile()
{
    const QString file = m_root + QStringLiteral("/f.txt");
    QVERIFY(write(file));
    QCOMPARE(Fncts::RemoveFileOrFolder(file, false), false);
    QVERIFY(!exists(file));
}

// The tree also holds a dangling link and a FIFO, and both must go with the rest of the tree. The
// links inside the tree are removed as links, which leaves outside and keep3.txt in place.
void TstFichiers::removeTreeLeavesLinkTargetsWhole()
{
    // The user's files behind a link inside the tree stay whole.
    const QString tree = m_root + QStringLiteral("/tree");
    const QString outside = m_root + QStringLiteral("/outside");
    QVERIFY(write(outside + QStringLiteral("/keep1.txt")));
    QVERIFY(write(outside + QStringLiteral("/deep/keep2.txt")));
    QVERIFY(write(m_root + QStringLiteral("/keep3.txt")));
    QVERIFY(write(tree + QStringLiteral("/a.txt")));
    QVERIFY(write(tree + QStringLiteral("/sub/b.txt")));
    QVERIFY(write(tree + QStringLiteral("/sub/.hidden/c.txt")));
    QVERIFY(link(outside, tree + QStringLiteral("/linkToFolder")));
    QVERIFY(link(outside, tree + QStringLiteral("/sub/deepLink")));
    QVERIFY(link(m_root + QStringLiteral("/keep3.txt"), tree + QStringLiteral("/linkToFile")));
    QVERIFY(link(m_root + QStringLiteral("/nothing"), tree + QStringLiteral("/dangling")));
    QVERIFY(::mkfifo(QFile::encodeName(tree + QStringLiteral("/fifo")).constData(), 0600) == 0);

    QCOMPARE(Fncts::RemoveFileOrFolder(tree, false), false);
    QVERIFY(!exists(tree));
    QVERIFY(QFileInfo::exists(outside + QStringLiteral("/keep1.txt")));
    QVERIFY(QFileInfo::exists(outside + QStringLiteral("/deep/keep2.txt")));
    QVERIFY(QFileInfo::exists(m_root + QStringLiteral("/keep3.txt")));
}

// Removing a link to a folder removes only the link, never what it points to.
void TstFichiers::removeLinkToFolder()
{
    const QString outside = m_root + QStringLiteral("/outside");
    QVERIFY(write(outside + QStringLiteral("/keep.txt")));
    const QString alias = m_root + QStringLiteral("/alias");
    QVERIFY(link(outside, alias));
    QCOMPARE(Fncts::RemoveFileOrFolder(alias, false), false);
    QVERIFY(!exists(alias));
    QVERIFY(QFileInfo::exists(outside + QStringLiteral("/keep.txt")));
}

// In stop-aware mode, with ArretUrg already set, the call returns true and deletes nothing.
void TstFichiers::removeStopAware()
{
    const QString file = m_root + QStringLiteral("/f.txt");
    QVERIFY(write(file));
    Fncts::ArretUrg = true;
    QCOMPARE(Fncts::RemoveFileOrFolder(file, true), true);
    QVERIFY(exists(file));
    // Without the stop-aware mode the flag changes nothing.
    QCOMPARE(Fncts::RemoveFileOrFolder(file, false), false);
    QVERIFY(!exists(file));
    QVERIFY(Fncts::ArretUrg);
    Fncts::ArretUrg = false;
}

// A missing path and an empty path both count as failures and return true. The stop flag is set
// only in stop-aware mode.
void TstFichiers::removeMissing()
{
    QCOMPARE(Fncts::RemoveFileOrFolder(m_root + QStringLiteral("/missing"), false), true);
    QCOMPARE(Fncts::RemoveFileOrFolder(QString(), false), true);
    QVERIFY(!Fncts::ArretUrg);
    QCOMPARE(Fncts::RemoveFileOrFolder(QString(), true), true);
    QVERIFY(Fncts::ArretUrg); // a failure in the stop-aware mode stops the run
    Fncts::ArretUrg = false;
}

void TstFichiers::removeStopsAtUndeletableFile()
{
    // Permission bits do not stop the root user, so the test would not hold there.
    if (isRoot())
        QSKIP("permissions do not hold for root");
    // tree/locked holds files that cannot be deleted (the folder is read-only):
    // the other files of tree go, its subfolders after the failure stay.
    const QString tree = m_root + QStringLiteral("/tree");
    QVERIFY(write(tree + QStringLiteral("/a.txt")));
    QVERIFY(write(tree + QStringLiteral("/locked/x.txt")));
    QVERIFY(write(tree + QStringLiteral("/locked/y.txt")));
    QVERIFY(write(tree + QStringLiteral("/zz/later.txt")));
    QVERIFY(QFile::setPermissions(tree + QStringLiteral("/locked"), QFile::ReadOwner | QFile::ExeOwner));
    const bool failed = Fncts::RemoveFileOrFolder(tree, false);
    // Write permission is given back before any check, because a failed QVERIFY leaves the test at
    // once, and the temporary folder could not be emptied while locked stays read-only.
    QFile::setPermissions(tree + QStringLiteral("/locked"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY(failed);
    QVERIFY(!exists(tree + QStringLiteral("/a.txt")));
    QVERIFY(exists(tree + QStringLiteral("/locked/x.txt")));
    QVERIFY(exists(tree + QStringLiteral("/locked/y.txt")));
    QVERIFY(exists(tree + QStringLiteral("/zz/later.txt"))); // not touched after the failure
    QVERIFY(exists(tree));

    // The same tree is removed again in stop-aware mode: the failure must return true and set
    // ArretUrg.
    Fncts::ArretUrg = false;
    QVERIFY(QFile::setPermissions(tree + QStringLiteral("/locked"), QFile::ReadOwner | QFile::ExeOwner));
    QVERIFY(Fncts::RemoveFileOrFolder(tree, true));
    QFile::setPermissions(tree + QStringLiteral("/locked"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY(Fncts::ArretUrg);
    Fncts::ArretUrg = false;
}

QTEST_GUILESS_MAIN(TstFichiers)
#include "tst_fichiers.moc"
