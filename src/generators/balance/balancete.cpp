// IDE, BALANCETE and CONSID: the month's balances of every analytic account
// of the court's chart and of its current-account breakdowns.
//
// BALANCETE first computes every line of the month into SICOM_MG_SALDOS and
// then writes the file from the stored lines. The account totals come from
// CONPLA_TCE_MES, the breakdowns from the journal CONDIA_TCE: one query per
// current-account type, its rows dispatched to the month's accounts by BALCO.

#include "generators/balance/balancete.h"

#include "engine/motor.h"
#include "format/helpers.h"
#include "generators/comum.h"
#include "generators/monthly/acomp_mens.h"
#include "pcasp/tpcasp.h"
#include "pcasp/tpcasp_data_kepl.h"

#include <QSet>

#include <algorithm>
#include <map>
#include <stdexcept>

namespace sicom {

namespace {

const LayoutRegistro kConta10{"10", {
    {"tipoRegistro", "TF", 2},
    {"contaContabil", "TF", 9},
    {"saldoInicial", "VL", 14},
    {"naturezaSaldoInicial", "TF", 1},
    {"totalDebitos", "VL", 14},
    {"totalCreditos", "VL", 14},
    {"saldoFinal", "VL", 14},
    {"naturezaSaldoFinal", "TF", 1},
}};

// A breakdown record is its type, the detail fields as stored (already
// separated by ";") and these amounts.
const LayoutRegistro kTipoDetalhe{"", {{"tipoRegistro", "TF", 2}}};
const LayoutRegistro kValoresDetalhe{"", {
    {"saldoInicial", "VL", 14},
    {"naturezaSaldoInicial", "TF", 1},
    {"totalDebitos", "VL", 14},
    {"totalCreditos", "VL", 14},
    {"saldoFinal", "VL", 14},
    {"naturezaSaldoFinal", "TF", 1},
}};

const QString kSemAbertura = QStringLiteral("00");

QString chaveLinha(const QString& tipo, const QString& conta, const QString& detalhe)
{
    return tipo + QChar(u'\x1f') + conta + QChar(u'\x1f') + detalhe;
}

QString chaveAnterior(const QString& tipo, const QString& detalhe)
{
    return tipo + QChar(u'\x1f') + detalhe;
}

db::Param comoParametro(const Decimal& v)
{
    return db::Scaled{v.units(), -v.scale()};
}

// The current-account type of an account: characters 2 and 3 of ESPECIFIC,
// "(14)" gives "14"; none gives "00".
QString tipoDaConta(const QString& especific)
{
    const QString t = especific.mid(1, 2).trimmed();
    return t.isEmpty() ? kSemAbertura : t;
}

bool tipoComDetalhe(const QString& tipo)
{
    bool ok = false;
    const int n = tipo.toInt(&ok);
    return ok && tipo.size() == 2 && n >= 11 && n <= 22;
}

// Movement columns, joins and group suffix of a type's journal query.
struct FormaTipo {
    const char* colunas;
    const char* juncoes;
    const char* sufixo;
};

const char* const kJuncaoConpla = "LEFT JOIN CONPLA_TCE ON CONPLA_TCE.BALCO = CONDIA_TCE.BALCO ";

FormaTipo formaDoTipo(int tipo)
{
    static const char* const unidade = "left join tabunidade on tabunidade.codlo = condia_tce.codlo "
                                       "LEFT JOIN CONPLA_TCE ON CONPLA_TCE.BALCO = CONDIA_TCE.BALCO ";
    static const char* const conta = "LEFT JOIN CONPLA_TCE ON CONPLA_TCE.BALCO = CONDIA_TCE.BALCO "
                                     "LEFT JOIN DESCON ON DESCON.CONTA = CONDIA_TCE.CONTA ";
    switch (tipo) {
    case 11: case 12: case 13:
        return {",TabUnidade.CodLo, 'ATU' as TipoLcto, ", unidade, ",TabUnidade.CodLo"};
    case 14:
        return {",TabUnidade.CodLo, 'ATU' as TipoLcto, CONDIA_TCE.ie, ", unidade, ",TabUnidade.CodLo,CONDIA_TCE.ie "};
    case 15: case 16:
        return {", 'ATU' as TipoLcto, ", kJuncaoConpla, ""};
    case 17: case 22:
        return {", DESCON.CODIGO_TCE, CONDIA_TCE.ie, 'ATU' as TipoLcto, ", conta, ", DESCON.CODIGO_TCE, CONDIA_TCE.ie "};
    default:   // 18 to 21
        return {", CONDIA_TCE.ie, 'ATU' as TipoLcto, ", kJuncaoConpla, ", CONDIA_TCE.ie "};
    }
}

// The journal query of one type for every account of the entity: the
// month's movement and, outside January and the closing month, the
// breakdowns that moved earlier in the year (with no movement of their own,
// so that a balance without movement this month is still carried).
QString consultaDoTipo(int tipo, const QString& select, const QString& grupo, bool comAnteriores, bool encerramento)
{
    const FormaTipo f = formaDoTipo(tipo);
    const QString filtroIe = encerramento ? QStringLiteral("AND CONDIA_TCE.IE >= 30 ")
                                          : QStringLiteral("AND CONDIA_TCE.IE >= 2 AND CONDIA_TCE.IE < 30 ");
    auto parte = [&](bool anterior) {
        QString colunas = QString::fromLatin1(f.colunas);
        if (anterior)
            colunas.replace(QStringLiteral("'ATU' as TipoLcto"), QStringLiteral("'ANT' as TipoLcto"));
        return QStringLiteral("SELECT ") + select + colunas +
               (anterior ? QStringLiteral("0 as debit, 0 as credi ") : QStringLiteral("sum(condia_tce.debit) as debit, sum(condia_tce.credi) as credi ")) +
               QStringLiteral("FROM CONDIA_TCE ") + QString::fromLatin1(f.juncoes) +
               QStringLiteral("where CONDIA_TCE.DATAE >= ? AND CONDIA_TCE.DATAE < ? "
                              "AND CONDIA_TCE.UG = ? AND CONPLA_TCE.ESPECIFIC LIKE ? ") +
               filtroIe + QStringLiteral("group by ") + grupo + QString::fromLatin1(f.sufixo);
    };
    return comAnteriores ? parte(false) + QStringLiteral(" UNION ") + parte(true) : parte(false);
}

// The database refuses to group by an expression that holds a sub-query
// (the year of origin of type 20 compares ANO_RESTO with the fiscal year of
// CADCLI): the group list names ANO_RESTO itself, which the expression
// depends on alone, and the rows of one year of origin still add up in one
// snapshot line.
QString semSubconsulta(QString grupo)
{
    const qsizetype inicio = grupo.indexOf(QStringLiteral("CASE WHEN CONDIA_TCE.ANO_RESTO"));
    if (inicio < 0)
        return grupo;
    const qsizetype fim = grupo.indexOf(QStringLiteral(" END"), inicio);
    if (fim < 0)
        return grupo;
    return grupo.replace(inicio, fim + 4 - inicio, QStringLiteral("CONDIA_TCE.ANO_RESTO"));
}

// A detail field as it enters DETALHE: ";" would open a field and a line
// break end the line.
QString campoDetalhe(const QString& texto)
{
    return textoLivre(texto, int(texto.size()));
}

// The journal row's fields by name; an absent column reads empty.
class LinhaDiario {
public:
    explicit LinhaDiario(const db::ResultSet& rs) : rs_(rs)
    {
        for (int i = 0; i < rs.columnCount(); ++i) {
            const QString nome = rs.columnName(i).toUpper();
            if (!colunas_.contains(nome))
                colunas_.insert(nome, i);   // the first of two CODLO columns
        }
    }
    QString operator()(const char* nome) const
    {
        const auto it = colunas_.constFind(QLatin1String(nome));
        return it == colunas_.constEnd() ? QString() : chave(rs_[*it]);
    }
    Decimal valor(const char* nome) const
    {
        const auto it = colunas_.constFind(QLatin1String(nome));
        return it == colunas_.constEnd() ? Decimal() : valorDe(rs_[*it]);
    }
private:
    const db::ResultSet& rs_;
    QHash<QString, int> colunas_;
};

// The detail key of a journal row of type `tipo` and the indicator it passes.
std::pair<QString, QString> detalheDaLinha(int tipo, const LinhaDiario& l, const QString& codOrgao)
{
    const QString catec = l("CDCATEC");
    const QString natureza = catec.mid(0, 1) + catec.mid(2, 1) + catec.mid(4, 2) + catec.mid(7, 2);
    const QString subelemento = catec.mid(10, 2);
    const QString fonte = l("FONGRUPO") + l("FONCODIGO");
    const QString codlo = l("CODLO");
    const QString fornecedor = ApenasDigitos(l("FORN_IDENT"));
    QStringList campos = {l("BALCO")};
    QString indicador = l("IE");
    switch (tipo) {
    case 11:
        campos << codOrgao << codlo.mid(0, 2) + QLatin1Char('0') + codlo.mid(4, 2) << l("CDFUNCAO") << l("CDSUBFUNCAO")
               << l("CDPROGRAMA") << l("CDPROJATIV") << QStringLiteral(" ") << natureza << subelemento << fonte;
        indicador = QStringLiteral("4");
        break;
    case 12:
        // Revenues are grouped by code, but the revenue field stays empty:
        // every revenue of a source shares the line.
        campos << QString() << fonte;
        indicador = QStringLiteral("4");
        break;
    case 13:
        campos << l("CDPROGRAMA") << l("CDPROJATIV") << QStringLiteral(" ");
        indicador = QStringLiteral("4");
        break;
    case 14: {
        const QString projativ = l("CDPROJATIV");
        campos << codOrgao << codlo.mid(0, 2) + QLatin1Char('0') + codlo.mid(2, 2) << codlo.mid(0, 2) + QLatin1Char('0') + codlo.mid(4, 2)
               << l("CDFUNCAO") << l("CDSUBFUNCAO") << l("CDPROGRAMA") << (projativ.isEmpty() ? QStringLiteral("0000") : projativ)
               << QStringLiteral(" ") << natureza << subelemento << fonte << l("NDOC") << l("ANO_DOC");
        break;
    }
    case 15: campos << l("ISF"); break;
    case 16: campos << l("ISF") << fonte; indicador = QStringLiteral("4"); break;
    case 17: campos << l("ISF") << l("CODIGO_TCE") << fonte; break;
    case 18: campos << fonte; break;
    case 19: campos << fornecedor; break;
    case 20:
        campos << fornecedor << l("TIPORECURSO") << l("CDFUNCAO") << l("CDSUBFUNCAO") << natureza << subelemento << fonte;
        break;
    case 21: campos << fornecedor << fonte; break;
    case 22: campos << l("ISF") << l("CODIGO_TCE"); break;
    }
    QString detalhe;
    for (const QString& c : campos)
        detalhe += campoDetalhe(c) + QLatin1Char(';');
    return {detalhe, indicador};
}

// An account of the month's rows, by the order of the account query.
struct ContaMes {
    QString conta;
    QString tipo;
};

} // namespace

// ---------------------------------------------------------------- snapshot

SaldosMes::SaldosMes(db::Connection& leitura, int empresa, int exercicio, int mes)
    : empresa_(empresa), exercicio_(exercicio), mes_(mes)
{
    if (mes <= 1)
        return;
    db::ResultSet rs = leitura.query(QStringLiteral("SELECT CONTACORRENTE, DETALHE, SALDOFINAL FROM SICOM_MG_SALDOS "
                                                    " WHERE EXERCICIO = ? AND MES = ? AND EMPRESA = ?"),
                                     {exercicio, mes - 1, empresa});
    const auto [tipo, detalhe, saldo] = rs.columnIndexes("CONTACORRENTE", "DETALHE", "SALDOFINAL");
    while (rs.next())
        anteriores_.insert(chaveAnterior(chave(rs[tipo]), chave(rs[detalhe])), valorDe(rs[saldo]));
}

Decimal SaldosMes::SALDO_ANTERIOR_SICOM_MG_SALDOS(const QString& tipo, const QString& detalhe, const Decimal& saldoInicial) const
{
    const auto it = anteriores_.constFind(chaveAnterior(tipo, detalhe));
    return it == anteriores_.constEnd() ? saldoInicial : *it;
}

void SaldosMes::Gravar_SICOM_MG_SALDOS(const QString& tipo, const QString& detalhe, const QString& conta,
                                       const std::optional<Decimal>& saldoInicial, const Decimal& debito, const Decimal& credito)
{
    const QString k = chaveLinha(tipo, conta, detalhe);
    const auto it = indice_.constFind(k);
    if (it == indice_.constEnd()) {
        indice_.insert(k, qsizetype(linhas_.size()));
        linhas_.push_back({tipo, conta, detalhe, saldoInicial, debito, credito});
        return;
    }
    Linha& l = linhas_[std::size_t(*it)];
    if (saldoInicial)
        l.saldoInicial = saldoInicial;
    l.debito += debito;
    l.credito += credito;
}

void SaldosMes::GERAR_SICOM_MG_SALDOS(const QString& tipo, const QString& conta, const QString& detalhe, const QString& ie,
                                      const QString& tipoLcto, const Decimal& saldoInicial, const Decimal& debito,
                                      const Decimal& credito)
{
    if ((ie == QLatin1String("0") || ie == QLatin1String("1")) && tipoLcto == QLatin1String("ATU")) {
        const Decimal abertura = debito - credito;
        Gravar_SICOM_MG_SALDOS(tipo, detalhe, conta, abertura, Decimal(), Decimal());
        return;
    }
    const std::optional<Decimal> abertura =
        mes_ == 1 ? std::nullopt : std::optional<Decimal>(SALDO_ANTERIOR_SICOM_MG_SALDOS(tipo, detalhe, saldoInicial));
    Gravar_SICOM_MG_SALDOS(tipo, detalhe, conta, abertura, debito, credito);
}

void SaldosMes::grava(db::Connection& conexao) const
{
    db::Transaction tx = conexao.begin();
    tx.execute(QStringLiteral("DELETE FROM SICOM_MG_SALDOS WHERE EMPRESA = ? AND EXERCICIO = ? AND MES = ?"),
               {empresa_, exercicio_, mes_});
    db::Statement insere = tx.prepare(QStringLiteral(
        "INSERT INTO SICOM_MG_SALDOS (CODIGO, EMPRESA, MES, EXERCICIO, CONTACONTABIL, CONTACORRENTE, DETALHE, "
        "SALDOINICIAL, DEBIT, CREDIT, SALDOFINAL) VALUES (0, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    for (const Linha& l : linhas_)
        insere.execute({empresa_, mes_, exercicio_, l.conta, l.tipo, l.detalhe,
                        l.saldoInicial ? comoParametro(*l.saldoInicial) : db::Param(), comoParametro(l.debito),
                        comoParametro(l.credito), comoParametro(l.saldoFinal())});
    tx.commit();
}

// ---------------------------------------------------------------- files

void Balancete_IDE(MotorGeracao& e)
{
    // The same identification as the monthly remittance's, under the same
    // checklist text.
    AcompMens_IDE(e);
}

void Balancete_CONSID(MotorGeracao& e)
{
    gravaArquivoSo99(e, QStringLiteral("4.03 CONSID – Considerações"), QStringLiteral("select * from TabEmpresa Where Empresa = ?"), {0});
}

void Balancete_CONTABIL(MotorGeracao& e)
{
    if (!e.IniciaArquivo(QStringLiteral("4.02 BALANCETE – Balancete Contábil")))
        return;
    const RemittanceSession& s = e.sessao();
    const int empresa = s.CodEntidade;
    const int ano = s.AnoExercicio.toInt();
    const int mes = s.MesReferencia.toInt();
    const bool encerramento = mes > 12;
    const int mesDiario = encerramento ? 12 : mes;

    const pcasp::IPCASPPtr classificador =
        pcasp::TPCASP::Create(QStringLiteral("MG"), s.AnoExercicio, std::make_shared<pcasp::TPCASPDataKEPL>(e.dm()));
    SaldosMes saldos(e.conexao(), empresa, ano, mes);

    // The month's totals per account. January adds the year's opening
    // (MES '00') only to its closing, which is recomputed here; the closing
    // month opens with December's closing and moves by the periods 13 and 14.
    const QString mm = s.MesReferencia;
    const QString abertura = encerramento ? QStringLiteral("12") : mm;
    const QString mov1 = encerramento ? QStringLiteral("13") : mm, mov2 = encerramento ? QStringLiteral("14") : mm;
    const QString lido = mes == 1 ? QStringLiteral("00") : encerramento ? QStringLiteral("12") : mm;
    db::ResultSet contas = e.AbreConsultaAux(
        QStringLiteral("SELECT m.BALCO AS CONTACONTABIL, t.ESPECIFIC, "
                       "       SUM(CASE WHEN m.MES = ? THEN m.%1 ELSE 0 END) AS SALDOINICIAL, "
                       "       SUM(CASE WHEN m.MES IN (?, ?) THEN m.DEBIT ELSE 0 END) AS TOTALDEBITOS, "
                       "       SUM(CASE WHEN m.MES IN (?, ?) THEN m.CREDI ELSE 0 END) AS TOTALCREDITOS "
                       "  FROM CONPLA_TCE_MES m JOIN CONPLA_TCE t ON t.BALCO = m.BALCO "
                       " WHERE m.UG = ? AND t.TIPO = 'A' AND m.MES IN (?, ?, ?, ?) "
                       " GROUP BY 1, 2 ORDER BY 1, 2")
            .arg(encerramento ? QStringLiteral("SALDO_FINAL") : QStringLiteral("SALDO_INICIAL")),
        {abertura, mov1, mov2, mov1, mov2, empresa, lido, abertura, mov1, mov2});

    // Accounts of each breakdown type, and the accounts of the month.
    std::map<int, QSet<QString>> contasPorTipo;
    std::vector<ContaMes> contasMes;
    {
        const auto [cConta, cEspecific, cInicial, cDebito, cCredito] =
            contas.columnIndexes("CONTACONTABIL", "ESPECIFIC", "SALDOINICIAL", "TOTALDEBITOS", "TOTALCREDITOS");
        while (contas.next()) {
            const QString conta = chave(contas[cConta]);
            const QString tipo = tipoDaConta(contas[cEspecific].toText());
            const QString detalhe = conta + QLatin1Char(';');
            const Decimal inicial = saldos.SALDO_ANTERIOR_SICOM_MG_SALDOS(kSemAbertura, detalhe, valorDe(contas[cInicial]));
            saldos.Gravar_SICOM_MG_SALDOS(kSemAbertura, detalhe, conta, inicial, valorDe(contas[cDebito]), valorDe(contas[cCredito]));
            if (tipoComDetalhe(tipo)) {
                contasPorTipo[tipo.toInt()].insert(conta);
                contasMes.push_back({conta, tipo});
            }
        }
    }

    // The breakdowns: one journal query per type, of the chosen entity only.
    const QDate inicioDiario(ano, mesDiario, 1);
    const QDate inicioAno(ano, 1, 1);
    const bool comAnteriores = mes != 1 && !encerramento;
    for (const auto& [tipo, contasDoTipo] : contasPorTipo) {
        QString select, grupo;
        if (tipo == 22) {
            // The chart has no lists of its own for this type: the indicator
            // list of type 0, grouped without its alias.
            select = classificador->CamposContaCorrente(0, QStringLiteral("S")).toString();
            grupo = QString(select).replace(QStringLiteral(" AS ISF"), QString());
        } else {
            select = classificador->CamposContaCorrente(tipo, QStringLiteral("TCES")).toString();
            grupo = classificador->CamposContaCorrente(tipo, QStringLiteral("TCEG")).toString();
            grupo = semSubconsulta(grupo);
        }
        if (select.isEmpty() || grupo.isEmpty()) {
            QStringList nomes(contasDoTipo.cbegin(), contasDoTipo.cend());
            std::sort(nomes.begin(), nomes.end());
            throw std::runtime_error(QStringLiteral("O plano de contas do estado %1 não define as colunas da conta corrente %2 "
                                                    "(conta contábil %3). O BALANCETE não foi gerado.")
                                         .arg(classificador->UFPlano())
                                         .arg(tipo)
                                         .arg(nomes.first())
                                         .toStdString());
        }
        const QString especific = QStringLiteral("%(") + QString::number(tipo) + QStringLiteral(")%");
        db::Params params = {inicioDiario, inicioDiario.addMonths(1), empresa, especific};
        if (comAnteriores)
            params.insert(params.end(), {inicioAno, QDate(ano, mes, 1), empresa, especific});
        db::ResultSet rs = e.AbreConsultaAux(consultaDoTipo(tipo, select, grupo, comAnteriores, encerramento), params);
        const LinhaDiario l(rs);
        const QString tipoTexto = QString::number(tipo);
        while (rs.next()) {
            const QString conta = l("BALCO");
            if (!contasDoTipo.contains(conta))
                continue;   // an account without a row of the month
            const auto [detalhe, indicador] = detalheDaLinha(tipo, l, s.CodOrgao);
            saldos.GERAR_SICOM_MG_SALDOS(tipoTexto, conta, detalhe, indicador, l("TIPOLCTO"), Decimal(), l.valor("DEBIT"),
                                         l.valor("CREDI"));
        }
    }

    saldos.grava(e.conexao());

    // The file, from the stored lines.
    Consulta& q = e.AbreConsulta(
        QStringLiteral("SELECT CONTACONTABIL, CONTACORRENTE, DETALHE, SALDOINICIAL, DEBIT, CREDIT, SALDOFINAL "
                       "  FROM SICOM_MG_SALDOS WHERE EMPRESA = ? AND MES = ? AND EXERCICIO = ? "
                       " ORDER BY CONTACONTABIL, CONTACORRENTE, DETALHE"),
        {empresa, mes, ano});
    const auto [cConta, cTipo, cDetalhe, cInicial, cDebito, cCredito, cFinal] =
        q.indices("CONTACONTABIL", "CONTACORRENTE", "DETALHE", "SALDOINICIAL", "DEBIT", "CREDIT", "SALDOFINAL");
    const QString delimitador = e.dm().Delimitador;
    while (!q.Eof()) {
        const QString conta = chave(q[cConta]);
        const QString tipo = chave(q[cTipo]);
        const Decimal inicial = valorDe(q[cInicial]), debito = valorDe(q[cDebito]), credito = valorDe(q[cCredito]),
                      final = valorDe(q[cFinal]);
        const QString textoInicial = FormataNumero(2, MotorGeracao::ValorAbsoluto(inicial));
        const QString textoFinal = FormataNumero(2, MotorGeracao::ValorAbsoluto(final));
        const bool semNada = textoInicial == QLatin1String("0,00") && textoFinal == QLatin1String("0,00") && debito.isZero() &&
                             credito.isZero();
        if (!semNada) {
            const QString valores[] = {textoInicial, MotorGeracao::NaturezaSaldo(conta, inicial), FormataNumero(2, debito),
                                       FormataNumero(2, credito), textoFinal, MotorGeracao::NaturezaSaldo(conta, final)};
            if (tipo == kSemAbertura) {
                e.GravaRegistro(kConta10, {QStringLiteral("10"), conta, valores[0], valores[1], valores[2], valores[3], valores[4],
                                           valores[5]});
            } else {
                e.GravaLinha(montaLinha(kTipoDetalhe, {tipo}, delimitador) + chave(q[cDetalhe]) +
                             montaLinha(kValoresDetalhe, valores, delimitador));
            }
        }
        e.ProximoRegistro();
    }

    // The court refuses an account whose breakdowns do not add up to it; the
    // year's opening entries never enter the breakdowns, so say where.
    QHash<QString, Decimal> somaDetalhes;
    QHash<QString, Decimal> saldoConta;
    for (const SaldosMes::Linha& l : saldos.linhas()) {
        if (l.tipo == kSemAbertura)
            saldoConta.insert(l.conta, l.saldoFinal());
        else
            somaDetalhes[l.conta] += l.saldoFinal();
    }
    for (const ContaMes& c : contasMes) {
        const Decimal saldo = saldoConta.value(c.conta), detalhes = somaDetalhes.value(c.conta);
        if (saldo == detalhes)
            continue;
        e.RegistrarComoAdvertencia();
        e.RegistraErro(QStringLiteral("CONTA %1 CONTA CORRENTE %2").arg(c.conta, c.tipo),
                       QStringLiteral("SALDO DAS CONTAS CORRENTES DIFERE DO SALDO DA CONTA"),
                       QStringLiteral("SALDO FINAL DA CONTA: %1; SOMA DOS SALDOS FINAIS DAS CONTAS CORRENTES: %2. "
                                      "CONFIRA OS LANÇAMENTOS DA CONTA NO DIÁRIO.")
                           .arg(FormataNumero(2, saldo), FormataNumero(2, detalhes)));
    }
    e.FinalizaArquivo();
}

} // namespace sicom
