/*
 * Decides what the station does with a read code, an ear tag and an animal's attributes, working
 * from the values handed in. The checks on age, chronology and counts give verdicts;
 * classificaRegistro turns the verdicts stored in the record into a result, and linhasHistorico
 * turns them into history rows. The rows copy the result already held in the record, so it has to
 * be stored before they are built, and limpaRegistro, which drops both, has to come after. For
 * labels, montaColunaLayout makes the column expressions, montaSelectLayout wraps them in a query,
 * and linhasDaEtiqueta cuts a result row into printed lines.
 */
#include "station/U_PontoControleRastreabilidade1_Regras.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace rastro::station {

// ------------------------------------------------------------ shortcuts

int atalhoDaTecla(int qtKey)
{
    // Qt numbers its F-keys consecutively, as TAtalho does, so the distance from F1 carries over:
    // F5 is 4 past F1 and gives 112 + 4 = 116.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12) return atF1 + (qtKey - Qt::Key_F1);
    return 0;
}

int teclaDoAtalho(int atalho)
{
    if (atalho >= atF1 && atalho <= atF12) return Qt::Key_F1 + (atalho - atF1);
    return 0;
}

int atalhoDestacado(int atalhoAcionado, bool habilitado)
{
    struct Par {
        int pendente;
        int destaque;
    };
    // A step found in this table ignores habilitado. F8, F12 and Enter are left out on purpose of
    // the lookup, so they reach the return below, where the button's state or a pending F12
    // decides.
    static constexpr Par tabela[] = {
        {atNenhum, atF3}, {atConfirmado, atF2}, {atF1, atF1},   {atF2, atF2},   {atF3, atF3},   {atF4, atF4},
        {atF5, atF5},     {atF6, atF6},         {atF7, atF7},   {atF9, atF9},   {atF10, atF10}, {atF11, atF11},
    };
    for (const Par &p : tabela)
        if (p.pendente == atalhoAcionado) return p.destaque;
    return atalhoAcionado == atF12 || habilitado ? int(atF12) : 0;
}

const QList<int> &atalhosProntos()
{
    static const QList<int> prontos{atF12, atF5, atF6, atF7, atF9, atF1, atF11};
    return prontos;
}

bool loteEncerrado(const TRegistroAbate &reg)
{
    // Compared as TVariante, so two unset counts are equal and a record with no lot loaded counts
    // as closed. With 12 heads in the lot, 11 recorded leaves it open and 12 closes it.
    return reg.quantidadeCbAbatidaLote >= reg.quantidadeCbLote;
}

bool confirmaHabilitado(const TOperacao &op, const TRegistroAbate &reg, const TParametros &par)
{
    if (op.erroLeituraRFID || !op.selecionouLoteAbate || !op.leuBrinco || loteEncerrado(reg)) return false;
    // The badge is asked for only when both parameters hold; registroPronto asks for it on the
    // reading point alone, so an animal can be confirmable without being highlighted as ready.
    if (par.pontoLeituraCracha == 1 && par.metodoIdentificaAnimalAbate == "C") return op.leuCracha;
    return true;
}

bool registroPronto(const TOperacao &op, const TRegistroAbate &reg, const TParametros &par, qint32 ativaLeitor2)
{
    if (!op.selecionouLoteAbate || !op.leuBrinco || loteEncerrado(reg)) return false;
    if (par.pontoLeituraCracha == 1 && !op.leuCracha) return false;
    if (ativaLeitor2 == 1 && op.erroLeituraRFID) return false;
    return true;
}

int atalhoAposBrinco(int atalhoAcionado, bool leuBrinco, bool leuCracha, const TParametros &par)
{
    // Meant to run after leuBrinco and leuCracha are up to date: with the badge method, a badge
    // already read skips F4 and goes straight to F5.
    if (!leuBrinco || par.pontoLeituraCracha != 1) return atalhoAcionado;
    return par.metodoIdentificaAnimalAbate == "C" && !leuCracha ? int(atF4) : int(atF5);
}

// ------------------------------------------------------------ read codes

TCodigoLido interpretaCodigo(const QString &codigo)
{
    TCodigoLido r;
    r.codigo = codigo.trimmed();
    const QString &c = r.codigo;
    // Whole words are tested before the letter commands. The two-character test further down
    // covers F1 to F9 only, so F11 needs its own test, F12 is reached through "900000", and "F10"
    // or "F12" as text ends as Outro.
    if (c == QLatin1String("900000")) {
        r.comando = TComando::Atalho;
        r.atalho = atF12;
        return r;
    }
    if (c == QLatin1String("F11")) {
        r.comando = TComando::Atalho;
        r.atalho = atF11;
        return r;
    }
    if (c.size() == 2 && c.at(0) == QLatin1Char('F') && c.at(1) >= QLatin1Char('1') && c.at(1) <= QLatin1Char('9')) {
        r.comando = TComando::Atalho;
        // "F3" gives 112 + ('3' - '1') = 114, which is atF3.
        r.atalho = atF1 + (c.at(1).unicode() - '1');
        return r;
    }
    struct Letra {
        char letra;
        TComando comando;
        int atalho;
    };
    // Letters match in upper case only: "s1" is no sex command and ends as Outro.
    static constexpr Letra letras[] = {
        {'S', TComando::Sexo, atF5},        {'I', TComando::Idade, atF6},     {'R', TComando::Raca, atF7},
        {'T', TComando::Tipificacao, atF1}, {'Q', TComando::Qualidade, atF11}, {'G', TComando::Genero, atF9},
    };
    // Fills the result for a one-letter command. "I 24" gives resto "24" and numero 24; a resto
    // that does not read as a number still keeps the command and its step, with numero left unset,
    // so callers must test numero before using it.
    const auto comNumero = [&r](TComando comando, int atalho, int tamanhoPrefixo) {
        r.comando = comando;
        r.atalho = atalho;
        r.resto = r.codigo.mid(tamanhoPrefixo).trimmed();
        bool ok = false;
        // QLocale() is the process's default locale, so the decimal and group signs follow it,
        // unlike numeroDoTexto, which takes a point or a comma anywhere.
        const double v = QLocale().toDouble(r.resto, &ok);
        if (ok) r.numero = v;
        return r;
    };
    if (!c.isEmpty()) {
        for (const Letra &l : letras) {
            if (c.at(0) != QLatin1Char(l.letra)) continue;
            // Leaves the loop without a command, so an ear tag such as "SB 123" comes back as
            // Outro with its full code, ready for normalizaBrinco.
            if (l.comando == TComando::Sexo && c.size() > 1 && c.at(1) == QLatin1Char('B')) break;
            return comNumero(l.comando, l.atalho, 1);
        }
    }
    if (c.startsWith(QLatin1String("DM"))) {
        r.comando = TComando::Motivo;
        r.atalho = atF8;
        r.resto = c.mid(2).trimmed();
        return r;
    }
    if (c.startsWith(QLatin1String("BC"))) {
        r.comando = TComando::BrincoCartao;
        r.atalho = atF2;
        r.resto = c.mid(2);
        return r;
    }
    return r;
}

// ------------------------------------------------------------ ear tags

bool ehIdentificacaoEspecial(const TVariante &brinco, const TSiglaRastreabilidade &siglas)
{
    // Each text is wrapped as a set value, so an unset ear tag matches none of them, even when a
    // text is empty.
    return brinco == TVariante(siglas.SB) || brinco == TVariante(siglas.NR) || brinco == TVariante(siglas.SB_EX);
}

QString completaDezesseisDigitos(const QString &numeroDia)
{
    return numeroDia.size() == 15 ? QLatin1Char('0') + numeroDia : numeroDia;
}

TBrincoNormalizado normalizaBrinco(const QString &codigo, int atalhoAcionado, const TSiglaRastreabilidade &siglas)
{
    const QString c = codigo.trimmed();
    if (atalhoAcionado != atF2) return {c, false};
    // The code is already trimmed, so "SB " matches only when something follows the blank; a bare
    // "SB" goes on to the tests below.
    if (c.startsWith(QLatin1String("SB "))) return {siglas.SB, false};
    if (c.left(5) == siglas.SB_EX) return {siglas.SB_EX, false};
    if (c.left(2) == siglas.NR) return {siglas.NR, false};
    if (c.size() == 6) return {c, true};
    return {completaDezesseisDigitos(c), false};
}

bool brincoDigitadoValido(const QString &texto, const TSiglaRastreabilidade &siglas)
{
    const QString t = texto.trimmed();
    // Emptiness is refused first because all_of is true for an empty range and would pass a blank
    // field as digits only.
    if (t.isEmpty() || t == QLatin1String("?") || t.size() > kTamanhoMaximoBrinco) return false;
    // Compares with '0' to '9' instead of using QChar::isDigit, which also accepts digits of other
    // scripts.
    const bool soDigitos = std::all_of(t.begin(), t.end(), [](QChar ch) { return ch >= '0' && ch <= '9'; });
    return soDigitos || t == siglas.SB_EX || t == siglas.SB || t == siglas.NR;
}

QString normalizaTagRFID(const QString &leitura)
{
    const QString t = leitura.trimmed();
    // The longer form is tested first, since a reading of 34 characters also meets the second
    // test. Here characters 8 to 22 are kept; the seven before them and whatever follows are
    // dropped.
    if (t.size() >= 34) return t.mid(7, 15);
    if (t.size() >= 16) return t.left(15);
    return t;
}

// ------------------------------------------------------------ attributes

QChar teclaSexo(QChar tecla)
{
    const QChar t = tecla.toUpper();
    if (t == QLatin1Char('M') || t == QLatin1Char('F') || t == QChar(8)) return t;
    return {};
}

bool teclaIdadeAceita(QChar tecla)
{
    // Only the unaccented letters are refused: digits, signs and control keys such as Backspace
    // pass.
    const char16_t c = tecla.unicode();
    return !((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'));
}

bool idadeDesclassificadaComTolerancia(const TIdade &idade, const TVariante &tolerancia, const TVariante &faixaDia)
{
    const double t = tolerancia.numero();
    // An unset limit stays unset instead of turning into 0 minus the tolerance. A band of 24 to 36
    // with a tolerance of 2 accepts 22 to 38, both ends included; an unset tolerance reads as 0.
    const TVariante minimo = idade.faixaInicial.vazio() ? TVariante() : TVariante(idade.faixaInicial.numero() - t);
    const TVariante maximo = idade.faixaFinal.vazio() ? TVariante() : TVariante(idade.faixaFinal.numero() + t);
    if (idade.meses >= minimo && idade.meses <= maximo) return false;
    return faixaDia.definido();
}

bool idadeDesclassificadaSemTolerancia(const TIdade &idade, const TVariante &faixaDia)
{
    return idade.idFaixa != faixaDia && faixaDia.definido();
}

TAnomaliaItem avaliaCronologia(TAnomaliaItem atual, const TIdade &idade, const TDestino &destino,
                               const TVariante &pontoDesclassCronologia)
{
    if (pontoDesclassCronologia != "CAL" || destino.exigenciaCronologia != 1 || destino.motivoDesclassCronologia.vazio())
        return atual;
    if (idade.faixaInicial >= destino.mesMaximoCronologia) {
        atual.siglaMotivo = destino.motivoDesclassCronologia.texto();
        atual.desclassificado = true;
    } else {
        // Clears the verdict and its motive together, so that an animal whose age was corrected
        // does not keep the earlier disqualification. validar and resultadoClassificacao stay as
        // they came in.
        atual.desclassificado = false;
        atual.siglaMotivo.clear();
    }
    return atual;
}

bool excedeQuantidade(const TVariante &sexo, const TVariante &qtdMacho, const TVariante &qtdFemea,
                      qint64 abatidosMacho, qint64 abatidosFemea)
{
    // With 10 males declared and 9 recorded, 10 < 10 is false and the animal fits; with 10
    // recorded, 10 < 11 is true. An unset count orders below every number, so the first animal
    // already exceeds it.
    if (sexo == "M") return qtdMacho < TVariante(abatidosMacho + 1);
    if (sexo == "F") return qtdFemea < TVariante(abatidosFemea + 1);
    return false;
}

QString classificaRegistro(const TRegistroAbate &reg, const TSiglaRastreabilidade &siglas)
{
    const TVariante &brinco = reg.numeroBrinco;
    // A special identification settles the result before any anomaly is looked at: an animal
    // tagged SB is "NR" even with disqualified items.
    if (brinco == TVariante(siglas.SB) || brinco == TVariante(siglas.NR)) return QStringLiteral("NR");
    if (brinco == TVariante(siglas.SB_EX)) return QStringLiteral("EX");
    const TAnomalia &a = reg.anomalias;
    // Both flags are needed: an item found disqualified but not validated for the lot's
    // destination leaves the result at "EX".
    const auto conta = [](const TAnomaliaItem &i) { return i.validar && i.desclassificado; };
    const bool ne = (a.validarPreAbate && a.desclassificadoPreAbate) || conta(a.DIA) || conta(a.sexo) ||
                    conta(a.idade) || conta(a.raca) || conta(a.cronologia);
    return ne ? QStringLiteral("NE") : QStringLiteral("EX");
}

// ------------------------------------------------------------ record reset

bool ultimoFoiEspecial(const QString &vDIAOld, const TSiglaRastreabilidade &siglas)
{
    return vDIAOld == siglas.SB || vDIAOld == siglas.NR || vDIAOld == siglas.SB_EX;
}

bool limpaRegistro(TRegistroAbate &reg, TOperacao &op, const QString &vDIAOld, const TSiglaRastreabilidade &siglas,
                   const TVariante &limpaBrincoPrimeiroPonto)
{
    reg.idRegistroAbate = {};
    reg.resultadoClassificacao = {};
    reg.idLinhaAbate = {};
    const bool vao = !ultimoFoiEspecial(vDIAOld, siglas) || limpaBrincoPrimeiroPonto == 1;
    if (vao) {
        reg.numeroBrinco = {};
        reg.sexo = {};
        reg.idade = {};
        reg.raca = {};
        reg.DIA.idade.idFaixa = {};
        reg.DIA.idade.codigoFaixa = {};
        reg.DIA.idade.meses = {};
        reg.DIA.Raca = {};
        reg.DIA.sexo = {};
        // The genus is given per animal (its card): kept, it would let the
        // next animal through without one.
        reg.especie = {};
    }
    // Cleared for every animal, also when the ear tag and attributes are carried over.
    reg.DIA.idDIA = {};
    TAnomalia &a = reg.anomalias;
    a.desclassificadoPreAbate = false;
    a.desclassificadoCanaleta = false;
    // Only the verdicts go; each item's validar and siglaMotivo stay, and so does the preAbate
    // list, whose rows are held back by the flag cleared above.
    for (TAnomaliaItem *i : {&a.DIA, &a.sexo, &a.idade, &a.raca, &a.cronologia, &a.sexoRecebimento})
        i->desclassificado = false;
    // Reset even when the ear tag text is kept, so confirmaHabilitado stays false until a tag is
    // read or accepted again. The badge and RFID flags are not touched here.
    op.leuBrinco = false;
    return vao;
}

// ------------------------------------------------------------ confirmation

QString crachaDaSequencia(const TVariante &sequenciaAbate)
{
    // Padding is done on the absolute value and the sign added afterwards: 42 gives "0042", -7
    // gives "-0007", and 12345 keeps its five digits. An unset sequence gives "0000".
    const qint64 n = qint64(std::llround(sequenciaAbate.numero()));
    const QString digitos = QString::number(n < 0 ? -n : n).rightJustified(4, QLatin1Char('0'));
    return n < 0 ? QLatin1Char('-') + digitos : digitos;
}

// Builds the rows in the order of the appends below, so moving a block changes the order of the
// history. Most checks need the item both disqualified and validated, and comum keeps them off
// animals with a special identification.
QList<TLinhaHistorico> linhasHistorico(const TRegistroAbate &reg, const TSiglaRastreabilidade &siglas,
                                       const QStringList &motivosMarcados, const TConsultaMotivo &desclassifica)
{
    static const QString cal = QStringLiteral("CAL");
    const TAnomalia &a = reg.anomalias;
    const QString resultado = reg.resultadoClassificacao.texto();
    const bool comum = !ehIdentificacaoEspecial(reg.numeroBrinco, siglas);
    const auto conta = [](const TAnomaliaItem &i) { return i.desclassificado && i.validar; };
    QList<TLinhaHistorico> linhas;

    if (conta(a.DIA) && comum) linhas.append({resultado, a.DIA.siglaMotivo, cal});
    const bool semBrinco = reg.numeroBrinco == TVariante(siglas.SB) || reg.numeroBrinco == TVariante(siglas.SB_EX);
    // Covers animals without an ear tag in a lot whose GTA has DIAs. The SB text itself serves as
    // the motive, the result is fixed as "NE" whatever the record holds, and the motive is looked
    // up only once the other conditions are met.
    if (a.DIA.desclassificado && semBrinco && reg.Gta.qtdDIAGTA > 0 && desclassifica(siglas.SB) == 1)
        linhas.append({QStringLiteral("NE"), siglas.SB, cal});
    if (conta(a.sexo) && comum) linhas.append({resultado, a.sexo.siglaMotivo, cal});
    // Not limited by comum, so special identifications get this row too. classificaRegistro
    // ignores this item, so the row can carry "EX".
    if (conta(a.sexoRecebimento)) linhas.append({resultado, a.sexoRecebimento.siglaMotivo, cal});
    if (conta(a.idade) && comum) linhas.append({resultado, a.idade.siglaMotivo, cal});
    // The chronology item carries no result of its own: the record's tells
    // whoever reads the history what the animal became.
    if (conta(a.cronologia)) linhas.append({resultado, a.cronologia.siglaMotivo, cal});
    if (conta(a.raca) && comum) linhas.append({resultado, a.raca.siglaMotivo, cal});
    if (a.desclassificadoCanaleta) {
        for (const QString &motivo : motivosMarcados) {
            // A motive with no row for the destination is skipped; a value of 1 writes "NE" and
            // any other value "EX", so each ticked motive gets its own result instead of the
            // record's.
            const std::optional<int> d = desclassifica(motivo);
            if (d) linhas.append({*d == 1 ? QStringLiteral("NE") : QStringLiteral("EX"), motivo, cal});
        }
    }
    if (a.desclassificadoPreAbate && a.validarPreAbate && comum) {
        for (const TAnomaliaItem &item : a.preAbate)
            if (desclassifica(item.siglaMotivo) == 1)
                linhas.append({item.resultadoClassificacao, item.siglaMotivo, QStringLiteral("CUR")});
    }
    return linhas;
}

// ------------------------------------------------------------ EcoTrace

QString identificadorCorrelacionamento(const QString &nrLoteAbate, qint64 nrSequencial)
{
    return QStringLiteral("Lote %1 - Sequêncial %2").arg(nrLoteAbate).arg(nrSequencial);
}

int portaEcoTrace(const QString &texto)
{
    bool ok = false;
    const int porta = texto.trimmed().toInt(&ok);
    return ok ? porta : 0;
}

// ------------------------------------------------------------ old-style labels

namespace {
QString literal(QString texto)
{
    return QLatin1Char('\'') + texto.replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\'');
}

QString identificador(QString nome)
{
    return QLatin1Char('"') + nome.replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

QString largura(const TVariante &tamanho)
{
    std::optional<double> w;
    if (tamanho.tipo() == TVariante::Tipo::Numero) w = tamanho.numero();
    if (tamanho.tipo() == TVariante::Tipo::Texto) w = numeroDoTexto(tamanho.texto());
    if (!w || *w < 0 || *w != std::trunc(*w) || *w > 32767) throw std::invalid_argument("TAMANHO is not a whole number");
    return QString::number(qint64(*w));
}
} // namespace

QString montaColunaLayout(const TCampoLayout &campo, TTipoColuna tipo)
{
    const QString nome = QStringLiteral(" AS X%1").arg(campo.ordemRegistro);
    if (campo.tipo != QLatin1String("V"))
        return QStringLiteral("RPAD(%1, %2)").arg(literal(campo.conteudo), largura(campo.tamanho)) + nome;
    switch (tipo) {
    case TTipoColuna::Inteiro32:
    case TTipoColuna::Real:
        return QStringLiteral("RPAD(TRIM(TO_CHAR(%1, %2, 'NLS_NUMERIC_CHARACTERS='',.''')), %3)")
                   .arg(identificador(campo.conteudo), literal(campo.formato), largura(campo.tamanho)) +
               nome;
    case TTipoColuna::DataHora:
        return QStringLiteral("RPAD(TO_CHAR(%1 , %2), %3)")
                   .arg(identificador(campo.conteudo), literal(campo.formato), largura(campo.tamanho)) +
               nome;
    case TTipoColuna::Texto:
        return QStringLiteral("RPAD(%1, %2)").arg(identificador(campo.conteudo), largura(campo.tamanho)) + nome;
    case TTipoColuna::Outro: break;
    }
    return {};
}

QString montaSelectLayout(const QStringList &colunas, const QString &sqlLayout)
{
    if (colunas.isEmpty()) return QStringLiteral("SELECT NULL LINHA FROM (") + sqlLayout + QLatin1Char(')');
    return QStringLiteral("SELECT ") + colunas.join(QStringLiteral(", ")) + QStringLiteral("   FROM (") + sqlLayout +
           QLatin1Char(')');
}

QStringList linhasDaEtiqueta(const QStringList &nomesColunas, const QStringList &valores)
{
    QStringList linhas;
    if (nomesColunas.isEmpty()) return linhas;
    const auto registro = [](const QString &nome) { return nome.section(QLatin1Char('_'), 0, 0); };
    QString linha;
    QString atual = registro(nomesColunas.first());
    for (int i = 0; i < nomesColunas.size(); ++i) {
        const QString r = registro(nomesColunas.at(i));
        const QString valor = valores.value(i);
        if (r != atual) {
            linhas << linha.trimmed();
            linha = valor;
        } else {
            linha += valor;
        }
        atual = r;
    }
    linhas << linha.trimmed();
    return linhas;
}

} // namespace rastro::station
