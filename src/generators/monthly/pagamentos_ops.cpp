// OPS: the payment orders of budget expense paid in the month, with the
// commitments and liquidations each one pays (record 11), the financial
// documents and bank accounts that carry it (record 12) and the amounts
// withheld from it (record 13).
//
// One record 10 per payment order and payment date. The parts of the orders
// (RATEIO_PAGAMENTO) are the main query; the details, documents and
// withholdings of the whole month are read once and grouped by order and date
// in memory.

#include "generators/monthly/acomp_mens.h"
#include "generators/monthly/ordenador.h"

#include "engine/motor.h"
#include "format/helpers.h"

#include <QHash>

#include <map>
#include <vector>

namespace sicom {
namespace {

const LayoutRegistro kOps10{"10", {
    {"tipoRegistro", "TF", 2},
    {"codOrgao", "ST", 2},
    {"codUnidadeSub", "ST", 5},
    {"nroOP", "ST", 22},
    {"dtPagamento", "ST", 8},
    {"vlOP", "VL", 14},
    {"especificacaoOP", "ST", 200},
    {"cpfResp", "ST", 11},
}};

const LayoutRegistro kOps11{"11", {
    {"tipoRegistro", "TF", 2},
    {"codReduzidoOP", "ST", 15},
    {"codUnidadeSub", "ST", 5},
    {"nroOP", "ST", 22},
    {"dtPagamento", "ST", 8},
    {"tipoPagamento", "ST", 1},
    {"nroEmpenho", "ST", 22},
    {"dtEmpenho", "ST", 8},
    {"nroLiquidacao", "ST", 22},
    {"dtLiquidacao", "ST", 8},
    {"codFontRecursos", "ST", 3},
    {"valorFonte", "VL", 14},
    {"tipoDocumentoCredor", "ST", 1},
    {"nroDocumento", "ST", 14},
    {"codOrgaoEmpOP", "ST", 2},
    {"codUnidadeEmpOP", "ST", 5},
}};

const LayoutRegistro kOps12{"12", {
    {"tipoRegistro", "TF", 2},
    {"codReduzidoOP", "ST", 15},
    {"tipoDocumentoOP", "ST", 2},
    {"nroDocumento", "ST", 15},
    {"codCtb", "ST", 20},
    {"codFonteCtb", "ST", 3},
    {"desctipoDocumentoOP", "ST", 50},
    {"dtEmissao", "ST", 8},
    {"vlDocumento", "ST", 14},
}};

// The filter every query of the file shares: the entity's parts of payment
// orders dated in the month of the database's year, budget expense only,
// paid from accounts that are not cash.
const char* const kFiltroMes =
    "   and rp.EMPRESA = ? "
    "   and dc.BALCO not like '3111%' "
    "   and extract(month from rp.DTLAN) = ? "
    "   and extract(year from rp.DTLAN) = (select mexer from cadcli) ";

// Parts of the orders, one row per order, date and commitment.
const char* const kSqlOrdens =
    "select rp.ORDPG, rp.DTLAN, rp.NEMPG, rp.PKEMP, "
    "       dd.PODER || '0' || dd.UNIDADE as CODUNIDADESUB, "
    "       cast(substring(op.PRODU from 1 for 200) as varchar(200)) as PRODU_OP, "
    "       cast(substring(dp.PRODU from 1 for 200) as varchar(200)) as PRODU_EMP, "
    "       sum(rp.VALOR) as VLOP "
    "  from RATEIO_PAGAMENTO rp "
    "  left join DESPES dp on dp.PKEMP = rp.PKEMP and dp.NEMPG = rp.NEMPG "
    "  left join DESDIS dd on dd.FICHA = dp.FICHA "
    "  left join ORDPAG op on op.ORDPG = rp.ORDPG "
    "  left join DESCON dc on dc.CONTA = rp.CONTA "
    " where rp.VALOR > 0 and op.COMP = 'S' and dd.EXTRA = 'N' ";
const char* const kSqlOrdensFim =
    " group by 1, 2, 3, 4, 5, 6, 7 "
    " order by 1, 2, 3, 4 ";

// Sub-payments paid by each order, with their commitment and liquidation.
// The sub-payment key keeps two equal sub-payments of one order apart; the
// parts of one sub-payment (several documents) give it once.
const char* const kSqlDetalhes =
    "select distinct rp.ORDPG, rp.DTLAN, rp.PKEMP, rp.NUMSUB, rp.NEMPG, "
    "       dp.DATAE as DTEMPENHO, v.NUMSUB as NROLIQUIDACAO, v.DATAE as DTLIQUIDACAO, "
    "       dd.PODER || '0' || dd.UNIDADE as CODUNIDADESUB, "
    "       dp.CATEGORIA || dp.GRUPO || dp.MODALIDADE || dp.ELEMENTO as ELEMENTODESPESA, "
    "       dd.FONGRUPO || dd.FONCODIGO as CODFONTERECURSOS, "
    "       dp.FICHA, df.NOME as NOMECREDOR, df.INSMF as NRODOCUMENTO, ds.VAPAG, "
    "       case when dp.ELEMENTO = '71' then '2' "
    "            when dp.TPEM = 'EX' and dd.BALCO not like '3211%' then '3' "
    "            when dd.BALCO like '3211%' and dd.RPROC = 'S' then '4' "
    "            when dd.BALCO like '3211%' and dd.RPROC = 'N' then '5' "
    "            else '1' end as TIPOOP, "
    "       case df.CODTIP when '01' then '2' when '02' then '1' else ' ' end as TIPODOCUMENTOCREDOR "
    "  from RATEIO_PAGAMENTO rp "
    "  join DESPES dp on dp.PKEMP = rp.PKEMP and dp.NEMPG = rp.NEMPG "
    "  join DESDIS dd on dd.FICHA = dp.FICHA "
    "  join TABEMPRESA te on te.EMPRESA = rp.EMPRESA "
    "  join VIEWLIQ v on v.PKEMP = dp.PKEMP "
    "  join DESSUB ds on ds.PKEMP = v.PKEMP and ds.NUMLIQ = v.NUMSUB and ds.NUMSUB = rp.NUMSUB "
    "  join DESFOR df on df.CODIF = dp.CODIF "
    "  join ORDPAG op on op.ORDPG = rp.ORDPG "
    "  join DESCON dc on dc.CONTA = rp.CONTA "
    " where rp.VALOR > 0 and op.COMP = 'S' and dd.EXTRA = 'N' "
    "   and coalesce(rp.CHEQN, '') <> 'DESCONTO' ";
const char* const kSqlDetalhesFim =
    " order by rp.ORDPG, rp.DTLAN, rp.NEMPG, dp.DATAE, v.NUMSUB, v.DATAE, rp.PKEMP, rp.NUMSUB ";

// Financial documents: one row per kind, number, account, source of the
// account and date, with the sum of the parts.
const char* const kSqlDocumentos =
    "select rp.ORDPG, rp.DTLAN, "
    "       case rp.TIPODOCFINAN when 2 then '01' when 6 then '02' when 5 then '03' else '99' end as TIPODOCUMENTOOP, "
    "       rp.CHEQN, "
    "       coalesce(dc.CODIGO_TCE, cast(dc.CONTA as varchar(20))) as CONTA, "
    "       dc.FONGRUPO || dc.FONCODIGO as CODFONTERECURSOS, "
    "       sum(rp.VALOR) as VLDOCUMENTO "
    "  from RATEIO_PAGAMENTO rp "
    "  left join DESPES dp on dp.PKEMP = rp.PKEMP and dp.NEMPG = rp.NEMPG "
    "  left join DESDIS dd on dd.FICHA = dp.FICHA "
    "  left join DESCON dc on dc.CONTA = rp.CONTA "
    "  left join ORDPAG op on op.ORDPG = rp.ORDPG "
    " where rp.VALOR > 0 and op.COMP = 'S' and dd.EXTRA = 'N' "
    "   and coalesce(rp.CHEQN, '') <> 'DESCONTO' ";
const char* const kSqlDocumentosFim =
    " group by 1, 2, 3, 4, 5, 6 "
    " order by 1, 2, 7, 3, 4, 5, 6 ";

// Amounts withheld: each withholding of a sub-payment (DESCSUB row) that an
// order covers, with the date of the order's withholding part and its type.
// A withholding reached through several withholding parts comes back more
// than once and is counted once, in memory.
const char* const kSqlRetencoes =
    "select distinct so.ORDPG, rp.DTLAN, ds.PKEMP, ds.NUMSUB, ds.FICHA, ds.VALOR, "
    "       te.DESCR_SUBTIPO, te.CODSUBTIPO "
    "  from DESCSUB ds "
    "  join SUBORD so on so.PKEMP = ds.PKEMP and so.NUMSUB = ds.NUMSUB "
    "  join RATEIO_PAGAMENTO rp on rp.PKEMP = so.PKEMP and rp.NUMSUB = so.NUMSUB and rp.ORDPG = so.ORDPG "
    "  join DESPES dp on dp.PKEMP = rp.PKEMP and dp.NEMPG = rp.NEMPG "
    "  join DESDIS dd on dd.FICHA = ds.FICHA "
    "  join DESCON dc on dc.CONTA = rp.CONTA "
    "  left join EXTRA f on f.EXTRA = dd.FICHA_EXTRA "
    "  left join TIPO_EXTRA te on te.CODIGO = f.COD_TIPOEXTRA "
    " where rp.CHEQN = 'DESCONTO' and ds.VALOR > 0 and ds.COMP = 'S' ";
const char* const kSqlRetencoesFim =
    " order by so.ORDPG, ds.PKEMP, ds.NUMSUB, ds.FICHA, rp.DTLAN ";

// Order number and payment date: the key that ties details, documents and
// withholdings to their order, compared as text.
QString chaveOrdem(const db::Value& ordpg, const db::Value& data)
{
    return ordpg.toText() + QLatin1Char('|') + data.toText();
}

QString semBrancosFinais(const QString& texto)
{
    qsizetype n = texto.size();
    while (n > 0 && texto.at(n - 1) == QLatin1Char(' '))
        --n;
    return texto.left(n);
}

// A free text of the file: without line breaks and with "," for ";", so that
// it can neither break the line nor add a field.
QString textoLivre(const QString& texto, int largura)
{
    return TrocaCaractere(RemoveQuebrasLinha(texto), QLatin1Char(';'), QLatin1Char(',')).left(largura);
}

struct Detalhe {
    QString nroEmpenho, dtEmpenho, nroLiquidacao, dtLiquidacao, unidade, elemento, fonte, ficha, nomeCredor,
        nroDocumento, tipoOp, tipoDocumentoCredor;
    Decimal valor;
};

struct Documento {
    QString tipo, numero, conta, fonte, data;
    Decimal valor;
};

struct Retencao {
    QString tipo, descricao;
    Decimal valor;
};

// The withholding type of the court from the description of the
// extra-budget type, or its own sub-type code.
QString tipoRetencao(const QString& descricao, const db::Value& codSubTipo)
{
    const QString d = semBrancosFinais(descricao);
    if (d == QLatin1String("INSS"))
        return QStringLiteral("0001");
    if (d == QLatin1String("RPPS"))
        return QStringLiteral("0002");
    if (d == QLatin1String("IRRF"))
        return QStringLiteral("0003");
    if (d == QLatin1String("ISS") || d == QLatin1String("ISSQN"))
        return QStringLiteral("0004");
    if (d.isEmpty())
        return QStringLiteral("9999");
    const qint64 codigo = codSubTipo.isNull() ? 0 : codSubTipo.toInt();
    return codigo < 0 ? QStringLiteral("-") + QString::number(-codigo).rightJustified(4, QLatin1Char('0'))
                      : QString::number(codigo).rightJustified(4, QLatin1Char('0'));
}

} // namespace

void AcompMens_OPS(MotorGeracao& e)
{
    if (!e.IniciaArquivo(QStringLiteral("4.31 OPS - Pagamentos das Despesas (exceto Extra Orçamentária)")))
        return;
    const RemittanceSession& s = e.sessao();
    const db::Params filtro{s.CodEntidade, s.MesReferencia.toInt()};
    const QString sqlFiltro = QString::fromLatin1(kFiltroMes);

    Consulta& q = e.AbreConsulta(QString::fromLatin1(kSqlOrdens) + sqlFiltro + QString::fromLatin1(kSqlOrdensFim), filtro);

    // Details by order and date: one per commitment and liquidation paid; two
    // sub-payments of the same liquidation in one order add up.
    QHash<QString, std::vector<Detalhe>> detalhes;
    {
        QHash<QString, std::size_t> posicao;   // order key + commitment key + liquidation -> index
        db::ResultSet rs = e.AbreConsultaAux(QString::fromLatin1(kSqlDetalhes) + sqlFiltro + QString::fromLatin1(kSqlDetalhesFim),
                                             filtro);
        while (rs.next()) {
            const QString chave = chaveOrdem(rs["ORDPG"], rs["DTLAN"]);
            std::vector<Detalhe>& lista = detalhes[chave];
            const QString chaveLiq = chave + QLatin1Char('|') + rs["PKEMP"].toText() + QLatin1Char('|') + rs["NROLIQUIDACAO"].toText();
            const Decimal valor = Decimal::parse(rs["VAPAG"].toText());
            if (auto it = posicao.constFind(chaveLiq); it != posicao.cend()) {
                lista[*it].valor += valor;
                continue;
            }
            posicao.insert(chaveLiq, lista.size());
            Detalhe d;
            d.nroEmpenho = rs["NEMPG"].toText();
            d.dtEmpenho = rs["DTEMPENHO"].toText();
            d.nroLiquidacao = rs["NROLIQUIDACAO"].toText();
            d.dtLiquidacao = rs["DTLIQUIDACAO"].toText();
            d.unidade = rs["CODUNIDADESUB"].toText();
            d.elemento = rs["ELEMENTODESPESA"].toText();
            d.fonte = rs["CODFONTERECURSOS"].toText();
            d.ficha = rs["FICHA"].toText();
            d.nomeCredor = rs["NOMECREDOR"].toText();
            d.nroDocumento = rs["NRODOCUMENTO"].toText();
            d.tipoOp = rs["TIPOOP"].toText();
            d.tipoDocumentoCredor = rs["TIPODOCUMENTOCREDOR"].toText();
            d.valor = valor;
            lista.push_back(std::move(d));
        }
    }

    QHash<QString, std::vector<Documento>> documentos;
    {
        db::ResultSet rs = e.AbreConsultaAux(
            QString::fromLatin1(kSqlDocumentos) + sqlFiltro + QString::fromLatin1(kSqlDocumentosFim), filtro);
        while (rs.next())
            documentos[chaveOrdem(rs["ORDPG"], rs["DTLAN"])].push_back(
                {rs["TIPODOCUMENTOOP"].toText(), rs["CHEQN"].toText(), rs["CONTA"].toText(), rs["CODFONTERECURSOS"].toText(),
                 rs["DTLAN"].toText(), Decimal::parse(rs["VLDOCUMENTO"].toText())});
    }

    // Withholdings by order and date, summed per type and description. Each
    // withheld amount counts once, under the first date of the order's
    // withholding parts of its sub-payment; two equal amounts both count.
    QHash<QString, std::vector<Retencao>> retencoes;
    {
        QHash<QString, std::map<std::pair<QString, QString>, Decimal>> somas;
        QString ultimaRetencao;
        db::ResultSet rs = e.AbreConsultaAux(
            QString::fromLatin1(kSqlRetencoes) + sqlFiltro + QString::fromLatin1(kSqlRetencoesFim), filtro);
        while (rs.next()) {
            const QString retencao = rs["ORDPG"].toText() + QLatin1Char('|') + rs["PKEMP"].toText() + QLatin1Char('|') +
                                     rs["NUMSUB"].toText() + QLatin1Char('|') + rs["FICHA"].toText();
            if (retencao == ultimaRetencao)   // rows of one withholding come together, earliest date first
                continue;
            ultimaRetencao = retencao;
            const QString descricao = rs["DESCR_SUBTIPO"].toText();
            const QString tipo = tipoRetencao(descricao, rs["CODSUBTIPO"]);
            const bool semDescricao = tipo == QLatin1String("0001") || tipo == QLatin1String("0002") ||
                                      tipo == QLatin1String("0003") || tipo == QLatin1String("0004");
            somas[chaveOrdem(rs["ORDPG"], rs["DTLAN"])][{tipo, semDescricao ? QString() : textoLivre(descricao, 50)}] +=
                Decimal::parse(rs["VALOR"].toText());
        }
        for (auto it = somas.cbegin(); it != somas.cend(); ++it) {
            std::vector<Retencao>& lista = retencoes[it.key()];
            for (const auto& [tipoDescricao, valor] : it.value())
                lista.push_back({tipoDescricao.first, tipoDescricao.second, valor});
        }
    }

    const OrdenadorPorPeriodo pagador(e, OperacaoOrdenador::Pagamento);
    const QString delim = e.dm().Delimitador;

    while (!q.Eof()) {
        // The rows of one order and date come together, by commitment number:
        // the first commitment gives the unit and, when the order has none,
        // the description.
        const db::Value ordpg = q["ORDPG"];
        const db::Value dtlan = q["DTLAN"];
        const QString chave = chaveOrdem(ordpg, dtlan);
        const QString nroOp = ordpg.toText();
        const QString dataOp = dtlan.toText();
        const QString empenho = q.texto("NEMPG");
        const QString unidade = q.texto("CODUNIDADESUB");
        const QString especificacao = q["PRODU_OP"].isNull() ? q.texto("PRODU_EMP") : q.texto("PRODU_OP");
        Decimal valorOp;
        do {
            valorOp += Decimal::parse(q.texto("VLOP"));
            e.ProximoRegistro();
        } while (!q.Eof() && chaveOrdem(q["ORDPG"], q["DTLAN"]) == chave);

        const QString cpf = pagador.cpf(dtlan.toDate());
        if (cpf.isEmpty())
            e.RegistraErro(QStringLiteral("CPF do Pagador da Despesa"), QStringLiteral("Não informado para o empenho: ") + empenho,
                           QStringLiteral("Informar em: Contas > Cadastros Auxiliares > Autorizador da Despesa > Por Período ( Resp.Pagamento ) "));
        e.GravaRegistro(kOps10, {QStringLiteral("10"), s.CodOrgao, unidade, nroOp, SoNumeros(dataOp), FormataNumero(2, valorOp),
                                 textoLivre(especificacao, 200), cpf});

        // The commitment named by the document check: the last one detailed,
        // or the order's own when it has no detail.
        QString ultimoEmpenho = empenho;
        for (const Detalhe& d : detalhes.value(chave)) {
            ultimoEmpenho = d.nroEmpenho;
            if ((d.tipoOp == QLatin1String("1") || d.tipoOp == QLatin1String("2")) && SoNumeros(d.nroDocumento).isEmpty() &&
                d.elemento.left(2) != QLatin1String("31"))
                e.RegistraErro(QStringLiteral("FORNECEDOR: ") + d.nomeCredor + QStringLiteral(" DO EMPENHO: ") + d.nroEmpenho +
                                   QStringLiteral(" DE ") + d.dtEmpenho,
                               QStringLiteral("NÃO ESTÁ DEFINIDO COM CPF OU CNPJ."),
                               QStringLiteral("VERIFICAR EM: MÓDULO CONTAS - DESPESA - EMPENHO."));
            const QChar ficha = d.ficha.isEmpty() ? QChar() : d.ficha.at(0);
            if (d.fonte.isEmpty() && ficha != QLatin1Char('7') && ficha != QLatin1Char('8') && ficha != QLatin1Char('9'))
                e.RegistraErro(QStringLiteral("FONTE DE RECURSO DO EMPENHO : ") + d.nroEmpenho + QStringLiteral(" DO FORNECEDOR: ") +
                                   d.nomeCredor.left(120),
                               QStringLiteral("NÃO INFORMADO."),
                               QStringLiteral("INFORMAR EM CONFIGURAÇÕES  - FONTE DE RECURSOS OU VERIFIQUE SE A FICHA ESTA COM A FONTE DE RECURSO INFORMADA"));
            if (EstaVazio(d.fonte))
                e.RegistraErro(QStringLiteral("FONTE DE RECURSO DO EMPENHO : ") + d.nroEmpenho, QStringLiteral("NÃO INFORMADO."),
                               QStringLiteral("INFORMAR EM CONFIGURAÇÕES  - FONTE DE RECURSOS OU VERIFIQUE NO CONTAS SE A FICHA "
                                              "UTILIZADA NO EMPENHO ESTA COM A FONTE DE RECURSO INFORMADA."));
            const bool rpNaoProcessado = d.tipoOp == QLatin1String("5");
            e.GravaRegistro(kOps11, {QStringLiteral("11"), nroOp, d.unidade, nroOp, SoNumeros(dataOp), d.tipoOp, d.nroEmpenho,
                                     SoNumeros(d.dtEmpenho), d.nroLiquidacao, SoNumeros(d.dtLiquidacao), d.fonte,
                                     FormataNumero(2, d.valor), d.tipoDocumentoCredor, SoNumeros(d.nroDocumento),
                                     rpNaoProcessado ? s.CodOrgao : QString(), rpNaoProcessado ? d.unidade : QString()});
        }

        for (const Documento& d : documentos.value(chave)) {
            const bool outros = d.tipo == QLatin1String("99");
            if (!outros && d.numero.trimmed().isEmpty())
                e.RegistraErro(QStringLiteral("Nº DE DOCUMENTO DA OP: ") + nroOp + QStringLiteral(" DO EMPENHO: ") + ultimoEmpenho,
                               QStringLiteral("NÃO INFORMADO."), QStringLiteral("INFORMAR EM: MÓDULO CONTAS - ORDEM DE PAGAMENTO"));
            e.GravaRegistro(kOps12, {QStringLiteral("12"), nroOp, d.tipo, d.numero, d.conta, d.fonte,
                                     outros ? QStringLiteral("OUTROS") : QString(), SoNumeros(d.data), FormataNumero(2, d.valor)});
        }

        // Record 13 is written as bare values joined by the separator, with
        // nothing after the last one.
        for (const Retencao& r : retencoes.value(chave))
            e.GravaLinha(QStringList{QStringLiteral("13"), nroOp, r.tipo, r.descricao, FormataNumero(2, r.valor)}.join(delim));
    }
    // A month without payments gives an empty file: OPS writes no "99" line.
    e.FinalizaArquivo();
}

} // namespace sicom
