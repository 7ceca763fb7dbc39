/*
 * Runs short Oracle statements on the connection that DBXConnection() hands out and converts what
 * comes back into Qt values; beside them stand helpers for workstation names, hexadecimal text and
 * toolbar layout that use no database. Statements are joined from the fixed pieces in the sql
 * namespace and the names the caller passes, while keys and stored values travel as bound
 * parameters. The workstation functions work in two steps: the public ones read the environment
 * and the computer's name, and the ones ending in From decide between the two. Nothing is kept
 * between calls, and the database routines throw while Global_Library is not set.
 */
#include "data/RotinasComuns.h"

#include "data/RotinasComuns_Sql.h"
#include "data/U_Global_Library.h"
#include "platform/db/query.h"
#include "platform/host/workstation.h"

#include <QWidget>

namespace rastro::data {

namespace {
using db::ParamType;
using db::Query;

// Integer types that fit a signed 32-bit number bind as Integer; UInt and the 64-bit types bind as
// Float because their values can exceed it. A type not listed, such as Bool or an invalid
// QVariant, binds as String.
ParamType paramTypeOf(const QVariant &v)
{
    switch (v.metaType().id()) {
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UChar:
    case QMetaType::SChar:
    case QMetaType::Char: return ParamType::Integer;
    case QMetaType::Float:
    case QMetaType::Double:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::UInt: return ParamType::Float;
    case QMetaType::QDate: return ParamType::Date;
    case QMetaType::QDateTime: return ParamType::DateTime;
    default: return ParamType::String;
    }
}

// Changes only a to z, so accented letters stay as they are: "ação" gives "AçãO".
QString upperAsciiLetters(QString s)
{
    for (QChar &c : s)
        if (c >= u'a' && c <= u'z') c = QChar(c.unicode() - 32);
    return s;
}

// The two texts are compared with their case, so this test must run before upperAsciiLetters. By
// length, "PC1" counts as absent and "PC01" as a name.
bool absentClientName(const QString &trimmed)
{
    return trimmed.isEmpty() || trimmed == QLatin1String("Console") || trimmed == QLatin1String("MS Sans Serif")
           || trimmed.size() < 4;
}

std::optional<QString> clientNameVariable()
{
    if (!qEnvironmentVariableIsSet("ClientName")) return std::nullopt;
    return qEnvironmentVariable("ClientName");
}
} // namespace

// SQL cannot bind the name of a table or column, so the names join the text and the key alone
// keeps a placeholder, ":1".
QString buscaValorCampoSql(const QString &table, const QString &column, const QString &keyColumn,
                           const QString &extraCondition)
{
    QString sql = QStringLiteral("SELECT ") + column + QStringLiteral(" FROM ") + table + QStringLiteral(" WHERE ")
                  + keyColumn + QStringLiteral(" = :1");
    // The brackets keep an OR inside the condition from reaching past the key: AND binds tighter,
    // so "k = :1 AND a OR b" would accept any row where b holds.
    if (!extraCondition.isEmpty()) sql += QStringLiteral("\nAND (") + extraCondition + u')';
    return sql;
}

QVariant BuscaValorCampo(const QString &table, const QString &column, const QString &keyColumn,
                         const QVariant &key, const QString &extraCondition)
{
    Query q(DBXConnection(), buscaValorCampoSql(table, column, keyColumn, extraCondition));
    q.bind(QStringLiteral("1"), key, paramTypeOf(key));
    q.open();
    // No row gives an invalid QVariant, while a row whose column is NULL gives a valid but null
    // QString. isNull() is true for both; isValid() tells them apart.
    if (q.isEmpty()) return QVariant();
    const QVariant v = q.value(0);
    return v.isNull() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(v.toString());
}

// The column name serves twice: as the selected item and as the name the value is read back by.
QVariant ValorConfiguracao(const QString &column)
{
    Query q(DBXConnection(), QStringLiteral("SELECT ") + column + QString::fromUtf8(sql::SQL_ValorConfiguracao_Fim));
    q.open();
    if (q.isEmpty()) return QVariant();
    return q.value(column);
}

qint32 EmpresaAtual()
{
    Query q(DBXConnection(), QString::fromUtf8(sql::SQL_EmpresaAtual));
    q.open();
    return q.value(QStringLiteral("EMPRESA")).toInt();
}

// Each successful call uses up a number of the sequence, even if the caller rolls back afterwards.
// The double holds whole numbers exactly up to 2^53.
double ProximoValorSequence(const QString &sequence)
{
    const QString name = sequence.trimmed();
    try {
        Query q(DBXConnection(),
                QStringLiteral("SELECT ") + name + QString::fromUtf8(sql::SQL_ProximoValorSequence_Fim));
        q.open();
        return q.value(QStringLiteral("SEQUENCIAL")).toDouble();
    } catch (const std::exception &e) {
        // Only a sequence the server does not know is said to be missing; a
        // lost session or any other failure keeps the driver's words.
        const QString texto = QString::fromUtf8(e.what());
        if (!texto.contains(QLatin1String("does not exist"), Qt::CaseInsensitive) &&
            !texto.contains(QLatin1String("ORA-02289")))
            throw;
        throw std::runtime_error(QStringLiteral("Sequence %1 não existe!").arg(name).toStdString());
    }
}

// The statement quotes its alias, so Oracle keeps the mixed case that "Data" is read back with.
QDateTime DataHoraServidor()
{
    Query q(DBXConnection(), QString::fromUtf8(sql::SQL_DataHoraServidor));
    q.open();
    return q.value(QStringLiteral("Data")).toDateTime();
}

// InsereClausulaIn only adds rows, so a chave used again needs this call first, or its earlier
// values stay beside the new ones.
void LimpaClausulaIn(qint32 chave)
{
    Query q(DBXConnection(), QString::fromUtf8(sql::SQL_LimpaClausulaIn));
    q.bind(QStringLiteral("Chave"), chave, ParamType::Integer);
    q.execute();
}

void InsereClausulaIn(qint32 chave, const QVariant &valor)
{
    // Stays null when the value is null or its type is not accepted, which ends in the exception
    // before a statement is built. The accepted types are fewer than in paramTypeOf: UInt,
    // LongLong and Bool are refused here.
    const char *column = nullptr;
    ParamType type = ParamType::String;
    if (!valor.isNull()) {
        switch (valor.metaType().id()) {
        case QMetaType::Short:
        case QMetaType::Int:
        case QMetaType::UChar:
            column = sql::SQL_InsereClausulaIn_ColunaNumero;
            type = ParamType::Integer;
            break;
        case QMetaType::Float:
        case QMetaType::Double:
            column = sql::SQL_InsereClausulaIn_ColunaNumero;
            type = ParamType::Float;
            break;
        case QMetaType::QDate:
        case QMetaType::QDateTime:
            column = sql::SQL_InsereClausulaIn_ColunaData;
            type = ParamType::DateTime;
            break;
        case QMetaType::QString:
        case QMetaType::QByteArray:
            column = sql::SQL_InsereClausulaIn_ColunaCaracter;
            type = ParamType::String;
            break;
        default: break;
        }
    }
    if (!column) throw std::runtime_error("Tipo de dado inválido!");
    const QString text = QString::fromUtf8(sql::SQL_InsereClausulaIn_Inicio) + u'\n' + QString::fromUtf8(column)
                         + u'\n' + QString::fromUtf8(sql::SQL_InsereClausulaIn_Valores);
    Query q(DBXConnection(), text);
    q.bind(QStringLiteral("CHAVE"), chave, ParamType::Integer);
    q.bind(QStringLiteral("DADOS"), valor, type);
    q.execute();
}

// The cut comes before the trim, so leading blanks use up the 15 characters: 13 blanks and "ABCD"
// leave "AB", which is too short, and the computer's name is returned instead.
QString nomeEstacaoFrom(const std::optional<QString> &clientName, const QString &computerName)
{
    // The name is read into a 16-character buffer: 15 characters at most.
    const QString name = clientName.value_or(QString()).left(15).trimmed();
    return upperAsciiLetters(absentClientName(name) ? computerName.left(15) : name);
}

// One lost character rejects the whole variable: "CAIXA?1" gives the computer's name, which is
// still cut to 15 characters. The result can differ from nomeEstacaoFrom for the same input, so
// the two are not interchangeable.
QString identificacaoEstacaoFrom(const std::optional<QString> &clientName, const QString &computerName)
{
    const QString raw = clientName.value_or(QString());
    const QString name = raw.trimmed();
    // "?" and "ÿ" are what characters lost in conversion turn into.
    const bool lost = raw.contains(u'?') || raw.contains(QChar(0x00FF));
    return upperAsciiLetters(absentClientName(name) || lost ? computerName.left(15) : name);
}

QString NomeEstacao()
{
    return nomeEstacaoFrom(clientNameVariable(), host::computerName());
}

QString IdentificacaoEstacao()
{
    return identificacaoEstacaoFrom(clientNameVariable(), host::computerName());
}

// An empty text gives false, so a caller that needs a number must test for it separately. Signs,
// separators and blanks count as non-numeric: "-1" and "1,5" give true.
bool ContemNaoNumerico(const QString &text)
{
    for (QChar c : text)
        if (c < u'0' || c > u'9') return true;
    return false;
}

void RegistraUsoLayout(double idLayoutExp)
{
    Query q(DBXConnection(), QString::fromUtf8(sql::SQL_RegistraUsoLayout));
    q.bind(QStringLiteral("ID_LAYOUT_EXP"), idLayoutExp, ParamType::Float);
    q.execute();
}

// "41004200" becomes the bytes 41 00 42 00 and then "AB". A bad pair keeps what came before it:
// "4100ZZ" gives "A".
QString HexParaTexto(const QString &hex)
{
    auto digit = [](QChar c) -> int {
        if (c >= u'0' && c <= u'9') return c.unicode() - u'0';
        if (c >= u'a' && c <= u'f') return c.unicode() - u'a' + 10;
        if (c >= u'A' && c <= u'F') return c.unicode() - u'A' + 10;
        return -1;
    };
    QByteArray bytes;
    for (qsizetype i = 0; i + 1 < hex.size(); i += 2) {
        const int hi = digit(hex[i]);
        const int lo = digit(hex[i + 1]);
        if (hi < 0 || lo < 0) break;
        bytes.append(char(hi * 16 + lo));
    }
    // An odd byte at the end is half a character: dropped.
    QString out;
    // The low byte comes first. The uchar casts matter where char is signed: the byte E9 would
    // otherwise widen to a negative number and fill the high byte with ones.
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2)
        out += QChar(char16_t(uchar(bytes[i]) | (uchar(bytes[i + 1]) << 8)));
    return out;
}

QString PastaTemporaria()
{
    return host::temporaryFolder().left(260);
}

// Looks for tag 0, then 1, and so on up to the number of child widgets less one; a larger tag is
// never reached and its control stays put. With widths 30, 20 and 40 and the second control
// hidden, the others land at x = 0 and x = 30.
void OrdenaBarraFerramentas(QWidget *strip)
{
    QList<QWidget *> controls;
    for (QObject *child : strip->children())
        if (auto *w = qobject_cast<QWidget *>(child)) controls << w;
    int x = 0;
    for (int i = 0; i < controls.size(); ++i) {
        for (QWidget *w : std::as_const(controls)) {
            bool ok = false;
            // A missing or non-numeric tag also converts to 0, so ok is what keeps such a control
            // from passing for tag 0.
            if (w->property("Tag").toInt(&ok) != i || !ok) continue;
            // isHidden() is true only for a control hidden in its own right. isVisible() would
            // also be false while the strip itself is not yet shown, and nothing would be placed.
            if (!w->isHidden()) {
                w->move(x, w->y());
                x += w->width();
            }
            break;
        }
    }
}

} // namespace rastro::data
