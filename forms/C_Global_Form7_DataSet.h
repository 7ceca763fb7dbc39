#pragma once
// A client-side copy of a result: its fields (with the provider flags that
// say how edits would be written back) and its rows, read whole from a
// query. The search dialogs show it in their grids; the base screens' flag
// helpers work on it.

#include "platform/db/query.h"

#include <QAbstractTableModel>
#include <QFlags>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace rastro::forms {

enum TProviderFlag {
    pfInUpdate = 0x1,   // written by updates
    pfInWhere = 0x2,    // finds the row being updated or deleted
    pfInKey = 0x4,      // part of the row's key
    pfHidden = 0x8,
};
Q_DECLARE_FLAGS(TProviderFlags, TProviderFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(TProviderFlags)

struct TField {
    QString FieldName;
    db::FieldKind DataType = db::FieldKind::Unknown;
    TProviderFlags ProviderFlags = TProviderFlags(pfInUpdate) | pfInWhere;
    bool Required = false;
};

class TDataSet {
public:
    // Replaces fields and rows with the query's (the query must be open).
    void loadFrom(db::Query &query);
    void addField(const QString &name, db::FieldKind kind, bool required = false);
    void appendRow(const QList<QVariant> &row);
    // The rows of an open query, each with one value per field.
    static QList<QList<QVariant>> readRows(db::Query &query);
    // Rows off the top and onto it (same columns); the rows below stay put.
    void removeFirstRows(int count) { rows_.remove(0, qMin(count, int(rows_.size()))); }
    void prependRows(QList<QList<QVariant>> rows);
    void clear();
    void clearRows() { rows_.clear(); }

    int FieldCount() const { return int(fields_.size()); }
    int RecordCount() const { return int(rows_.size()); }
    bool IsEmpty() const { return rows_.isEmpty(); }

    TField &Fields(int i) { return fields_[i]; }
    const TField &Fields(int i) const { return fields_.at(i); }
    QStringList fieldNames() const;
    // Case-insensitive; -1 when absent.
    int indexOf(const QString &name) const;
    // Case-insensitive; throws db::DbError "Field 'X' not found" when absent.
    TField &FieldByName(const QString &name);

    QVariant value(int row, int field) const { return rows_.at(row).at(field); }
    void setValue(int row, int field, const QVariant &v) { rows_[row][field] = v; }

private:
    QList<TField> fields_;
    QList<QList<QVariant>> rows_;
};

// Each named field (looked up as FieldByName does) gets exactly Flags and
// loses its required mark.
void SetFlagField(TDataSet &DataSet, const QStringList &Field, TProviderFlags Flags);
// Fields named in Keys (exact comparison) get update, where and key; every
// other field loses pfInWhere.
void SetFlagKey(TDataSet &DataSet, const QStringList &Keys);

// The rows of a dataset for a grid: one column per field, titles are the
// field names, read-only.
class TDataSetModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit TDataSetModel(TDataSet &dataSet, QObject *parent = nullptr);

    // Call around every change of the dataset's fields or rows.
    void beginChange() { beginResetModel(); }
    void endChange() { endResetModel(); }
    TDataSet &dataSet() { return data_; }
    const TDataSet &dataSet() const { return data_; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    TDataSet &data_;
};

} // namespace rastro::forms
