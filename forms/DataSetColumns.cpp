/*
 * Shows selected fields of a loaded result as a flat table. carrega copies the rows and resolves
 * each column's field name to a position once, and data() then reads through those positions. Rows
 * change inside the begin/end pairs Qt requires, so attached views stay in step. Shortened
 * captions are held apart from the titles, which remain available in full.
 */
#include "forms/DataSetColumns.h"

#include "platform/host/formats.h"

namespace rastro::forms {

TDataSetColumnsModel::TDataSetColumnsModel(QList<TColunaGrade> colunas, QObject *parent)
    : QAbstractTableModel(parent), colunas_(std::move(colunas))
{
}

void TDataSetColumnsModel::carrega(db::Query &query)
{
    beginResetModel();
    dados_.loadFrom(query);
    indices_.clear();
    // Keeps one entry per column, -1 for an absent field, so that indices_ lines up with colunas_.
    for (const TColunaGrade &c : std::as_const(colunas_)) indices_ << dados_.indexOf(c.campo);
    endResetModel();
}

// With rows 105, 103, 100, 98 and desde 100, the first two go and novas might bring 106, 105, 103.
// The row equal to desde stays, so novas must not contain it. An unknown field throws before
// anything changes.
void TDataSetColumnsModel::renovaAcimaDe(QList<QList<QVariant>> novas, const QString &campo, double desde)
{
    const int i = dados_.indexOf(campo);
    if (i < 0) throw db::DbError(QStringLiteral("Field '%1' not found").arg(campo).toStdString());
    int acima = 0;
    while (acima < dados_.RecordCount() && dados_.value(acima, i).toDouble() > desde) ++acima;
    // Views see the top rows go and the new ones come, not a reset, which
    // would lay out every row below again.
    if (acima > 0) {
        beginRemoveRows({}, 0, acima - 1);
        dados_.removeFirstRows(acima);
        endRemoveRows();
    }
    if (!novas.isEmpty()) {
        // The size is read here, before the move below empties the list.
        beginInsertRows({}, 0, int(novas.size()) - 1);
        dados_.prependRows(std::move(novas));
        endInsertRows();
    }
}

void TDataSetColumnsModel::limpa()
{
    beginResetModel();
    dados_.clearRows();
    endResetModel();
}

QVariant TDataSetColumnsModel::valor(int linha, const QString &campo) const
{
    const int i = dados_.indexOf(campo);
    if (i < 0 || linha < 0 || linha >= dados_.RecordCount()) return {};
    return dados_.value(linha, i);
}

int TDataSetColumnsModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent means a cell, and cells of a flat table have no children.
    return parent.isValid() ? 0 : dados_.RecordCount();
}

int TDataSetColumnsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(colunas_.size());
}

QVariant TDataSetColumnsModel::data(const QModelIndex &index, int role) const
{
    // indices_ is empty until the first carrega, so the column check also covers a grid shown
    // before loading.
    if (role != Qt::DisplayRole || !index.isValid() || index.column() >= indices_.size()) return {};
    const int campo = indices_.at(index.column());
    if (campo < 0) return {};
    return host::valueText(dados_.value(index.row(), campo));
}

QVariant TDataSetColumnsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= colunas_.size()) return {};
    if (role == Qt::ToolTipRole) return colunas_.at(section).titulo;
    if (role != Qt::DisplayRole) return {};
    // value() gives an empty text past the end of the list, so a column that was never shortened
    // falls back to its title.
    const QString mostrado = mostrados_.value(section);
    return mostrado.isEmpty() ? colunas_.at(section).titulo : mostrado;
}

// Qt's default role for this call is EditRole, which is refused here, so callers must pass
// DisplayRole. An empty text brings the whole title back.
bool TDataSetColumnsModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant &value, int role)
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= colunas_.size())
        return false;
    if (mostrados_.size() < colunas_.size()) mostrados_.resize(colunas_.size());
    // An unchanged caption counts as success but sends no signal, sparing the views a repaint.
    if (mostrados_[section] == value.toString()) return true;
    mostrados_[section] = value.toString();
    emit headerDataChanged(orientation, section, section);
    return true;
}

} // namespace rastro::forms
