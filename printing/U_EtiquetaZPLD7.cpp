/*
 * Turns a label layout into printed labels. ImprimeEtiquetaZPL() takes the layout's SQL and
 * template from the database or from the caller's TLayoutLido, binds the SQL's parameters by name
 * from the list, and sends one filled template per row to the port. ImprimeEtiquetaLayout() builds
 * that list from another query's bound values and hands over to it. Errors travel as exceptions,
 * and labels sent before an error are not taken back.
 */
#include "printing/U_EtiquetaZPLD7.h"

#include "data/RotinasComuns.h"
#include "data/U_Global_Library.h"
#include "platform/host/formats.h"
#include "printing/U_EtiquetaZPLD7_Sql.h"
#include "printing/U_Impressora.h"

#include <QDateTime>
#include <QLocale>
#include <QProgressBar>

#include <tuple>
#include <utility>

namespace rastro::printing {

using db::FieldKind;
using db::ParamType;
using db::Query;

int TParametrosEtiquetaList::Add(PParametrosEtiqueta Value)
{
    // The list will delete the item, so Value must come from new and have no other owner. It must
    // not be null, as GetParam() reads the names without a check.
    items_.emplace_back(Value);
    return int(items_.size()) - 1;
}

PParametrosEtiqueta TParametrosEtiquetaList::Get(int Index) const
{
    if (Index < 0 || Index >= Count()) throw std::out_of_range("TParametrosEtiquetaList: índice fora da lista");
    // The list keeps ownership; the pointer stays valid as the list grows, because only the
    // unique_ptrs move, and ends with the list.
    return items_[size_t(Index)].get();
}

PParametrosEtiqueta TParametrosEtiquetaList::GetParam(const QString &ParamName) const
{
    // Add() does not refuse duplicates, so after "peso" an item named "PESO" can be reached
    // through Get() but not here.
    const QString wanted = ParamName.toUpper();
    for (const auto &item : items_)
        if (item->nome.toUpper() == wanted) return item.get();
    return nullptr;
}

ColunaModelo colunaDaResolucao(const QString &resolucao)
{
    // The text must match exactly: "01" or "1 " gives Nenhuma, which leLayout() turns into an
    // error.
    if (resolucao == u"1") return ColunaModelo::Dpi203;
    if (resolucao == u"2") return ColunaModelo::Dpi300;
    if (resolucao == u"3") return ColunaModelo::Dpi600;
    return ColunaModelo::Nenhuma;
}

// valores must hold at least one value per column, matched by position. With PESO = 12, "<<PESO>>
// <<peso>>" becomes "12 12", but a template holding only "<<peso>>" stays as it is, because the
// exact-case test fails first. The text is rewritten column by column, so a value containing a
// later column's tag has that tag filled in too.
QString PreencheEtiqueta(const QString &modelo, const QStringList &colunas, const QStringList &valores)
{
    QString texto = modelo;
    for (qsizetype i = 0; i < colunas.size(); ++i) {
        const QString &nome = colunas.at(i);
        const QString &valor = valores.at(i);
        const QString tag = QStringLiteral("<<") + nome + QStringLiteral(">>");
        if (texto.contains(tag, Qt::CaseSensitive)) texto.replace(tag, valor, Qt::CaseInsensitive);
        const QString tagUnicode = QStringLiteral("<<UNICODE ") + nome + QStringLiteral(">>");
        // The value is converted only when the template has this tag, so columns holding ordinary
        // text never go through HexParaTexto().
        if (texto.contains(tagUnicode, Qt::CaseSensitive))
            texto.replace(tagUnicode, data::HexParaTexto(valor), Qt::CaseInsensitive);
    }
    return texto;
}

QString textoIdLayout(double id)
{
    // Uses the default locale's decimal sign, so 12.5 may read "12,5". Omitting the group
    // separator keeps 1234 from being written as "1.234", and the 'g' format drops trailing zeros.
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(id, 'g', 15);
}

ParamType tipoDoValor(const QVariant &valor)
{
    switch (valor.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float: return ParamType::Float;
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::SChar: return ParamType::Integer;
    case QMetaType::QDate: return ParamType::Date;
    case QMetaType::QDateTime: return ParamType::DateTime;
    // Types not listed, such as bool or an invalid QVariant, are bound as text.
    default: return ParamType::String;
    }
}

namespace {
QString mensagemVazio(const char *campo, const QString &id)
{
    return QStringLiteral("O campo %1 do Layout Etiqueta (%2) está vazio. Por favor verifique.")
        .arg(QString::fromUtf8(campo), id);
}

QString coluna(const Query &q, const char *nome)
{
    const QVariant v = q.value(QLatin1String(nome));
    // Null becomes an empty text, so the blank checks in leLayout() cover null and blank columns
    // alike.
    return v.isNull() ? QString() : v.toString();
}

// The layout's SQL and the template of the workstation's resolution.
std::pair<QString, QString> leLayout(db::Connection &conn, double AIdLayout, const QString &id)
{
    QString modelo;
    QString comando;
    // Applies when the workstation has no row. A row with a null resolution replaces it with an
    // empty text, which selects no template and ends in the error below.
    QString resolucao = QStringLiteral("1");
    {
        Query q(conn, QString::fromUtf8(sql::SQL_ResolucaoImpressora));
        q.bind(QStringLiteral("estacao"), data::NomeEstacao(), ParamType::String);
        q.open();
        if (!q.isEmpty()) resolucao = coluna(q, "RESOLUCAO_IMPRESSORA_ZEBRA");
    }

    {
        Query q(conn, QString::fromUtf8(sql::SQL_LayoutEtiqueta));
        q.bind(QStringLiteral("ID_LAYOUT_EXP"), AIdLayout, ParamType::Float);
        q.open();
        if (q.isEmpty())
            throw EEtiqueta(QStringLiteral("Layout Etiqueta (%1) não localizado. Por favor verifique.").arg(id).toStdString());
        comando = coluna(q, "SQL");
        // Checked on this read even if the caller supplies its own SQL, which leLayout() does not
        // know about.
        if (comando.trimmed().isEmpty())
            throw EEtiqueta(mensagemVazio("Comando SQL", id).toStdString());
        switch (colunaDaResolucao(resolucao)) {
        case ColunaModelo::Dpi203:
            modelo = coluna(q, "LAYOUT_ETIQUETA");
            if (modelo.trimmed().isEmpty()) throw EEtiqueta(mensagemVazio("Código ZPL 203 dpi", id).toStdString());
            break;
        case ColunaModelo::Dpi300:
            modelo = coluna(q, "LAYOUT_ETIQUETA_300dpi");
            if (modelo.trimmed().isEmpty()) throw EEtiqueta(mensagemVazio("Código ZPL 300 dpi", id).toStdString());
            break;
        case ColunaModelo::Dpi600:
            modelo = coluna(q, "LAYOUT_ETIQUETA_600dpi");
            if (modelo.trimmed().isEmpty()) throw EEtiqueta(mensagemVazio("Código ZPL 600 dpi", id).toStdString());
            break;
        case ColunaModelo::Nenhuma:
            // Sending nothing and reporting success would leave the carcass
            // without its label: a resolution that picks no template is an error.
            throw EEtiqueta(QStringLiteral("Resolução da impressora Zebra (%1) da estação %2 não prevista. "
                                           "Por favor verifique.")
                                .arg(resolucao, data::NomeEstacao())
                                .toStdString());
        }
    }
    return {comando, modelo};
}
} // namespace

bool ImprimeEtiquetaZPL(TParametrosEtiquetaList *AParametros, const QString &APorta, const QString &ASQL,
                        QProgressBar *AProgresso, double AIdLayout, TLayoutLido *ALido)
{
    const QString id = textoIdLayout(AIdLayout);
    db::Connection &conn = data::DBXConnection();

    QString comando;
    QString modelo;
    // The kept copy carries no layout id, so one TLayoutLido must serve a single layout.
    if (ALido && ALido->lido) {
        comando = ALido->comando;
        modelo = ALido->modelo;
    } else {
        std::tie(comando, modelo) = leLayout(conn, AIdLayout, id);
        // Stored only after leLayout() succeeded, and before ASQL takes effect, so a later print
        // without ASQL gets the layout's own SQL.
        if (ALido) *ALido = {true, comando, modelo, false};
    }
    if (!ASQL.isEmpty()) comando = ASQL;

    // From here on the layout's use is recorded and the gauge hidden,
    // whatever happens.
    auto encerra = [&] {
        // Three prints sharing one ALido record one use; without it they record three. The flag is
        // set after the call, so a record that throws is tried again by the next print.
        if (!ALido || !ALido->usoRegistrado) {
            data::RegistraUsoLayout(AIdLayout);
            if (ALido) ALido->usoRegistrado = true;
        }
        if (AProgresso) AProgresso->hide();
    };
    try {
        Query q(conn, comando);
        const QStringList parametros = q.paramNames();
        for (const QString &nome : parametros) {
            // A null list is enough for SQL without parameters. Otherwise a name with no match
            // stops the print before the query is opened, so no label has gone out.
            const PParametrosEtiqueta p = AParametros ? AParametros->GetParam(nome) : nullptr;
            if (!p)
                throw EEtiqueta(QStringLiteral("Parâmetro (%1) informado no SQL do Layout de Etiqueta (%2) não "
                                               "previsto na Rotina de Impressão")
                                    .arg(nome, id)
                                    .toStdString());
            q.bind(nome, p->valor, p->tipoDados);
        }
        q.open();
        if (AProgresso) {
            AProgresso->show();
            AProgresso->setMaximum(1);
            AProgresso->setValue(0);
        }
        QStringList colunas;
        // Names are collected once, in the same field order as each row's valores, which is what
        // pairs them in PreencheEtiqueta().
        for (int i = 0; i < q.fieldCount(); ++i) colunas << q.fieldName(i);
        // With no rows nothing is sent, and the function still records the use and returns true.
        for (bool linha = q.first(); linha; linha = q.next()) {
            QStringList valores;
            for (int i = 0; i < q.fieldCount(); ++i) valores << host::valueText(q.value(i));
            EnviaTextoImpressora(PreencheEtiqueta(modelo, colunas, valores), APorta);
            if (AProgresso) AProgresso->setValue(AProgresso->value() + 1);
        }
    } catch (...) {
        // The inner handler swallows a failure of the closing step, so the throw below raises the
        // original exception again.
        try {
            encerra();
        } catch (...) {
            // The error that stopped the print is the one to report.
        }
        throw;
    }
    // Stands outside the try block so that encerra() does not run twice; an error in recording the
    // use reaches the caller here, after the labels were sent.
    encerra();
    return true;
}

bool ImprimeEtiquetaLayout(const db::Query &AQuery, const QString &APorta, const QString &ASQL, double AIdLayout,
                           TLayoutLido *ALido)
{
    TParametrosEtiquetaList lista;
    const QStringList nomes = AQuery.paramNames();
    for (const QString &nome : nomes) {
        const QVariant valor = AQuery.boundValue(nome);
        // The type comes from the value itself: a double 12.5 is bound as Float, the text "12" as
        // String. The list owns the new item and frees it when this function ends.
        lista.Add(new TParametrosEtiqueta{nome, valor, tipoDoValor(valor)});
    }
    return ImprimeEtiquetaZPL(&lista, APorta, ASQL, nullptr, AIdLayout, ALido);
}

} // namespace rastro::printing
