// REGADESAO and DISPENSA: the purchases of the month that were not made by a
// competitive procurement of the entity's own: adhesions to another body's
// price registration, and direct contracting by dispensation or
// unenforceability of procurement.

#include "generators/registry.h"
#include "generators/monthly/acomp_mens.h"

#include "engine/motor.h"
#include "format/helpers.h"
#include "generators/comum.h"
#include "generators/monthly/processos.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <vector>

namespace sicom {
namespace {

// Layout of REGADESAO record 10. GravaRegistro at 364 passes its 19 values in this same order, so
// adding, removing or moving an entry here means changing that list too.
const LayoutRegistro kRegadesao10{"10", {
    {"tipoRegistro", "TF", 2},
    {"codOrgao", "TF", 2},
    {"codUnidadeSub", "ST", 5},
    {"nroProcAdesao", "ST", 12},
    {"exercicioAdesao", "ST", 4},
    {"dtAbertura", "DS", 8},
    {"nomeOrgaoGerenciador", "ST", 100},
    {"exercicioLicitacao", "ST", 4},
    {"nroProcessoLicitatorio", "ST", 20},
    {"codModalidadeLicitacao", "TF", 1},
    {"nroModalidade", "ST", 10},
    {"dtAtaRegPreco", "DS", 8},
    {"dtValidade", "DS", 8},
    {"naturezaProcedimento", "TF", 1},
    {"dtPublicacaoAvisoIntencao", "DS", 8},
    {"objetoAdesao", "ST", 500},
    {"cpfResponsavel", "ST", 11},
    {"descontoTabela", "TF", 1},
    {"processoPorLote", "TF", 1},
}};

// Layout of record 11. One is written for each lot that carregaLotesAdesao finds for the
// adhesion's process, and dscLote gets "LOTE NRO: " plus the lot.
const LayoutRegistro kRegadesao11{"11", {
    {"tipoRegistro", "TF", 2},
    {"codOrgao", "TF", 2},
    {"codUnidadeSub", "ST", 5},
    {"nroProcAdesao", "ST", 12},
    {"exercicioAdesao", "ST", 4},
    {"nroLote", "ST", 4},
    {"dscLote", "ST", 250},
}};

// Layout of DISPENSA record 10, one per process. Its 14 entries line up one by one with the values
// written at 488.
const LayoutRegistro kDispensa10{"10", {
    {"tipoRegistro", "TF", 2},
    {"codOrgaoResp", "TF", 2},
    {"codUnidadeSubResp", "ST", 5},
    {"exercicioProcesso", "ST", 4},
    {"nroProcesso", "ST", 12},
    {"tipoProcesso", "TF", 1},
    {"dtAbertura", "DS", 8},
    {"naturezaObjeto", "TF", 1},
    {"objeto", "ST", 500},
    {"justificativa", "ST", 250},
    {"razao", "ST", 250},
    {"dtPublicacaoTermoRatificacao", "DS", 8},
    {"veiculoPublicacao", "ST", 50},
    {"processoPorLote", "TF", 1},
}};

// Every child record of DISPENSA starts with the process prefix.
#define PREFIXO_DISPENSA                  \
    {"codOrgaoResp", "TF", 2},            \
    {"codUnidadeSubResp", "ST", 5},       \
    {"exercicioProcesso", "ST", 4},       \
    {"nroProcesso", "ST", 12}

// Layout of record 11. It is written only for processes flagged by lot, once for each distinct lot
// among the process's items.
const LayoutRegistro kDispensa11{"11", {
    {"tipoRegistro", "TF", 2},
    PREFIXO_DISPENSA,
    {"tipoProcesso", "ST", 1},
    {"nroLote", "ST", 4},
    {"dscLote", "SE", 250},
}};

// Layout of record 12, one per planned item. The product code goes before the item number here,
// unlike record 13.
const LayoutRegistro kDispensa12{"12", {
    {"tipoRegistro", "TF", 2},
    PREFIXO_DISPENSA,
    {"tipoProcesso", "TF", 1},
    {"codItem", "ST", 15},
    {"nroItem", "ST", 5},
}};

// Layout of record 13. It is written only by lot, and nroItem receives the item number chosen
// through agrupado.
const LayoutRegistro kDispensa13{"13", {
    {"tipoRegistro", "TF", 2},
    PREFIXO_DISPENSA,
    {"tipoProcesso", "TF", 1},
    {"nroLote", "ST", 4},
    {"nroItem", "ST", 15},
}};

// Layout of record 14, one per responsible of phases 1 to 7 who covers the homologation date.
// tipoResp gets the phase number.
const LayoutRegistro kDispensa14{"14", {
    {"tipoRegistro", "TF", 2},
    PREFIXO_DISPENSA,
    {"tipoProcesso", "TF", 1},
    {"tipoResp", "TF", 1},
    {"nroCPFResp", "ST", 11},
}};

// Layout of record 15, one per planned item. nroLote always receives the empty string vazio, and
// quantity and unit price take the first awarded row of the planned item.
const LayoutRegistro kDispensa15{"15", {
    {"tipoRegistro", "TF", 2},
    PREFIXO_DISPENSA,
    {"tipoProcesso", "TF", 1},
    {"nroLote", "ST", 4},
    {"codItem", "ST", 15},
    {"vlCotPrecosUnitario", "VL4", 14},
    {"quantidade", "VL4", 14},
}};

// Layout of record 16, one per expected budget allocation of the process. idSubAcao is always
// written as a single space.
const LayoutRegistro kDispensa16{"16", {
    {"tipoRegistro", "TF", 2},
    PREFIXO_DISPENSA,
    {"tipoProcesso", "TF", 1},
    {"codOrgao", "TF", 2},
    {"codUnidadeSub", "ST", 5},
    {"codFuncao", "TF", 2},
    {"codSubFuncao", "ST", 3},
    {"codPrograma", "ST", 4},
    {"idAcao", "ST", 4},
    {"idSubAcao", "ST", 4},
    {"naturezaDespesa", "ST", 6},
    {"codFonteRecursos", "TF", 3},
    {"vlRecurso", "VL", 14},
}};

// Layout of record 17, one per merged winning item. Its 23 entries match the 23 values at 581: the
// supplier document, the state registration and three certificates, each with number, issue date
// and validity.
const LayoutRegistro kDispensa17{"17", {
    {"tipoRegistro", "TF", 2},
    PREFIXO_DISPENSA,
    {"tipoProcesso", "TF", 1},
    {"tipoDocumento", "TF", 1},
    {"nroDocumento", "ST", 14},
    {"nroInscricaoEstadual", "ST", 30},
    {"ufInscricaoEstadual", "TF", 2},
    {"nroCertidaoRegularidadeINSS", "ST", 30},
    {"dtEmissaoCertidaoRegularidadeINSS", "DS", 8},
    {"dtValidadeCertidaoRegularidadeINSS", "DS", 8},
    {"nroCertidaoRegularidadeFGTS", "ST", 30},
    {"dtEmissaoCertidaoRegularidadeFGTS", "DS", 8},
    {"dtValidadeCertidaoRegularidadeFGTS", "DS", 8},
    {"nroCNDT", "ST", 30},
    {"dtEmissaoCNDT", "DS", 8},
    {"dtValidadeCNDT", "DS", 8},
    {"nroLote", "ST", 4},
    {"codItem", "ST", 15},
    {"quantidade", "VL4", 14},
    {"vlItem", "VL4", 14},
}};

#undef PREFIXO_DISPENSA

// Lots in the order the database sorts their texts.
void ordenaSemRepetir(std::vector<QString>& v)
{
    // Sorting with comparaTextoBanco puts the lots in the database's text order. std::unique only
    // drops neighbours that compare equal, so this sort must come first. For example,
    // {"0002","0001","0002"} becomes {"0001","0002"}.
    std::sort(v.begin(), v.end(), [](const QString& a, const QString& b) { return comparaTextoBanco(a, b) < 0; });
    v.erase(std::unique(v.begin(), v.end(), [](const QString& a, const QString& b) { return comparaTextoBanco(a, b) == 0; }),
            v.end());
}

// ---- REGADESAO

// The lots of the items of each adhesion: items that stand from the last
// session, whose survey quote is the winning one.
QHash<int, std::vector<QString>> carregaLotesAdesao(MotorGeracao& e, const FiltroProcessos& f)
{
    // Maps each process NUMLIC to its lots, sorted and without repeats.
    QHash<int, std::vector<QString>> h;
    // The lot number is characters 5 to 8 of LOTELIC. Rows are kept only when SUBEM is '1', the
    // row belongs to the highest session of the process, the survey's GANHOU equals its CODIF, and
    // LOTELIC is not blank. f.sql is appended after a trailing "and", so it must be a complete
    // condition.
    db::ResultSet rs = e.AbreConsultaAux(
        QStringLiteral("select distinct cl.NUMLIC, substring(pl.LOTELIC from 5 for 4) as NROLOTE "
                       "  from CADLIC cl "
                       "  join CADPRO_FINAL f on f.NUMLIC = cl.NUMLIC "
                       "  join CADPROLIC pl on pl.NUMLIC = f.NUMLIC and pl.ITEM = f.ITEMP "
                       "  join CADEST es on es.CADPRO = pl.CADPRO "
                       "  join CADORC o on o.NUMLIC = cl.NUMLIC "
                       "  join ICADORC io on io.NUMORC = o.NUMORC and io.ITEM = f.ITEMP "
                       "  join VCADORC vo on vo.NUMORC = io.NUMORC and vo.ITEM = io.ITEM and vo.GANHOU = vo.CODIF "
                       " where f.SUBEM = '1' "
                       "   and f.ULT_SESSAO = (select max(se.SESSAO) from CADLIC_SESSAO se where se.NUMLIC = cl.NUMLIC) "
                       "   and coalesce(trim(pl.LOTELIC), '') <> '' and ") + f.sql,
        f.params);
    // Different LOTELIC values can share the same four characters, so a process can gather the
    // same lot more than once here. The cleanup happens in the next loop.
    while (rs.next())
        h[int(rs[0].toInt())].push_back(rs[1].toText());
    // The loop iterates the hash by reference, so each process's list is sorted and deduplicated
    // in place.
    for (std::vector<QString>& lotes : h)
        ordenaSemRepetir(lotes);
    return h;
}

// ---- DISPENSA

QString tipoProcessoDispensa(const QString& licit)
{
    // Exact, case-sensitive match on the LICIT text: "INEXIGIBILIDADE" gives "2", "DISPENSA" or
    // "OBRA DISPENSA" gives "1", and any other text, empty included, gives "0".
    if (licit == QLatin1String("INEXIGIBILIDADE"))
        return QStringLiteral("2");
    if (licit == QLatin1String("DISPENSA") || licit == QLatin1String("OBRA DISPENSA"))
        return QStringLiteral("1");
    return QStringLiteral("0");
}

// A dispensation of the month, as its winners' rows give it.
struct Dispensa {
    // numLic is the key the process is looked up by. ordem is copied from the month's process list
    // and decides the output order.
    int numLic = 0, ordem = 0;
    QString dataE, natureza, objeto, justificativa, razao;
    // Stays a null QString until a non-empty reason is taken. After that, a reason from another
    // winner replaces it only when that winner's code sorts lower under comparaTextoBanco.
    QString razaoDe;    // the winner whose reason is kept
    bool porLote = false;
};

// Pairs each generator's name with the list of layouts it writes, in record order.
const DeclaraLayouts kLayoutsRegadesao{"AcompMens_REGADESAO", {&kRegadesao10, &kRegadesao11}};
const DeclaraLayouts kLayoutsDispensa{"AcompMens_DISPENSA", {&kDispensa10, &kDispensa11, &kDispensa12, &kDispensa13, &kDispensa14, &kDispensa15, &kDispensa16, &kDispensa17}};

// The earliest publication of a process: DTPUB goes into data and TIPOPUBL into veiculo.
struct Publicacao {
    QString data, veiculo;
};

// An item that stands, with its planned row and its winner.
struct ItemDispensa {
    // lote is empty for items outside any lot, because of the coalesce in the query. vaMed and
    // valorItem are already formatted with four decimals, while quantidade stays a Decimal so that
    // merged winners can add it up.
    QString lote, codItem, vaMed, valorItem;
    Decimal quantidade;
    // nroItem is ITEM_AG or ITEMP depending on agrupado. itemPlanejado is always the planned row's
    // ITEM, and it is what records 12 and 15 are deduplicated by.
    qint64 nroItem = 0, itemPlanejado = 0;
    bool noLevantamento = false;   // the survey splits it over expense records
    // codif comes from chave and is the key used for certificates, the reason choice and merging.
    // digitos holds only the numerals of the supplier's document number.
    QString codif, nome, inscricao, uf;
    DocumentoFornecedor documento;
    QString digitos;
};

// Returns, for each process, one entry per awarded proposal item of its last session (SUBEM '1'),
// together with the winning supplier's data. agrupado only changes which column supplies the item
// number.
QHash<int, std::vector<ItemDispensa>> carregaItensDispensa(MotorGeracao& e, const FiltroProcessos& f, bool agrupado)
{
    QHash<int, std::vector<ItemDispensa>> h;
    // With grouped items, several planned rows can share one ITEM_AG, and the merge at 554 then
    // adds their quantities together.
    const QString nroItem = agrupado ? QStringLiteral("pl.ITEM_AG") : QStringLiteral("f.ITEMP");
    db::ResultSet rs = e.AbreConsultaAux(
        QStringLiteral("select f.NUMLIC, coalesce(substring(pp.LOTELIC from 5 for 4), '') as NROLOTE, ") + nroItem +
            QStringLiteral(" as NROITEM, pl.ITEM, pl.CADPRO, pl.VAMED1, pl.QUAN1, f.VATOF, f.CODIF, d.CODTIP, d.INSMF, d.INEST, d.UF, d.NOME, "
                           "       case when exists (select 1 from CADORC o "
                           "                           join ICADORC io on io.NUMORC = o.NUMORC "
                           "                           join ICADORC_FIC fi on fi.NUMORC = io.NUMORC and fi.ITEM = io.ITEM "
                           "                           join DESDIS dd on dd.FICHA = fi.FICHA "
                           "                          where o.NUMLIC = f.NUMLIC and io.ITEM = pp.ITEMP) "
                           "            then 1 else 0 end as NOLEVANTAMENTO "
                           "  from CADLIC cl "
                           "  join CADPRO_FINAL f on f.NUMLIC = cl.NUMLIC "
                           "  join CADPRO_PROPOSTA pp on pp.NUMLIC = f.NUMLIC and pp.SESSAO = f.ULT_SESSAO "
                           "                         and pp.CODIF = f.CODIF and pp.ITEMP = f.ITEMP "
                           "  join CADPROLIC pl on pl.NUMLIC = f.NUMLIC and pl.ITEM = pp.ITEMP "
                           "  join DESFOR d on d.CODIF = f.CODIF "
                           "  join CADEST es on es.CADPRO = pl.CADPRO "
                           " where f.SUBEM = '1' and ") + f.sql,
        f.params);
    // The names must be given in the same order as the structured binding. A name missing from the
    // query would leave that index wrong.
    const auto [numlic, nrolote, nroitem, item, cadpro, vamed1, quan1, vatof, codif, codtip, insmf, inest, uf, nome, levantamento] =
        rs.columnIndexes("NUMLIC", "NROLOTE", "NROITEM", "ITEM", "CADPRO", "VAMED1", "QUAN1", "VATOF", "CODIF", "CODTIP", "INSMF",
                         "INEST", "UF", "NOME", "NOLEVANTAMENTO");
    // Each row gets its own ItemDispensa, which is moved into its process's list.
    while (rs.next()) {
        ItemDispensa i;
        i.lote = rs[nrolote].toText();
        i.nroItem = rs[nroitem].toInt();
        i.itemPlanejado = rs[item].toInt();
        i.codItem = rs[cadpro].toText();
        // VAMED1 and VATOF are formatted once here with four decimals. This fixes the text that
        // the merge at 556 compares for valorItem.
        i.vaMed = FormataNumero(4, valorDe(rs[vamed1]));
        i.quantidade = valorDe(rs[quan1]);
        i.valorItem = FormataNumero(4, valorDe(rs[vatof]));
        // NOLEVANTAMENTO is 1 when some survey row of the same process and item has expense
        // records (ICADORC_FIC joined to DESDIS). Only such items reach record 13.
        i.noLevantamento = rs[levantamento].toInt() == 1;
        i.codif = chave(rs[codif]);
        i.inscricao = rs[inest].toText();
        i.uf = rs[uf].toText();
        i.nome = rs[nome].toText();
        // The document type and number come from CODTIP and INSMF, and codif is passed along with
        // them.
        i.documento = documentoFornecedor(rs[codtip].toText(), rs[insmf].toText(), i.codif);
        i.digitos = SoNumeros(i.documento.numero);
        h[int(rs[numlic].toInt())].push_back(std::move(i));
    }
    // Lot, item number, then planned item and winner.
    for (std::vector<ItemDispensa>& itens : h)
        std::sort(itens.begin(), itens.end(), [](const ItemDispensa& a, const ItemDispensa& b) {
            // Lot first, then item number. This places rows with the same (lot, item number) next
            // to each other, which the unique at 526 relies on. Planned item and supplier come
            // next, which fixes which row the loop at 510 keeps as the first for each planned
            // item.
            if (const int c = comparaTextoBanco(a.lote, b.lote))
                return c < 0;
            if (a.nroItem != b.nroItem)
                return a.nroItem < b.nroItem;
            if (a.itemPlanejado != b.itemPlanejado)
                return a.itemPlanejado < b.itemPlanejado;
            return comparaTextoBanco(a.codif, b.codif) < 0;
        });
    return h;
}

} // namespace

// Returns without writing anything when IniciaArquivo refuses the file.
void AcompMens_REGADESAO(MotorGeracao& e)
{
    if (!e.IniciaArquivo(QStringLiteral("4.18 REGADESAO - Adesão a Registro de Preços")))
        return;
    const RemittanceSession& s = e.sessao();
    // Starts from every modality of the month and narrows down to processes that are both price
    // registrations and adhesions (REGISTROPRECO and CARONA 'S'). carregaLotesAdesao at 356 reuses
    // the same filter.
    ProcessosDoMes processos(e, Modalidades::Todas);
    FiltroProcessos f = processos.filtro();
    f.sql += QStringLiteral(" and cl.REGISTROPRECO = 'S' and cl.CARONA = 'S' ");

    // One row per survey of each adhesion with a last registration document.
    Consulta& q = e.AbreConsulta(
        QStringLiteral("select cl.NUMLIC, o.NUMORC, substring(o.NUMORC from 2 for 4) as NROPROCESSOADESAO, cl.DTORD, te.NOME, "
                       "       cl.LICIT, cl.NUMPRO, r.DTPRAZO, cl.DISCR, "
                       "       (select min(p.DTPUB) from PUBLICLIC p where p.NUMLIC = cl.NUMLIC) as DTPUBLICACAO, "
                       "       case when ") + kProcessoPorLote + QStringLiteral(" then 1 else 0 end as PORLOTE "
                       "  from CADLIC cl "
                       "  join CADORC o on o.NUMLIC = cl.NUMLIC "
                       "  join REGPRECODOC r on r.NUMLIC = cl.NUMLIC and r.ULTIMA = 'S' "
                       "  left join TABEMPRESA te on te.EMPRESA = cl.EMPRESA "
                       " where ") + f.sql,
        f.params);
    // One adhesion per survey row of a listed process. numero is characters 2 to 5 of NUMORC.
    struct Adesao {
        int numLic = 0, ordem = 0;
        QString numOrc, numero, dtOrd, orgaoGerenciador, modalidade, numPro, validade, objeto, publicacao;
        bool porLote = false;
    };
    // The indexes are looked up by column name, in the order of this binding.
    const auto [numlic, numorc, nroadesao, dtord, nome, licit, numpro, dtprazo, discr, dtpub, porlote] =
        q.indices("NUMLIC", "NUMORC", "NROPROCESSOADESAO", "DTORD", "NOME", "LICIT", "NUMPRO", "DTPRAZO", "DISCR", "DTPUBLICACAO",
                  "PORLOTE");
    std::vector<Adesao> adesoes;
    // Every pass ends with e.ProximoRegistro(), including the rows that are skipped.
    while (!q.Eof()) {
        Adesao a;
        a.numLic = int(q[numlic].toInt());
        a.numOrc = chave(q[numorc]);
        a.numero = q.texto(nroadesao);
        a.dtOrd = q.texto(dtord);
        a.orgaoGerenciador = q.texto(nome);
        // The modality code is "2" when LICIT starts with "PREGÃO" (for example "PREGÃO
        // ELETRÔNICO") and "1" for any other text.
        a.modalidade = q.texto(licit).startsWith(QStringLiteral("PREGÃO")) ? QStringLiteral("2") : QStringLiteral("1");
        a.numPro = SoNumeros(q.texto(numpro));
        a.validade = q.texto(dtprazo);
        a.objeto = RemoveQuebrasLinha(q.texto(discr));
        a.publicacao = q.texto(dtpub);
        a.porLote = q[porlote].toInt() == 1;
        // Surveys of processes missing from the month's list are dropped. The ones kept take that
        // process's ordem.
        if (const ProcessoLicitacao* p = processos.processo(a.numLic)) {
            a.ordem = p->ordem;
            adesoes.push_back(std::move(a));
        }
        e.ProximoRegistro();
    }
    // Ordered by process order, then by the NUMORC text, so several surveys of one process always
    // come out in the same order.
    std::sort(adesoes.begin(), adesoes.end(), [](const Adesao& x, const Adesao& y) {
        return x.ordem != y.ordem ? x.ordem < y.ordem : comparaTextoBanco(x.numOrc, y.numOrc) < 0;
    });

    // The responsible for adhesions: the first of phase 0 on duty in the month.
    const ResponsaveisFase responsaveis(e);
    const ResponsavelFase* faseZero = nullptr;
    for (const ResponsavelFase& r : responsaveis.todos())
        if (r.fase == 0) {
            faseZero = &r;
            break;
        }
    const QString cpf = faseZero ? SoNumeros(faseZero->cpf) : QString();
    // Lots are keyed by process, so each survey of the same process writes the same record 11
    // lines.
    const QHash<int, std::vector<QString>> lotes = carregaLotesAdesao(e, f);

    for (const Adesao& a : adesoes) {
        // An adhesion is only kept when processo() finds its process at 337, so the pointer is
        // dereferenced here without a check.
        const ProcessoLicitacao& p = *processos.usa(a.numLic);
        // The error is logged, and record 10 is still written below with an empty CPF.
        if (!faseZero)
            e.RegistraErro(QStringLiteral("CPF do Responsável pela Adesão a Registro de Preço"),
                           QStringLiteral("Não informado para processo: ") + a.numero + QLatin1Char('/') + p.exercicio,
                           QStringLiteral("Informar em: Configurações > Resp.Licitação > fase 0."));
        // dtOrd fills both the opening date and the registration record date, and p.exercicio
        // fills both fiscal years. naturezaProcedimento and descontoTabela are always "1", and
        // processoPorLote is "1" or "2".
        e.GravaRegistro(kRegadesao10, {QStringLiteral("10"), s.CodOrgao, p.codUnidade, a.numero, p.exercicio, a.dtOrd,
                                       a.orgaoGerenciador, p.exercicio, p.numero, a.modalidade, a.numPro, a.dtOrd, a.validade,
                                       QStringLiteral("1"), a.publicacao, a.objeto, cpf, QStringLiteral("1"),
                                       a.porLote ? QStringLiteral("1") : QStringLiteral("2")});
        // Lot records depend only on the lots found, not on the porLote flag, so an adhesion not
        // flagged by lot that still has lotted items writes them.
        if (const auto l = lotes.constFind(a.numLic); l != lotes.cend())
            for (const QString& lote : *l)
                e.GravaRegistro(kRegadesao11, {QStringLiteral("11"), s.CodOrgao, p.codUnidade, a.numero, p.exercicio, lote,
                                               QStringLiteral("LOTE NRO: ") + lote});
    }
    // When the month produced no line at all, a record 99 goes out, so the file is never left
    // without records.
    if (e.linhasGravadas() == 0)
        e.GravaRegistro99();
    e.FinalizaArquivo();
}

// Returns without writing when IniciaArquivo refuses the file. The rest writes, process by
// process, records 10 through 17 in that order.
void AcompMens_DISPENSA(MotorGeracao& e)
{
    if (!e.IniciaArquivo(QStringLiteral("4.19 DISPENSA - Dispensa ou Inexigibilidade")))
        return;
    const RemittanceSession& s = e.sessao();
    // Read once and passed to carregaItensDispensa, where it chooses which item number the records
    // carry.
    const bool agrupado = e.UsaItemAgrupado();
    ProcessosDoMes processos(e, Modalidades::Dispensas);
    FiltroProcessos f = processos.filtro();
    // A works dispensation whose execution is reported with the works ('1')
    // is left out; a flag left empty or blank counts as '2'.
    f.sql += QStringLiteral(" and coalesce(trim(cl.EXECUCAO_OBRA), '') in ('', '2') ");

    // The processes with an item that stands, once per winner taking part.
    Consulta& q = e.AbreConsulta(
        QStringLiteral("select distinct cl.NUMLIC, pl.CODIF, cl.DATAE, coalesce(cl.ESPECIETCE, '2') as NATUREZAOBJETO, "
                       "       substring(cl.DISCR from 1 for 250) as OBJETO, substring(cl.DETALHE from 1 for 250) as JUSTIFICATIVA, "
                       "       substring(pl.OBS from 1 for 250) as RAZAO, "
                       "       case when ") + kProcessoPorLote + QStringLiteral(" then 1 else 0 end as PORLOTE "
                       "  from CADLIC cl "
                       "  join CADPRO_FINAL f on f.NUMLIC = cl.NUMLIC "
                       "  join CADPRO_PROPOSTA pp on pp.NUMLIC = f.NUMLIC and pp.SESSAO = f.ULT_SESSAO "
                       "                         and pp.CODIF = f.CODIF and pp.ITEMP = f.ITEMP "
                       "  join PROLIC pl on pl.NUMLIC = f.NUMLIC and pl.CODIF = f.CODIF "
                       " where f.SUBEM = '1' and ") + f.sql,
        f.params);
    // The indexes are looked up by name, in binding order.
    const auto [numlic, codif, datae, natureza, objeto, justificativa, razao, porlote] =
        q.indices("NUMLIC", "CODIF", "DATAE", "NATUREZAOBJETO", "OBJETO", "JUSTIFICATIVA", "RAZAO", "PORLOTE");
    // A process is written once, with the first reason given by its
    // winners in supplier order.
    QHash<int, Dispensa> porNumLic;
    while (!q.Eof()) {
        const int n = int(q[numlic].toInt());
        // Rows of processes outside the month's list are skipped, but the query still advances
        // past them.
        if (const ProcessoLicitacao* p = processos.processo(n)) {
            const QString fornecedor = chave(q[codif]);
            const QString motivo = q.texto(razao);
            auto it = porNumLic.find(n);
            if (it == porNumLic.end()) {
                Dispensa d;
                d.numLic = n;
                d.ordem = p->ordem;
                d.dataE = q.texto(datae);
                d.natureza = q.texto(natureza);
                d.objeto = q.texto(objeto);
                d.justificativa = q.texto(justificativa);
                d.porLote = q[porlote].toInt() == 1;
                it = porNumLic.insert(n, d);
            }
            // Keeps the non-empty reason of the winner whose code sorts lowest, whatever the row
            // order. For example, winner "0007" with reason A and "0003" with reason B keep B.
            // When no winner gives a reason, razao stays empty and 472 reports it.
            if (!EstaVazio(motivo) && (it->razaoDe.isNull() || comparaTextoBanco(fornecedor, it->razaoDe) < 0)) {
                it->razao = motivo;
                it->razaoDe = fornecedor;
            }
        }
        e.ProximoRegistro();
    }
    // The pointers point into porNumLic, which is not changed afterwards, so they stay valid while
    // the records are written.
    std::vector<const Dispensa*> dispensas;
    for (const Dispensa& d : porNumLic)
        dispensas.push_back(&d);
    std::sort(dispensas.begin(), dispensas.end(), [](const Dispensa* a, const Dispensa* b) { return a->ordem < b->ordem; });

    // The first publication of each process.
    QHash<int, Publicacao> publicacoes;
    {
        // Ordering by NUMLIC and DTPUB makes each process's first row its earliest publication,
        // and the contains check keeps only that row.
        db::ResultSet rs = e.AbreConsultaAux(QStringLiteral("select p.NUMLIC, p.DTPUB, p.TIPOPUBL "
                                                            "  from CADLIC cl "
                                                            "  join PUBLICLIC p on p.NUMLIC = cl.NUMLIC "
                                                            " where ") + f.sql +
                                                 QStringLiteral(" order by p.NUMLIC, p.DTPUB"),
                                             f.params);
        while (rs.next()) {
            const int n = int(rs[0].toInt());
            if (!publicacoes.contains(n))
                publicacoes.insert(n, {rs[1].toText(), rs[2].toText()});
        }
    }
    // Everything the loop below needs is loaded once for all processes with the same filter, then
    // looked up by NUMLIC.
    const QHash<int, std::vector<ItemDispensa>> itens = carregaItensDispensa(e, f, agrupado);
    const QHash<int, std::vector<DotacaoPrevista>> dotacoes = dotacoesPrevistas(e, f);
    // Certificates are loaded for the winners selected by sqlVencedores over the same filter and
    // parameters.
    const CertidoesFornecedores certidoes(e, sqlVencedores(f), f.params);
    const ResponsaveisFase responsaveis(e);

    // Checks each supplier document written to record 17, with the process as context.
    ConfereDocumentos documentos(e, QStringLiteral("DISPENSA"));
    // The value that record 15 always gets for nroLote.
    const QString vazio;
    // Stands for a missing certificate. It is static so that the reference the lambda at 567
    // returns outlives the call.
    static const Certidao nenhuma;
    // The markers that primeiraCom looks for in a supplier's certificates to tell INSS, FGTS and
    // CNDT apart.
    const QString cInss = QStringLiteral("(INSS)"), cFgts = QStringLiteral("(FGTS)"), cCndt = QStringLiteral("(CNDT)");

    for (const Dispensa* d : dispensas) {
        const ProcessoLicitacao& p = *processos.usa(d->numLic);
        // Worked out once per process and repeated in every record, because tipoProcesso appears
        // in all of them.
        const QString tipo = tipoProcessoDispensa(p.licit);
        const QString processo = p.numero + QLatin1Char('/') + p.exercicio;
        // value() returns an empty Publicacao for a process with no publication, so both the date
        // and the vehicle check below then report errors.
        const Publicacao publicacao = publicacoes.value(d->numLic);

        // These checks only log errors: record 10 is written whether they pass or not.
        if (EstaVazio(d->justificativa))
            e.RegistraErro(QStringLiteral("Justificativa da Dispensa"),
                           QStringLiteral("Justificativa da Dispensa deve ser informado: ") + processo,
                           QStringLiteral("Informar em: COMPRAS > Cad.Licitação > Aba Informações > Campo Detalhamento do Objeto "));
        if (EstaVazio(d->razao))
            e.RegistraErro(QStringLiteral("Razão da escolha do Fornecedor da Dispensa"),
                           QStringLiteral("Razão da escolha do Fornecedor da Dispensa deve ser informado: ") + processo,
                           QStringLiteral("Informar em: COMPRAS > Cad.Licitação > Fase Proponentes/Credenciamento > Campo Motivo "));
        if (EstaVazio(publicacao.data))
            e.RegistraErro(QStringLiteral("Data de Publicação"),
                           QStringLiteral("Data de Publicação do Termo de Ratificação da Dispensa/Inexigibilidade deve ser informado: ") +
                               processo,
                           QStringLiteral("Informar em: COMPRAS > Cad.Licitação > Publicações "));
        if (EstaVazio(publicacao.veiculo))
            e.RegistraErro(QStringLiteral("Veículo de divulgação"),
                           QStringLiteral("Nome do veículo de divulgação da Dispensa deve ser informado: ") + processo,
                           QStringLiteral("Informar em: COMPRAS > Cad.Licitação > Publicações  "));

        // Every record of the process carries the process's budget unit, the
        // key its children are matched to their record 10 by.
        e.GravaRegistro(kDispensa10, {QStringLiteral("10"), s.CodOrgao, p.codUnidade, p.exercicio, p.numero, tipo, d->dataE,
                                      d->natureza, RemoveQuebrasLinha(d->objeto), RemoveQuebrasLinha(d->justificativa),
                                      RemoveQuebrasLinha(d->razao), publicacao.data, publicacao.veiculo,
                                      d->porLote ? QStringLiteral("1") : QStringLiteral("2")});

        // A process with no awarded item gets the empty semItens. Records 11, 12, 13, 15 and 17
        // then write nothing, while 14 and 16 can still appear.
        const auto i = itens.constFind(d->numLic);
        const std::vector<ItemDispensa> semItens;
        const std::vector<ItemDispensa>& doProcesso = i == itens.cend() ? semItens : *i;

        // Lots are taken from the items and put in database text order without repeats. An empty
        // lot text would be written too, as "LOTE NRO: ".
        if (d->porLote) {
            std::vector<QString> lotes;
            for (const ItemDispensa& item : doProcesso)
                lotes.push_back(item.lote);
            ordenaSemRepetir(lotes);
            for (const QString& lote : lotes)
                e.GravaRegistro(kDispensa11, {QStringLiteral("11"), s.CodOrgao, p.codUnidade, p.exercicio, p.numero, tipo, lote,
                                              QStringLiteral("LOTE NRO: ") + lote});
        }

        // The planned items of the awarded ones, each once.
        std::vector<const ItemDispensa*> planejados;
        {
            // Keeps the first row of each planned item in the order set at 281. If planned item 7
            // was awarded to two winners, it gives one record 12 and one record 15, both from the
            // row that sorts first.
            QSet<qint64> vistos;
            for (const ItemDispensa& item : doProcesso)
                if (!vistos.contains(item.itemPlanejado)) {
                    vistos.insert(item.itemPlanejado);
                    planejados.push_back(&item);
                }
        }
        // Product codes are reduced to their numerals before writing.
        for (const ItemDispensa* item : planejados)
            e.GravaRegistro(kDispensa12, {QStringLiteral("12"), s.CodOrgao, p.codUnidade, p.exercicio, p.numero, tipo,
                                          SoNumeros(item->codItem), QString::number(item->nroItem)});

        // Only items on the expense survey count. After the filter the (lot, item number) pairs
        // are still adjacent, so unique turns (0001,3),(0001,3),(0002,1) into two records.
        if (d->porLote) {
            std::vector<std::pair<QString, qint64>> loteItem;
            for (const ItemDispensa& item : doProcesso)
                if (item.noLevantamento)
                    loteItem.emplace_back(item.lote, item.nroItem);
            loteItem.erase(std::unique(loteItem.begin(), loteItem.end()), loteItem.end());
            for (const auto& [lote, nro] : loteItem)
                e.GravaRegistro(kDispensa13, {QStringLiteral("13"), s.CodOrgao, p.codUnidade, p.exercicio, p.numero, tipo, lote,
                                              QString::number(nro)});
        }

        // The responsibles of phases 1 to 7 on duty on the homologation date.
        for (const ResponsavelFase& r : responsaveis.todos())
            if (r.fase > 0 && r.fase < 8 && r.cobre(p.dataHomologacao))
                e.GravaRegistro(kDispensa14, {QStringLiteral("14"), s.CodOrgao, p.codUnidade, p.exercicio, p.numero, tipo,
                                              QString::number(r.fase), SoNumeros(r.cpf)});

        // Unit price and quantity come from the row kept at 510, not from a sum.
        for (const ItemDispensa* item : planejados)
            e.GravaRegistro(kDispensa15, {QStringLiteral("15"), s.CodOrgao, p.codUnidade, p.exercicio, p.numero, tipo, vazio,
                                          SoNumeros(item->codItem), item->vaMed, FormataNumero(4, item->quantidade)});

        // Processes with no expected allocation write no record 16. codOrgao repeats the session's
        // organ code.
        if (const auto dt = dotacoes.constFind(d->numLic); dt != dotacoes.cend())
            for (const DotacaoPrevista& dot : *dt)
                e.GravaRegistro(kDispensa16, {QStringLiteral("16"), s.CodOrgao, p.codUnidade, p.exercicio, p.numero, tipo,
                                              s.CodOrgao, dot.unidade, dot.funcao, dot.subFuncao, dot.programa, dot.acao,
                                              QStringLiteral(" "), dot.natureza, dot.fonte, dot.valor});

        // The winners, each item once, the quantity of its planned rows summed.
        struct Vencedor {
            // Points into doProcesso, which lives through this iteration.
            const ItemDispensa* item;
            Decimal quantidade;
        };
        std::vector<Vencedor> vencedores;
        // Rows that match on lot, item number, supplier, product code and formatted value merge
        // into one. For example, two planned rows under grouped item 4, quantities 10 and 5,
        // become one record 17 with 15.0000. The search is linear in the winners found so far.
        for (const ItemDispensa& item : doProcesso) {
            auto igual = [&](const Vencedor& v) {
                return v.item->lote == item.lote && v.item->nroItem == item.nroItem && v.item->codif == item.codif &&
                       v.item->codItem == item.codItem && v.item->valorItem == item.valorItem;
            };
            const auto it = std::find_if(vencedores.begin(), vencedores.end(), igual);
            if (it == vencedores.end())
                vencedores.push_back({&item, item.quantidade});
            else
                it->quantidade += item.quantidade;
        }
        for (const Vencedor& v : vencedores) {
            const ItemDispensa& item = *v.item;
            // The first certificate of the supplier carrying the marker, or nenhuma when there is
            // none.
            auto certidao = [&](const QString& marcador) -> const Certidao& {
                const Certidao* c = certidoes.primeiraCom(item.codif, marcador);
                return c ? *c : nenhuma;
            };
            // A state registration needs its state: without one the field goes out blank.
            if (!EstaVazio(item.inscricao) && EstaVazio(item.uf))
                e.RegistraErro(QStringLiteral("UF da Inscrição Estadual"),
                               QStringLiteral("Não informada para o fornecedor: ") + item.codif,
                               QStringLiteral("Informar em: Cadastros > Fornecedores > UF"));
            // Each certificate is looked up again for every item of the same supplier.
            const Certidao& inss = certidao(cInss);
            const Certidao& fgts = certidao(cFgts);
            const Certidao& cndt = certidao(cCndt);
            // Runs once per record 17, so a supplier with several items is checked each time.
            documentos.confere(QStringLiteral("PROCESSO ") + processo, QStringLiteral("FORNECEDOR"), item.documento, item.codif,
                               item.nome);
            // The quantity is the merged sum, and vlItem is the winner's value formatted at 266.
            e.GravaRegistro(kDispensa17, {QStringLiteral("17"), s.CodOrgao, p.codUnidade, p.exercicio, p.numero, tipo,
                                          item.documento.tipo, item.digitos, item.inscricao, item.uf, inss.numero, inss.emissao,
                                          inss.validade, fgts.numero, fgts.emissao, fgts.validade, cndt.numero, cndt.emissao,
                                          cndt.validade, item.lote, SoNumeros(item.codItem), FormataNumero(4, v.quantidade),
                                          item.valorItem});
        }
    }
    // As in REGADESAO, record 99 is written only when no other line came out this month.
    if (e.linhasGravadas() == 0)
        e.GravaRegistro99();
    e.FinalizaArquivo();
}

} // namespace sicom
