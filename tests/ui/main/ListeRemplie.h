#pragma once

// A main window's message list filled without a server: records held here,
// rows appended and classified as the intake does, one account.

#include "classify/ListeMessages.h"
#include "core/FicheCpte.h"
#include "ui/main/WinMain.h"

#include <QDateTime>
#include <QList>

struct SourceFactice : SourceMessages {
    QList<FicheClassif> fiches;
    QList<QByteArray> sources;

    bool Fiche(qsizetype i, FicheClassif &f) const override
    {
        if (i < 0 || i >= fiches.size())
            return false;
        f = fiches.at(i);
        return true;
    }
    QByteArray SourceMess(qsizetype i, bool) const override { return sources.value(i); }
};

struct MessageFactice {
    QString de = QStringLiteral("Ann <ann@ailleurs.test>");
    QString objet = QStringLiteral("Bonjour");
    QString corps = QStringLiteral("Un message.");
    QString destA = QStringLiteral("moi@ici.test");
    QString taille = QStringLiteral("1 234");
    // The message's date; without one, a minute after the one before.
    QDateTime date;
};

class ListeRemplie
{
public:
    // The window's list reads its records here; one account "Perso" whose
    // own address is moi@ici.test.
    explicit ListeRemplie(WinMain &w) : m_w(w)
    {
        FicheCpte c;
        c.UserCpte = QStringLiteral("Perso");
        c.UserEmail = QStringLiteral("moi@ici.test");
        c.NbMessage = 0;
        w.Comptes = {c};
        w.Liste().SetSource(&source);
    }
    ~ListeRemplie() { m_w.Liste().SetSource(nullptr); }

    // Appends a message as the intake does: the row, its record, its state
    // from the word lists; the counts follow.
    int Ajouter(const MessageFactice &m)
    {
        ListeMessages &liste = m_w.Liste();
        LignesMess &l = liste.Lignes();
        FicheClassif f;
        f.EmailPText = m.corps;
        f.EmailDestA = m.destA;
        f.EmailTaille = m.taille;
        f.EmailDate = m.date.isValid() ? m.date
                                       : QDateTime(QDate(2024, 6, 14), QTime(10, 0)).addSecs(60 * source.fiches.size());
        source.fiches.append(f);
        source.sources.append(QStringLiteral("From: %1\r\nTo: %2\r\nSubject: %3\r\n\r\n%4\r\n")
                                  .arg(m.de, m.destA, m.objet, m.corps)
                                  .toLatin1());
        const int no = int(source.fiches.size());
        int r;
        {
            LignesMess::Lot lot(l);
            r = l.AddRow();
            l.SetCell(r, ColNo, QString::number(no));
            l.SetCell(r, ColID, QString::number(no));
            l.SetCell(r, ColCpte, QStringLiteral("Perso"));
            l.SetCell(r, ColDe, m.de);
            l.SetCell(r, ColObjet, m.objet);
            l.SetCell(r, ColDate, f.EmailDate.toString(QStringLiteral("dd/MM/yy   HH:mm")));
            l.SetCell(r, ColTaille, m.taille);
            l.SetCell(r, ColCpteIdx, QStringLiteral("0"));
        }
        liste.PoserEtatNouveau(r, liste.isSpam(r, false, false, false).etat);
        m_w.Comptes[0].NbMessage = qint16(no);
        liste.NbTousMess = no;
        return r;
    }

    SourceFactice source;

private:
    WinMain &m_w;
};
