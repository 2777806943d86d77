#pragma once

// A snapshot of a window's members as text lines, one per member in build
// order, for window tests that compare a window with its given tables.
//
// Control line (fields separated by TAB):
//   name  left  top  width  height  visible  enabled  text  value  helptag
// geometry from the top left corner of the window's content; visible is the
// control's own flag (a control on a page that is not shown still counts as
// visible); text and value by kind (see texteEtValeur). Member line:
//   name  member  detail
// TAB, CR, LF and backslash in texts are written \t, \r, \n and \\.

#include "platform/CoopThread.h"
#include "ui/common/Controles.h"
#include "ui/common/MembresFenetre.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>
#include <QTableView>
#include <QTextEdit>
#include <QTest>
#include <QTimer>

namespace snapshot {

inline QString Echapper(const QString &t)
{
    QString r;
    for (QChar c : t) {
        switch (c.unicode()) {
        case '\\': r += QStringLiteral("\\\\"); break;
        case '\t': r += QStringLiteral("\\t"); break;
        case '\r': r += QStringLiteral("\\r"); break;
        case '\n': r += QStringLiteral("\\n"); break;
        default: r += c;
        }
    }
    return r;
}

inline QPair<QString, QString> TexteEtValeur(QWidget *w)
{
    if (auto *panel = qobject_cast<TabPanel *>(w)) {
        QStringList titres;
        for (int i = 0; i < panel->TabBar()->count(); ++i)
            titres << panel->TabBar()->tabText(i);
        return {titres.join(QStringLiteral("\r\n")), QString::number(panel->Value())};
    }
    if (auto *c = qobject_cast<QCheckBox *>(w))
        return {c->text(), c->isChecked() ? QStringLiteral("1") : QStringLiteral("0")};
    if (auto *b = qobject_cast<QAbstractButton *>(w))
        return {b->text(), b->isChecked() ? QStringLiteral("1") : QStringLiteral("0")};
    if (auto *l = qobject_cast<QLabel *>(w))
        return {l->text(), QString()};
    if (auto *f = qobject_cast<QLineEdit *>(w))
        return {f->text(), QString()};
    if (auto *t = qobject_cast<QTextEdit *>(w))
        return {t->toPlainText(), QString()};
    if (auto *p = qobject_cast<QComboBox *>(w)) {
        const QString rangs = p->count() ? p->itemText(0) + QLatin1Char('-') + p->itemText(p->count() - 1) : QString();
        return {p->currentText(), rangs};
    }
    if (auto *v = qobject_cast<QAbstractItemView *>(w)) {
        QStringList titres;
        if (auto *table = qobject_cast<QTableView *>(w); table && v->model())
            for (int c = 0; c < v->model()->columnCount(); ++c)
                titres << v->model()->headerData(c, Qt::Horizontal).toString();
        return {titres.join(QLatin1Char('\t')), QString::number(v->model() ? v->model()->rowCount() : 0)};
    }
    return {QString(), QString()};
}

inline QStringList Prendre(const MembresFenetre &m)
{
    QStringList lignes;
    for (int i = 0; i < m.Nombre(); ++i) {
        const MembreFenetre &x = m.At(i);
        if (QWidget *w = x.Widget()) {
            const QPoint p = w->mapTo(m.Contenu(), QPoint(0, 0));
            const auto [texte, valeur] = TexteEtValeur(w);
            lignes << QStringList{x.Nom,
                                  QString::number(p.x()),
                                  QString::number(p.y()),
                                  QString::number(w->width()),
                                  QString::number(w->height()),
                                  w->isHidden() ? QStringLiteral("0") : QStringLiteral("1"),
                                  w->isEnabled() ? QStringLiteral("1") : QStringLiteral("0"),
                                  Echapper(texte),
                                  Echapper(valeur),
                                  Echapper(w->toolTip())}
                          .join(QLatin1Char('\t'));
            continue;
        }
        QString detail;
        if (auto *t = qobject_cast<QTimer *>(x.Objet)) {
            detail = QStringLiteral("timer %1 %2").arg(t->interval()).arg(t->isActive() ? QStringLiteral("on")
                                                                                          : QStringLiteral("off"));
        } else if (auto *th = qobject_cast<platform::CoopThread *>(x.Objet)) {
            detail = th->isRunning() ? QStringLiteral("thread running") : QStringLiteral("thread idle");
        } else if (x.Objet) {
            detail = QString::fromLatin1(x.Objet->metaObject()->className());
        }
        lignes << QStringList{x.Nom, QStringLiteral("member"), detail}.join(QLatin1Char('\t'));
    }
    return lignes;
}

// The lines of an expected-snapshot file: blank lines and lines starting
// with "#" are left out.
inline QStringList Lire(const QString &chemin, bool *ok = nullptr)
{
    QFile f(chemin);
    const bool ouvert = f.open(QIODevice::ReadOnly | QIODevice::Text);
    if (ok)
        *ok = ouvert;
    QStringList lignes;
    if (!ouvert)
        return lignes;
    for (const QString &l : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
        if (l.trimmed().isEmpty() || l.startsWith(QLatin1Char('#')))
            continue;
        lignes << l;
    }
    return lignes;
}

} // namespace snapshot

namespace snapshot {

// Compares a snapshot with the expected file line by line, naming the first
// member that differs.
inline void Comparer(const QStringList &obtenu, const QString &cheminAttendu)
{
    bool ok = false;
    const QStringList attendu = Lire(cheminAttendu, &ok);
    QVERIFY2(ok, qPrintable(cheminAttendu));
    for (int i = 0; i < qMin(obtenu.size(), attendu.size()); ++i)
        QCOMPARE(obtenu.at(i), attendu.at(i));
    QCOMPARE(obtenu.size(), attendu.size());
}

} // namespace snapshot
