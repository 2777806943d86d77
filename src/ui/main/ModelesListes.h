#pragma once

// Qt models over the widget-free stores of the main window's lists: the
// message rows (LignesMess) and the word lists (Dico). The stores stay the
// one truth; the models only read them and turn their signals into the
// model's notifications.

#include <QAbstractListModel>
#include <QAbstractTableModel>
#include <QList>
#include <QStringList>

#include <array>

class Dico;
class LignesMess;

class ModeleLignesMess : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit ModeleLignesMess(LignesMess &lignes, QObject *parent = nullptr);

    LignesMess &Lignes() const { return m_lignes; }

    // Column headings (the TAB-separated pieces of the list's initial value).
    void SetTitres(const QStringList &titres);
    void SetAlignement(int colonne, Qt::Alignment alignement);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    void trie(const QList<int> &ancienVersNouveau);

    LignesMess &m_lignes;
    QStringList m_titres;
    QList<Qt::Alignment> m_alignements;
};

class ModeleDico : public QAbstractListModel
{
    Q_OBJECT
public:
    explicit ModeleDico(Dico &dico, QObject *parent = nullptr);

    Dico &Mots() const { return m_dico; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    Dico &m_dico;
};
