#pragma once
// Chosen columns of a client-side result for a read-only grid: each column a
// title over a field of the rows, the values written as the module writes
// them.

#include "forms/C_Global_Form7_DataSet.h"

#include <QAbstractTableModel>
#include <QList>
#include <QString>

namespace rastro::forms {

struct TColunaGrade {
    QString titulo;
    QString campo;   // field name, case-insensitive; absent fields show nothing
};

class TDataSetColumnsModel : public QAbstractTableModel {
    Q_OBJECT

public:
    TDataSetColumnsModel(QList<TColunaGrade> colunas, QObject *parent = nullptr);

    // Replaces the rows with the query's (it must be open).
    void carrega(db::Query &query);
    void limpa();
    // For rows ordered by `campo` from the highest down: replaces the leading
    // rows whose `campo` is above `desde` with `novas`, which must hold
    // exactly the rows above it, in the same order and columns.
    void renovaAcimaDe(QList<QList<QVariant>> novas, const QString &campo, double desde);
    const TDataSet &dataSet() const { return dados_; }
    // A field of a row, null when the row or the field does not exist.
    QVariant valor(int linha, const QString &campo) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    // DisplayRole: the caption as the grid shows it (elided to its column);
    // the whole caption stays the tooltip.
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant &value, int role) override;

private:
    QList<TColunaGrade> colunas_;
    QStringList mostrados_;
    QList<int> indices_;
    TDataSet dados_;
};

} // namespace rastro::forms
