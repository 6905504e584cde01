// CONTRATOS and CONV: the contracts signed in the month with their items,
// allocations and signatures, the additive terms signed in the month, and
// the agreements (none is reported).

#include "generators/registry.h"
#include "generators/monthly/acomp_mens.h"

#include "engine/motor.h"
#include "format/helpers.h"
#include "generators/comum.h"
#include "generators/monthly/processos.h"

#include <QHash>

#include <vector>

namespace sicom {
namespace {

// Layout of record 10, written once per contract signed in the month. The value list that
// AcompMens_CONTRATOS passes to GravaRegistro for this record follows this field order one to one.
// Adding, removing or moving a field here means changing that list the same way.
const LayoutRegistro kContratos10{"10", {
    {"tipoRegistro", "TF", 2},
    {"codContrato", "ST", 15},
    {"codOrgao", "TF", 2},
    {"codUnidadeSub", "ST", 5},
    {"nroContrato", "ST", 14},
    {"exercicioContrato", "ST", 4},
    {"dataAssinatura", "DS", 8},
    {"contDecLicitacao", "TF", 1},
    {"codOrgaoResp", "ST", 2},
    {"codUnidadeSubResp", "ST", 5},
    {"nroProcesso", "ST", 12},
    {"exercicioProcesso", "ST", 4},
    {"tipoProcesso", "ST", 1},
    {"naturezaObjeto", "TF", 1},
    {"objetoContrato", "ST", 500},
    {"tipoInstrumento", "TF", 1},
    {"dataInicioVigencia", "DS", 8},
    {"dataFinalVigencia", "DS", 8},
    {"vlContrato", "VL", 14},
    {"formaFornecimento", "ST", 50},
    {"formaPagamento", "ST", 100},
    {"prazoExecucao", "ST", 100},
    {"multaRescisoria", "ST", 100},
    {"multaInadimplemento", "ST", 100},
    {"garantia", "TF", 1},
    {"cpfSignatarioContratante", "ST", 11},
    {"dataPublicacao", "DS", 8},
    {"veiculoDivulgacao", "ST", 50},
}};

// Layout of record 11, one per awarded item of a contract. Quantity and unit price arrive already
// formatted by FormataNumero with four decimals, matching the VL4 fields here.
const LayoutRegistro kContratos11{"11", {
    {"tipoRegistro", "TF", 2},
    {"codContrato", "ST", 15},
    {"codItem", "ST", 15},
    {"quantidadeItem", "VL4", 14},
    {"valorUnitarioItem", "VL4", 14},
}};

// Layout of record 12, one per budget allocation of a contract of a reported kind. idSubAcao is
// always written as four spaces.
const LayoutRegistro kContratos12{"12", {
    {"tipoRegistro", "TF", 2},
    {"codContrato", "ST", 15},
    {"codOrgao", "ST", 2},
    {"codUnidadeSub", "ST", 5},
    {"codFuncao", "ST", 2},
    {"codSubFuncao", "ST", 3},
    {"codPrograma", "ST", 4},
    {"idAcao", "ST", 4},
    {"idSubAcao", "ST", 4},
    {"elementoDespesa", "ST", 6},
    {"codFonteRecursos", "ST", 3},
    {"vlRecurso", "VL", 14},
}};

// Layout of record 13, one per signature whose signature type is "F".
const LayoutRegistro kContratos13{"13", {
    {"tipoRegistro", "TF", 2},
    {"codContrato", "ST", 15},
    {"tipoDocumento", "ST", 1},
    {"nroDocumento", "ST", 14},
    {"cpfRepresentanteLegal", "ST", 11},
}};

// Layout of record 20, one per additive term signed in the month. Its codContrato is built the
// same way as codContrato in record 10, so the two records of a contract carry the same key.
const LayoutRegistro kContratos20{"20", {
    {"tipoRegistro", "TF", 2},
    {"codAditivo", "ST", 15},
    {"codOrgao", "TF", 2},
    {"codUnidadeSub", "ST", 5},
    {"codContrato", "ST", 15},
    {"dataAssinaturaContOriginal", "DS", 8},
    {"nroSeqTermoAditivo", "ST", 2},
    {"dataAssinaturaTermoAditivo", "DS", 8},
    {"tipoAlteracaoValor", "ST", 1},
    {"tipoTermoAditivo", "ST", 2},
    {"dscAlteracao", "ST", 250},
    {"novaDataTermino", "DS", 8},
    {"valorAditivo", "VL", 14},
    {"dataPublicacao", "DS", 8},
    {"veiculoDivulgacao", "ST", 50},
}};

// Kinds of contract whose items, allocations and additive terms are not reported.
const QString kTiposReportados = QStringLiteral(" coalesce(con.TIPOCO, '') not in ('04', '05') ");

// Same test as the kTiposReportados SQL filter; change both together. An empty kind is reported,
// as a null TIPOCO is in SQL through coalesce.
bool tipoNaoReportado(const QString& tipoco)
{
    return tipoco == QLatin1String("04") || tipoco == QLatin1String("05");
}

// The reduced code of a contract: its year followed by its number, digits only.
QString codigoReduzido(const QString& ano, const QString& numero)
{
    // The number is not filtered here because numeroContrato already yields digits. Year "2016"
    // with number "0012" gives "20160012".
    return SoNumeros(ano) + numero;
}

// The number of a contract: the digits of the first four characters of its code.
QString numeroContrato(const QString& codigo)
{
    // Only the first four characters count, so code "0012/2016" gives "0012".
    return SoNumeros(codigo.left(4));
}

// A date as day/month/year without leading zeros: 5/3/2016.
QString dataCurta(const QDate& d)
{
    // An invalid or null date gives an empty string, so the term text built from it keeps its
    // separators with nothing between them.
    return d.isValid() ? QStringLiteral("%1/%2/%3").arg(d.day()).arg(d.month()).arg(d.year()) : QString();
}

// A code read as an integer: " " when empty, "0" when not a number.
QString codigoInteiro(const QString& valor)
{
    // Trimming first makes a field of spaces count as empty. "07" gives "7", "   " gives " " and
    // "S" gives "0", which the contract checks then report as missing.
    const QString t = valor.trimmed();
    if (t.isEmpty())
        return QStringLiteral(" ");
    bool ok = false;
    const int n = t.toInt(&ok);
    return QString::number(ok ? n : 0);
}

QString formaFornecimento(const QString& regexe)
{
    // Built once on the first call. Keys must match exactly, so "01", " 1" or any code outside 1
    // to 5 gives an empty QString from value().
    static const QHash<QString, QString> textos = {
        {QStringLiteral("1"), QStringLiteral("Empreitada por Preço Global")},
        {QStringLiteral("2"), QStringLiteral("Empreitada por Preço Unitário")},
        {QStringLiteral("3"), QStringLiteral("Empreitada Integral")},
        {QStringLiteral("4"), QStringLiteral("Tarefa")},
        {QStringLiteral("5"), QStringLiteral("Execução Direta")},
    };
    return textos.value(regexe);
}

// The kind of the contractor's document: "2" CNPJ, "1" CPF.
QString tipoDocumentoContratado(const QString& codtip)
{
    // Any other code gives an empty kind, which is passed on unchanged to the document check and
    // to record 13.
    if (codtip == QLatin1String("01"))
        return QStringLiteral("2");
    if (codtip == QLatin1String("02"))
        return QStringLiteral("1");
    return {};
}

// Values held already formatted for record 11, in its field order.
struct ItemContrato {
    QString codItem, quantidade, valorUnitario;
};

// Ties each generator name to the record layouts it writes. CONV writes only record 99.
const DeclaraLayouts kLayoutsContratos{"AcompMens_CONTRATOS", {&kContratos10, &kContratos11, &kContratos12, &kContratos13, &kContratos20}};
const DeclaraLayouts kLayoutsConv{"AcompMens_CONV", {&kRegistro99}};

// One allocation, already formatted for record 12. unidade also supplies the unit of records 10
// and 20 through unidadeDe.
struct DotacaoContrato {
    QString orgao, unidade, funcao, subFuncao, programa, acao, natureza, fonte, valor;
};

// One row of the signature query: the contractor's document and one signing CPF with its signature
// type.
struct Assinatura {
    QString tipoDocumento, documento, cpf, tipoAssinatura;
    QString codif, nome;    // the contractor
};

// A contract read once from the main query and kept. This lets the item, allocation and signature
// queries run before any record is written. Every text here is already in the form record 10
// writes.
struct Contrato {
    QString codigo, numero, ano, reduzido, assinatura, tipoco;
    QString origem, unidadeResp, processo, exercicioProcesso, tipoProcesso, natureza, objeto;
    QString inicio, fim, valor, fornecimento, pagamento, prazo, multaRescisoria, multaInadimplemento, garantia;
    QString representante, cpfRepresentante, publicacao, veiculo;
};

// The origin of a contract: works executed under their own process, or by
// its legal basis.
QString origemContrato(const QString& execucaoObra, const QString& fLegal)
{
    // Works execution takes precedence over the legal basis. FLEGAL is compared exactly, so a
    // differently cased or accented value gives an empty origin.
    if (execucaoObra == QLatin1String("1"))
        return QStringLiteral("1");
    if (fLegal == QLatin1String("DISPENSA") || fLegal == QLatin1String("INEXIGIBILIDADE"))
        return QStringLiteral("3");
    if (fLegal == QStringLiteral("LICITAÇÃO"))
        return QStringLiteral("2");
    return {};
}

// The year of the procurement process: 2000 + characters 8 and 9 of its
// number when they are digits; otherwise the year of the signature.
QString exercicioDoProcesso(const QString& procLic, const QDate& assinatura)
{
    // Characters 8 and 9 are indexes 7 and 8. "000123/16" gives "16", hence "2016". A short number
    // such as "001/2016" yields only "6", so the year falls back to the signature date.
    const QString aa = procLic.mid(7, 2);
    if (aa.size() == 2 && aa.at(0).isDigit() && aa.at(1).isDigit())
        return QString::number(2000 + aa.toInt());
    return assinatura.isValid() ? QString::number(assinatura.year()) : QString();
}

} // namespace

// Reads every contract signed in the month, loads items, allocations and signatures into maps
// keyed by contract code, and writes records 10 to 13 per contract. It then writes the terms of
// the month. If IniciaArquivo fails, nothing is written or finalised.
void AcompMens_CONTRATOS(MotorGeracao& e)
{
    if (!e.IniciaArquivo(QStringLiteral("4.20 CONTRATOS - Contratos")))
        return;
    const RemittanceSession& s = e.sessao();
    // The three parameters follow the three ? of assinadoNoMes in order: entity, then month start
    // inclusive and month end exclusive. Any query ending in assinadoNoMes alone must be given
    // doMes.
    const PeriodoMes mes = periodoMes(s);
    const db::Params doMes = {s.CodEntidade, mes.inicio, mes.fim};
    const QString assinadoNoMes = QStringLiteral(" con.EMPRESA = ? and con.DTASSI >= ? and con.DTASSI < ? ");

    // The contracts signed in the month, every kind. The process is the
    // entity's own (a process number is unique within an entity only); the
    // unit responsible is the process's, as the procurement files write it.
    Consulta& q = e.AbreConsulta(
        QStringLiteral("select con.CODIGO, con.ANO, con.DTASSI, con.FLEGAL, con.MODALI, con.PROCLIC, con.TIPOCO, "
                       "       coalesce(con.OBJETO, con.OBJETI) as OBJETO, con.VIGENI, con.VIGENF, con.VALCON, con.REGEXE, "
                       "       substring(con.FORPAG from 1 for 255) as FORPAG, con.MULTA_RESCISORIA, con.MULTA_INADIMPLENCIA, "
                       "       con.GARANT, con.RESPON, con.RESPON_DOC, con.DTPUBL, con.VEICPUB, cl.EXECUCAO_OBRA, "
                       "       ") + kUnidadeDoProcesso + QStringLiteral(" as CODUNIDADESUBRESP "
                       "  from CONTRATOS con "
                       "  left join CADLIC cl on cl.PROCLIC = con.PROCLIC and cl.EMPRESA = con.EMPRESA "
                       " where ") + assinadoNoMes + QStringLiteral(" order by con.CODIGO"),
        doMes);
    // The names bound here follow the order of the column names passed to indices; reordering one
    // list without the other swaps columns.
    const auto [codigo, ano, dtassi, flegal, modali, proclic, tipoco, objeto, vigeni, vigenf, valcon, regexe, forpag, multaR, multaI,
                garant, respon, responDoc, dtpubl, veicpub, execucao, unidadeResp] =
        q.indices("CODIGO", "ANO", "DTASSI", "FLEGAL", "MODALI", "PROCLIC", "TIPOCO", "OBJETO", "VIGENI", "VIGENF", "VALCON",
                  "REGEXE", "FORPAG", "MULTA_RESCISORIA", "MULTA_INADIMPLENCIA", "GARANT", "RESPON", "RESPON_DOC", "DTPUBL",
                  "VEICPUB", "EXECUCAO_OBRA", "CODUNIDADESUBRESP");
    std::vector<Contrato> contratos;
    // Fields of unreported kinds get either an empty string or a single space, chosen field by
    // field below. Keep each choice as it is.
    const QString vazio, branco = QStringLiteral(" ");
    // The main query is advanced through e.ProximoRegistro, not through q. Every path through the
    // loop must call it, or the loop never ends.
    while (!q.Eof()) {
        Contrato c;
        // The skip below works only because the query is ordered by CODIGO, which keeps the
        // repeated joins of one contract adjacent.
        c.codigo = chave(q[codigo]);
        // A process number the entity gave twice joins more than once: the
        // contract is read once.
        if (!contratos.empty() && contratos.back().codigo == c.codigo) {
            e.ProximoRegistro();
            continue;
        }
        c.numero = numeroContrato(c.codigo);
        c.ano = q.texto(ano);
        c.reduzido = codigoReduzido(c.ano, c.numero);
        c.assinatura = q.texto(dtassi);
        c.tipoco = chave(q[tipoco]);
        const bool reportado = !tipoNaoReportado(c.tipoco);
        const QString execucaoObra = chave(q[execucao]);
        c.origem = origemContrato(execucaoObra, chave(q[flegal]));
        c.unidadeResp = q.texto(unidadeResp);
        const QString procLic = chave(q[proclic]);
        // Digits of the first six characters: "000123/16" gives "000123".
        c.processo = SoNumeros(procLic.left(6));
        // Only a null PROCLIC leaves the year empty. An empty but non-null one still goes through
        // exercicioDoProcesso and takes the signature year.
        c.exercicioProcesso = q[proclic].isNull() ? vazio : exercicioDoProcesso(procLic, q[dtassi].toDate());
        const QString modalidade = chave(q[modali]);
        // Works execution leaves the kind empty. Otherwise MODALI DISPENSA gives "1",
        // INEXIGIBILIDADE gives "2", and anything else gives empty.
        c.tipoProcesso = execucaoObra == QLatin1String("1")
                             ? vazio
                             : (modalidade == QLatin1String("DISPENSA") ? QStringLiteral("1")
                                                                       : (modalidade == QLatin1String("INEXIGIBILIDADE")
                                                                              ? QStringLiteral("2") : vazio));
        // Taken from the second character of TIPOCO: "03" gives "3". A one-character or empty kind
        // gives " ", which the checks flag.
        c.natureza = codigoInteiro(c.tipoco.mid(1, 1));
        c.objeto = RemoveQuebrasLinha(q.texto(objeto));
        c.inicio = q.texto(vigeni);
        c.fim = q.texto(vigenf);
        c.valor = FormataNumero(2, valorDe(q[valcon]));
        // For unreported kinds these fields are blanked here rather than omitted, so record 10
        // keeps its full width.
        c.fornecimento = reportado ? formaFornecimento(chave(q[regexe])) : branco;
        c.pagamento = reportado ? RemoveQuebrasLinha(q.texto(forpag)).left(100) : vazio;
        // Validity 5 March 2016 to 4 March 2017 gives " O prazo inicial é 5/3/2016 a 4/3/2017",
        // cut to 100 characters like the field.
        c.prazo = reportado ? (QStringLiteral(" O prazo inicial é ") + dataCurta(q[vigeni].toDate()) + QStringLiteral(" a ") +
                               dataCurta(q[vigenf].toDate()))
                                  .left(100)
                            : branco;
        c.multaRescisoria = reportado ? RemoveQuebrasLinha(q.texto(multaR)).left(100) : branco;
        c.multaInadimplemento = reportado ? RemoveQuebrasLinha(q.texto(multaI)).left(100) : branco;
        // For unreported kinds this is codigoInteiro(" "), which gives " ". A reported "S" gives
        // "0" and is flagged by the checks.
        c.garantia = codigoInteiro(reportado ? q.texto(garant) : branco);
        c.representante = q.texto(respon);
        c.cpfRepresentante = q.texto(responDoc);
        c.publicacao = q.texto(dtpubl);
        c.veiculo = RemoveQuebrasLinha(q.texto(veicpub)).left(50);
        contratos.push_back(std::move(c));
        e.ProximoRegistro();
    }

    // The items awarded to the contractor in the contract's process (the
    // entity's own), whether or not their unit of measure is registered: the
    // file does not write the unit.
    QHash<QString, std::vector<ItemContrato>> itens;
    {
        // Inner joins keep only items of contracts whose process is in CADLIC, that were awarded
        // (SUBEM '1') to the contract's own contractor and that have a CADEST row. Unreported
        // kinds are excluded, so they never get record 11. The ordering makes each vector follow
        // item order.
        db::ResultSet rs = e.AbreConsultaAux(
            QStringLiteral("select con.CODIGO, c.CADPRO, c.QUAN1, c.VAUN1 "
                           "  from CONTRATOS con "
                           "  join CADLIC cl on cl.PROCLIC = con.PROCLIC and cl.EMPRESA = con.EMPRESA "
                           "  join CADPRO c on c.NUMLIC = cl.NUMLIC and c.CODIF = con.CODIF "
                           "  join CADEST es on es.CADPRO = c.CADPRO "
                           " where c.SUBEM = '1' and ") + kTiposReportados + QStringLiteral(" and ") + assinadoNoMes +
                QStringLiteral(" order by con.CODIGO, c.ITEM"),
            doMes);
        // The key is built with chave, as Contrato::codigo is, so the lookup when writing finds
        // these items.
        while (rs.next())
            itens[chave(rs[0])].push_back({SoNumeros(rs[1].toText()), FormataNumero(4, valorDe(rs[2])), FormataNumero(4, valorDe(rs[3]))});
    }

    // The allocations of the contracts signed in the month and of those with
    // a term signed in it: their records, and the budget unit of each.
    QHash<QString, std::vector<DotacaoContrato>> dotacoes;
    {
        // Five parameters: the entity, then the month twice, once for DTASSI and once for DTLAN.
        // Contracts with a term in the month are included so that unidadeDe also serves record 20.
        // Kinds are not filtered here, so every contract can get its unit.
        db::ResultSet rs = e.AbreConsultaAux(
            QStringLiteral("select cd.CONTRATO, te.CODAUDESP, cd.CODLO, cd.CFPRO, cd.CATEC, dd.FONGRUPO || dd.FONCODIGO, cd.VALOR "
                           "  from CONTRATOS con "
                           "  join CONTRATOS_DOTACAO cd on cd.CONTRATO = con.CODIGO "
                           "  left join DESDIS dd on dd.FICHA = cd.FICHA "
                           "  left join TABEMPRESA te on te.EMPRESA = dd.EMPRESA "
                           " where con.EMPRESA = ? "
                           "   and ((con.DTASSI >= ? and con.DTASSI < ?) "
                           "        or exists (select 1 from CONTRATOSADITAMENTO ca "
                           "                    where ca.CONTRATO = con.CODIGO and ca.DTLAN >= ? and ca.DTLAN < ?)) "
                           " order by cd.CONTRATO, cd.FICHA, cd.CODLO"),
            {s.CodEntidade, mes.inicio, mes.fim, mes.inicio, mes.fim});
        while (rs.next()) {
            const QString codlo = rs[2].toText(), cfpro = rs[3].toText();
            // CFPRO is split at fixed offsets, so "04.122.0002.2001" gives function "04",
            // subfunction "122", programme "0002" and action "2001". A CODLO of "020301" gives
            // unit "02" + "0" + "01", which is "02001".
            dotacoes[chave(rs[0])].push_back({ZerosEsquerda(SoNumeros(rs[1].toText()), 2),
                                              codlo.isEmpty() ? QString() : codlo.left(2) + QLatin1Char('0') + codlo.mid(4, 2),
                                              cfpro.mid(0, 2), cfpro.mid(3, 3), cfpro.mid(7, 4), cfpro.mid(12, 4),
                                              naturezaDespesa(rs[4].toText()), rs[5].toText(), FormataNumero(2, valorDe(rs[6]))});
        }
    }
    // The unit of a contract is that of its first allocation in FICHA, CODLO order. A contract
    // without allocations gets an empty unit, which is reported as an error for record 10 and
    // written empty in record 20.
    auto unidadeDe = [&](const QString& contrato) {
        const auto d = dotacoes.constFind(contrato);
        return d == dotacoes.cend() || d->empty() ? QString() : d->front().unidade;
    };

    // The signatures, with the contractor's document.
    QHash<QString, std::vector<Assinatura>> assinaturas;
    {
        // The inner join on DESFOR drops contracts without a registered contractor, so they write
        // no record 13. The left join keeps a contract without a CPF row as one row with a null
        // CPF, which then triggers both signature errors.
        db::ResultSet rs = e.AbreConsultaAux(
            QStringLiteral("select con.CODIGO, df.CODTIP, df.INSMF, cpf.CPF, cpf.TIPOASSINATURA, df.CODIF, df.NOME "
                           "  from CONTRATOS con "
                           "  join DESFOR df on df.CODIF = con.CODIF "
                           "  left join CPFCONTRATOS cpf on cpf.CONTRATO = con.CODIGO "
                           " where ") + assinadoNoMes + QStringLiteral(" order by con.CODIGO, cpf.CPF"),
            doMes);
        while (rs.next())
            assinaturas[chave(rs[0])].push_back({tipoDocumentoContratado(chave(rs[1])), rs[2].toText(), rs[3].toText(),
                                                 chave(rs[4]), chave(rs[5]), rs[6].toText()});
    }

    ConfereDocumentos documentos(e, QStringLiteral("CONTRATOS"));
    const QString naoInformado = QStringLiteral("NÃO INFORMADO.");
    const QString resolverContrato = QStringLiteral("INFORMAR EM: MÓDULO CONTAS - CADASTROS AUXILIARES  - CONTRATOS.");
    for (const Contrato& c : contratos) {
        // The contract as number/year, for example "0012/2016", used in every message below.
        const QString p = c.numero + QLatin1Char('/') + SoNumeros(c.ano);
        const QString unidade = unidadeDe(c.codigo);
        // A missing unit only registers an error: record 10 is still written, with an empty unit.
        if (unidade.isEmpty())
            e.RegistraErro(QStringLiteral("CODIGO DA UNIDADE ORÇ. DO CONTRATO: ") + c.numero + QLatin1Char('/') + c.assinatura.mid(6, 4),
                           naoInformado,
                           QStringLiteral("INFORMAR EM: MÓDULO CONTAS - CADASTROS AUXILIARES - CONTRATOS - DOTAÇÕES. "));
        // Each entry whose falta is true registers one error, in the order listed here.
        const struct {
            bool falta;
            QString campo;
        } verificacoes[] = {
            {EstaVazio(c.numero), QStringLiteral("NÚMERO DO CONTRATO")},
            {EstaVazio(c.assinatura), QStringLiteral("DATA DA ASSINATURA DO CONTRATO: ") + p},
            {EstaVazio(c.representante), QStringLiteral("NOME DO RESPONSAVEL LEGAL DO CONTRATO: ") + p},
            {EstaVazio(c.cpfRepresentante), QStringLiteral("CPF DO RESPONSAVEL LEGAL DO CONTRATO: ") + p},
            {c.natureza == QLatin1String("0") || EstaVazio(c.natureza), QStringLiteral("NATUREZA DO CONTRATO: ") + p},
            {EstaVazio(c.objeto), QStringLiteral("NATUREZA DO OBJETO RESUMIDO/OBJETIVO DO CONTRATO: ") + p},
            {c.garantia == QLatin1String("0") || (!tipoNaoReportado(c.tipoco) && EstaVazio(c.garantia)),
             QStringLiteral("GARANTIA DO CONTRATO: ") + p},
            {EstaVazio(c.representante), QStringLiteral("RESPONSAVEL DO CONTRATO: ") + p},
            {EstaVazio(c.cpfRepresentante), QStringLiteral("CPF DO RESPONSAVEL DO CONTRATO: ") + p},
            {EstaVazio(c.publicacao), QStringLiteral("DATA DE PUBLICAÇÃO DO CONTRATO: ") + p},
            {EstaVazio(c.veiculo), QStringLiteral("VEICULO DE PUBLICAÇÃO DO CONTRATO: ") + p},
        };
        // Only the first entry, the contract number, can get the resolution text with a trailing
        // space. primeira turns false after that entry whether or not it failed.
        bool primeira = true;
        for (const auto& v : verificacoes) {
            if (v.falta)
                e.RegistraErro(v.campo, naoInformado, primeira ? resolverContrato + QLatin1Char(' ') : resolverContrato);
            primeira = false;
        }

        // Both organ codes come from the session, and tipoInstrumento is always "1". The process
        // year is written only when a process number exists.
        e.GravaRegistro(kContratos10, {QStringLiteral("10"), c.reduzido, s.CodOrgao, unidade, c.numero, SoNumeros(c.ano),
                                       c.assinatura, c.origem, s.CodOrgao, c.unidadeResp, c.processo,
                                       c.processo.isEmpty() ? vazio : SoNumeros(c.exercicioProcesso), c.tipoProcesso, c.natureza,
                                       c.objeto, QStringLiteral("1"), c.inicio, c.fim, c.valor, c.fornecimento, c.pagamento,
                                       c.prazo, c.multaRescisoria, c.multaInadimplemento, c.garantia,
                                       SoNumeros(c.cpfRepresentante), c.publicacao, c.veiculo});

        // No entry exists for unreported kinds, because the item query already filters them out.
        if (const auto i = itens.constFind(c.codigo); i != itens.cend())
            for (const ItemContrato& item : *i)
                e.GravaRegistro(kContratos11, {QStringLiteral("11"), c.reduzido, item.codItem, item.quantidade, item.valorUnitario});

        // Allocations are loaded for every contract but written only for reported kinds.
        if (!tipoNaoReportado(c.tipoco))
            if (const auto d = dotacoes.constFind(c.codigo); d != dotacoes.cend())
                for (const DotacaoContrato& dot : *d)
                    e.GravaRegistro(kContratos12, {QStringLiteral("12"), c.reduzido, dot.orgao, dot.unidade, dot.funcao,
                                                   dot.subFuncao, dot.programa, dot.acao, QStringLiteral("    "), dot.natureza,
                                                   dot.fonte, dot.valor});

        // A missing CPF registers an error but still writes the row. A type other than "F" skips
        // both the document check and record 13.
        if (const auto a = assinaturas.constFind(c.codigo); a != assinaturas.cend())
            for (const Assinatura& assinatura : *a) {
                const QString campo = QStringLiteral("Representante Legal do Contrato: ") + p;
                if (SoNumeros(assinatura.cpf).isEmpty())
                    e.RegistraErro(campo, naoInformado,
                                   QStringLiteral("Informar em: Módulo Contas - Cad. Auxiliares - Contratos - Assinaturas"));
                if (assinatura.tipoAssinatura != QLatin1String("F")) {
                    e.RegistraErro(campo, QStringLiteral("Sem Tipo de Assinatura definida, para o CPF: ") + assinatura.cpf,
                                   QStringLiteral("Informar em: Módulo Contas - Cad. Auxiliares - Contratos - Assinaturas, "
                                                  "Tipo de assinatura 'F'."));
                    continue;
                }
                documentos.confere(QStringLiteral("CONTRATO ") + p, QStringLiteral("CONTRATADO"), {assinatura.tipoDocumento, assinatura.documento},
                                   assinatura.codif, assinatura.nome);
                e.GravaRegistro(kContratos13, {QStringLiteral("13"), c.reduzido, assinatura.tipoDocumento,
                                               SoNumeros(assinatura.documento), SoNumeros(assinatura.cpf)});
            }
    }

    // Every additive term signed in the month, once, under its own contract
    // (whenever that was signed). Its key is the contract's reduced code
    // followed by the term's own number in two digits: the same term keeps
    // its key in every month and every regeneration, and no two terms of the
    // entity share one. In a month without a new contract the terms are the
    // file's main rows.
    const QString sqlTermos =
        QStringLiteral("select ca.CONTRATO, con.ANO, con.DTASSI, con.VIGENF, con.VEICPUB, ca.TERMO, ca.DTLAN, ca.VALOR, "
                       "       substring(ca.DESCRICAO from 1 for 250), ca.DATAENCERRAMENTO, ca.DTPUBLICACAO, ca.TIPOHIST "
                       "  from CONTRATOSADITAMENTO ca "
                       "  join CONTRATOS con on con.CODIGO = ca.CONTRATO "
                       " where con.EMPRESA = ? and ca.DTLAN >= ? and ca.DTLAN < ? and ") + kTiposReportados +
        QStringLiteral(" order by ca.CONTRATO, ca.TERMO");
    // Generic so that it accepts both the main Consulta and an auxiliary ResultSet; both are
    // indexed by column position in sqlTermos. The kind defaults to "06", including when either
    // date is invalid. A term recorded after the contract's end is "01" whatever its value: 1
    // April 2017 against 31 March 2017. Otherwise a positive value gives "02", a negative one
    // "03", and zero stays "06".
    auto escreveTermo = [&](const auto& r) {
        const QString contrato = chave(r[0]);
        const QDate dtlan = r[6].toDate(), vigenf = r[3].toDate();
        const Decimal valor = valorDe(r[7]);
        QString tipoTermo = QStringLiteral("06");
        if (dtlan.isValid() && vigenf.isValid()) {
            if (dtlan > vigenf)
                tipoTermo = QStringLiteral("01");
            else if (valor.sign() > 0)
                tipoTermo = QStringLiteral("02");
            else if (valor.sign() < 0)
                tipoTermo = QStringLiteral("03");
        }
        const QString historico = chave(r[11]);
        // TIPOHIST is compared exactly; any other text, or none, gives "3".
        const QString alteracao = historico == QStringLiteral("Acréscimo")
                                      ? QStringLiteral("1")
                                      : (historico == QStringLiteral("Diminuição") ? QStringLiteral("2") : QStringLiteral("3"));
        // Rebuilt from the term's own contract row, as codContrato of record 10 is, so the keys
        // match even when the contract was signed in another month.
        const QString reduzido = codigoReduzido(r[1].toText(), numeroContrato(contrato));
        // TERMO is trimmed and padded for the key, so contract "201612" with term "3" gives
        // "20161203". nroSeqTermoAditivo is written as read.
        e.GravaRegistro(kContratos20, {QStringLiteral("20"), reduzido + ZerosEsquerda(r[5].toText().trimmed(), 2), s.CodOrgao,
                                       unidadeDe(contrato), reduzido, r[2].toText(), r[5].toText(),
                                       r[6].toText(), alteracao, tipoTermo, RemoveQuebrasLinha(r[8].toText()), r[9].toText(),
                                       FormataNumero(2, valor), r[10].toText(), RemoveQuebrasLinha(r[4].toText()).left(50)});
    };
    // With no contract the terms are opened through AbreConsulta and stepped with
    // e.ProximoRegistro as the main query; otherwise they are read through an auxiliary ResultSet.
    if (contratos.empty()) {
        for (Consulta& t = e.AbreConsulta(sqlTermos, doMes); !t.Eof(); e.ProximoRegistro())
            escreveTermo(t);
    } else {
        for (db::ResultSet rs = e.AbreConsultaAux(sqlTermos, doMes); rs.next();)
            escreveTermo(rs);
    }
    // Record 99 is written only when neither a contract nor a term produced a line.
    if (e.linhasGravadas() == 0)
        e.GravaRegistro99();
    e.FinalizaArquivo();
}

void AcompMens_CONV(MotorGeracao& e)
{
    // Agreements are not kept by the accounting database: the file always
    // says there is nothing to report.
    if (!e.IniciaArquivo(QStringLiteral("4.21 CONV – Convênios e Contratos de Repasse")))
        return;
    // Written before FinalizaArquivo, as CONTRATOS does when it has nothing to write.
    e.GravaRegistro99();
    e.FinalizaArquivo();
}

} // namespace sicom
