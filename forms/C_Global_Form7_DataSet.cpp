/*
 * Keeps a query result in memory as a list of fields and rows of values matched to them by
 * position, and shows it to grids through a read-only model. The flag helpers change how fields
 * take part in updates and leave the rows alone. The model holds a reference to the dataset, not a
 * copy, so the dataset must outlive it.
 */
#include "forms/C_Global_Form7_DataSet.h"

#include "platform/host/formats.h"

#include <QDate>
#include <QDateTime>
#include <QFont>
#include <QLocale>

namespace rastro::forms {

void TDataSet::loadFrom(db::Query &query)
{
    // addField only appends, so the old fields must go first or the new values would no longer
    // line up with them.
    clear();
    for (int i = 0; i < query.fieldCount(); ++i) addField(query.fieldName(i), query.fieldKind(i));
    rows_ = readRows(query);
}

QList<QList<QVariant>> TDataSet::readRows(db::Query &query)
{
    QList<QList<QVariant>> rows;
    for (bool more = query.first(); more; more = query.next()) {
        QList<QVariant> row;
        row.reserve(query.fieldCount());
        for (int i = 0; i < query.fieldCount(); ++i) row << query.value(i);
        rows << std::move(row);
    }
    return rows;
}

void TDataSet::addField(const QString &name, db::FieldKind kind, bool required)
{
    TField f;
    f.FieldName = name;
    f.DataType = kind;
    f.Required = required;
    fields_ << f;
}

// Walks the new rows backwards to keep their order: A, B put on top of C adds B, then A, and gives
// A, B, C.
void TDataSet::prependRows(QList<QList<QVariant>> rows)
{
    // A list grows at its front without moving what it holds.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) rows_.prepend(std::move(*it));
}

void TDataSet::appendRow(const QList<QVariant> &row)
{
    QList<QVariant> r = row;
    // A short row is filled up with null values and a long one is cut, so value() finds an entry
    // for each field.
    r.resize(fields_.size());
    rows_ << r;
}

void TDataSet::clear()
{
    fields_.clear();
    rows_.clear();
}

QStringList TDataSet::fieldNames() const
{
    QStringList names;
    for (const TField &f : fields_) names << f.FieldName;
    return names;
}

int TDataSet::indexOf(const QString &name) const
{
    for (int i = 0; i < fields_.size(); ++i)
        if (fields_.at(i).FieldName.compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

TField &TDataSet::FieldByName(const QString &name)
{
    const int i = indexOf(name);
    if (i < 0) throw db::DbError(QStringLiteral("Field '%1' not found").arg(name).toStdString());
    // The reference points into the field list; do not keep it across addField, clear or loadFrom.
    return fields_[i];
}

void SetFlagField(TDataSet &DataSet, const QStringList &Field, TProviderFlags Flags)
{
    for (const QString &name : Field) {
        // An unknown name throws here, and the fields named before it keep their new flags.
        TField &f = DataSet.FieldByName(name);
        f.ProviderFlags = Flags;
        f.Required = false;
    }
}

void SetFlagKey(TDataSet &DataSet, const QStringList &Keys)
{
    for (int i = 0; i < DataSet.FieldCount(); ++i) {
        TField &f = DataSet.Fields(i);
        // With the default flags (1 + 2 = 3), a key field ends at 7 and another field at 1. A name
        // that differs in case matches nothing and raises no error.
        if (Keys.contains(f.FieldName, Qt::CaseSensitive))
            f.ProviderFlags = TProviderFlags(pfInUpdate) | pfInWhere | pfInKey;
        else
            f.ProviderFlags &= ~TProviderFlags(pfInWhere);
    }
}

TDataSetModel::TDataSetModel(TDataSet &dataSet, QObject *parent) : QAbstractTableModel(parent), data_(dataSet) {}

int TDataSetModel::rowCount(const QModelIndex &parent) const
{
    // Cells have no children in a flat table, so a valid parent has no rows.
    return parent.isValid() ? 0 : data_.RecordCount();
}

int TDataSetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : data_.FieldCount();
}

QVariant TDataSetModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid()) return {};
    if (role == Qt::DisplayRole) return host::valueText(data_.value(index.row(), index.column()));
    return {};
}

QVariant TDataSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The range check comes before Fields(section), which must not be given an index outside the
    // list. Row headings get no text.
    if (orientation != Qt::Horizontal || section < 0 || section >= data_.FieldCount()) return {};
    if (role == Qt::DisplayRole) return data_.Fields(section).FieldName;
    if (role == Qt::FontRole) {
        QFont bold;
        bold.setBold(true);
        return bold;
    }
    return {};
}

} // namespace rastro::forms
