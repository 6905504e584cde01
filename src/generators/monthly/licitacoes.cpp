// ITEM, REGLIC and ABERLIC: the catalogue items registered or changed in the
// month, the municipal decrees that regulate procurement, and the opening of
// each competitive process homologated in the month with its lots, items,
// price survey and budget allocations.

#include "generators/monthly/acomp_mens.h"

#include "engine/motor.h"
#include "generators/registry.h"
#include "format/helpers.h"
#include "generators/comum.h"
#include "generators/monthly/processos.h"

#include <QHash>

#include <algorithm>
#include <vector>

namespace sicom {
namespace {

// Each entry is a field name, a type code and a width. GravaRegistro gets one value per field,
// position by position, so the value lists in AcompMens_ITEM must keep this order and count.
const LayoutRegistro kItem10{"10", {
    {"tipoRegistro", "TF", 2},
    {"codItem", "ST", 15},
    {"dscItem", "ST", 1000},
    {"unidadeMedida", "ST", 50},
    {"tipoCadastro", "TF", 1},
    {"justificativaAlteracao", "ST", 100},
}};

// AcompMens_REGLIC fills codOrgao from the session rather than from the query. The other four
// values come straight from CADLIC.
const LayoutRegistro kReglic10{"10", {
    {"tipoRegistro", "TF", 2},
    {"codOrgao", "TF", 2},
    {"tipoDecreto", "TF", 1},
    {"nroDecretoMunicipal", "ST", 8},
    {"dataDecretoMunicipal", "DS", 8},
    {"dataPublicacaoDecretoMunicipal", "DS", 8},
}};

// 32 fields. AcompMens_ABERLIC passes 32 values in this order. Adding, removing or moving a field
// here means changing that list at the same position.
const LayoutRegistro kAberlic10{"10", {
    {"tipoRegistro", "TF", 2},
    {"codOrgaoResp", "TF", 2},
    {"codUnidadeSubResp", "ST", 5},
    {"exercicioLicitacao", "ST", 4},
    {"nroProcessoLicitatorio", "ST", 12},
    {"codModalidadeLicitacao", "TF", 1},
    {"nroModalidade", "ST", 10},
    {"naturezaProcedimento", "TF", 1},
    {"dtAbertura", "DS", 8},
    {"dtEditalConvite", "DS", 8},
    {"dtPublicacaoEditalDO", "DS", 8},
    {"dtPublicacaoEditalVeiculo1", "DS", 8},
    {"veiculo1Publicacao", "SE", 50},
    {"dtPublicacaoEditalVeiculo2", "DS", 8},
    {"veiculo2Publicacao", "ST", 50},
    {"dtRecebimentoDoc", "DS", 8},
    {"tipoLicitacao", "ST", 1},
    {"naturezaObjeto", "ST", 1},
    {"objeto", "SE", 500},
    {"regimeExecucaoObras", "ST", 1},
    {"nroConvidado", "ST", 3},
    {"clausulaProrrogacao", "SE", 250},
    {"unidadeMedidaPrazoExecucao", "ST", 1},
    {"prazoExecucao", "ST", 4},
    {"formaPagamento", "SE", 80},
    {"criterioAceitabilidade", "SE", 80},
    {"indicador1", "ST", 1},
    {"processoPorLote", "ST", 1},
    {"indicador3", "ST", 1},
    {"indicador4", "ST", 1},
    {"indicador5", "ST", 1},
    {"indicador6", "ST", 1},
}};

// Every child record starts with the process prefix of its record 10.
#define PREFIXO_PROCESSO                  \
    {"codOrgaoResp", "TF", 2},            \
    {"codUnidadeSubResp", "ST", 5},       \
    {"exercicioLicitacao", "ST", 4},      \
    {"nroProcessoLicitatorio", "ST", 12}

// One record 11 per lot of an awarded last-session bid. The number is repeated in dscLote after a
// fixed label.
const LayoutRegistro kAberlic11{"11", {
    {"tipoRegistro", "TF", 2},
    PREFIXO_PROCESSO,
    {"nroLote", "ST", 4},
    {"dscLote", "SE", 250},
}};

// One record 12 per row of carregaItens. The lot is not part of this record.
const LayoutRegistro kAberlic12{"12", {
    {"tipoRegistro", "TF", 2},
    PREFIXO_PROCESSO,
    {"codItem", "ST", 15},
    {"nroItem", "ST", 5},
}};

// One record 13 per distinct pair of lot and item code. Items without a lot never produce it.
const LayoutRegistro kAberlic13{"13", {
    {"tipoRegistro", "TF", 2},
    PREFIXO_PROCESSO,
    {"nroLote", "ST", 4},
    {"codItem", "ST", 15},
}};

// The layout puts the unit price before the quantity, while Cotacao stores quantidade before
// valor. The writer passes cot.valor, then cot.quantidade, to match this order.
const LayoutRegistro kAberlic14{"14", {
    {"tipoRegistro", "TF", 2},
    PREFIXO_PROCESSO,
    {"nroLote", "ST", 4},
    {"codItem", "ST", 15},
    {"dtCotacao", "DS", 8},
    {"vlCotPrecosUnitario", "VL4", 14},
    {"quantidade", "VL4", 14},
    {"vlMinAlienBens", "VL", 14},
}};

// codOrgao appears twice: once in the process prefix and once for the allocation. The writer fills
// both from the session.
const LayoutRegistro kAberlic16{"16", {
    {"tipoRegistro", "TF", 2},
    PREFIXO_PROCESSO,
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

// The layouts each file is checked against once packed.
const DeclaraLayouts kLayoutsItem{"AcompMens_ITEM", {&kItem10}};
// Each name matches the generator function that writes the file.
const DeclaraLayouts kLayoutsReglic{"AcompMens_REGLIC", {&kReglic10}};
// Lists the six record kinds that AcompMens_ABERLIC writes: 10, 11, 12, 13, 14 and 16. No record
// 15 is declared or written.
const DeclaraLayouts kLayoutsAberlic{"AcompMens_ABERLIC", {&kAberlic10, &kAberlic11, &kAberlic12, &kAberlic13, &kAberlic14, &kAberlic16}};

#undef PREFIXO_PROCESSO

// ---- ABERLIC: the children of the month's processes, each read once

struct Lote {
    // The four characters that start at the fifth character of the bid's LOTELIC. The value is
    // empty when LOTELIC is shorter than five characters.
    QString numero;
};

struct ItemProcesso {
    QString lote;       // lot number, empty when the item has none
    QString item;       // CADPRO.ITEM
    QString codItem;    // CADPRO.CADPRO
};

// quantidade and valor are already formatted through FormataNumero(4, ...). lote is empty when the
// planned row has no LOTELIC.
struct Cotacao {
    QString lote, codItem, data, quantidade, valor;
};

// The lots of the items awarded in the last session, in lot order.
QHash<int, std::vector<Lote>> carregaLotes(MotorGeracao& e, const FiltroProcessos& f)
{
    // Keyed by NUMLIC. Each vector keeps the query's row order, so lots come out in text order per
    // process even though the hash itself is unordered.
    QHash<int, std::vector<Lote>> h;
    // The final row is matched to its own bid (same supplier CODIF and item ITEMP) in its last
    // session (ULT_SESSAO). f.sql follows an "and", so it must be a complete condition over cl.
    // Its params bind in order after the literal ones. distinct makes a lot appear once per
    // process, however many items it holds.
    db::ResultSet rs = e.AbreConsultaAux(
        QStringLiteral("select distinct cl.NUMLIC, coalesce(substring(pp.LOTELIC from 5 for 4), '') as NROLOTE "
                       "  from CADLIC cl "
                       "  join CADPRO_FINAL f on f.NUMLIC = cl.NUMLIC "
                       "  join CADPRO_PROPOSTA pp on pp.NUMLIC = f.NUMLIC and pp.SESSAO = f.ULT_SESSAO "
                       "                         and pp.CODIF = f.CODIF and pp.ITEMP = f.ITEMP "
                       " where f.SUBEM = '1' and pp.LOTELIC is not null and ") + f.sql +
            QStringLiteral(" order by 1, 2"),
        f.params);
    // The first row of a process creates its vector through operator[]. Later rows append to it.
    while (rs.next())
        h[int(rs[0].toInt())].push_back({rs[1].toText()});
    return h;
}

// The items that stand, with the lot of their last-session bid, in lot, item
// and code order.
QHash<int, std::vector<ItemProcesso>> carregaItens(MotorGeracao& e, const FiltroProcessos& f)
{
    // Same keying and row-order rule as carregaLotes.
    QHash<int, std::vector<ItemProcesso>> h;
    // The left join keeps items whose last-session bid is not found; their lot comes out empty
    // through the coalesce. Ordering by lot first puts the lot-less items (empty text) before the
    // numbered lots.
    db::ResultSet rs = e.AbreConsultaAux(
        QStringLiteral("select distinct cl.NUMLIC, coalesce(substring(pp.LOTELIC from 5 for 4), '') as NROLOTE, "
                       "       c.ITEM, c.CADPRO "
                       "  from CADLIC cl "
                       "  join CADPRO c on c.NUMLIC = cl.NUMLIC "
                       "  left join CADPRO_PROPOSTA pp on pp.NUMLIC = c.NUMLIC and pp.SESSAO = c.ULT_SESSAO "
                       "                              and pp.CODIF = c.CODIF and pp.ITEMP = c.ITEMP "
                       " where c.SUBEM = '1' and ") + f.sql +
            QStringLiteral(" order by 1, 2, 3, 4"),
        f.params);
    while (rs.next())
        h[int(rs[0].toInt())].push_back({rs[1].toText(), rs[2].toText(), rs[3].toText()});
    return h;
}

// The price survey: each planned item with the survey date, its average
// price and the quantity summed over the planned rows that share them.
QHash<int, std::vector<Cotacao>> carregaCotacoes(MotorGeracao& e, const FiltroProcessos& f)
{
    // Keyed by NUMLIC, like the other loaders.
    QHash<int, std::vector<Cotacao>> h;
    // There is no SUBEM filter here: every planned CADPROLIC row counts. CODLO and TCEMT_COD are
    // selected only to split groups and to order them; they are never stored. CADORC is joined by
    // process only and DTORC is a group key, so each survey date of a process gives its own rows.
    db::ResultSet rs = e.AbreConsultaAux(
        QStringLiteral("select pl.NUMLIC, dd.CODLO, coalesce(substring(pl.LOTELIC from 5 for 4), '') as NROLOTE, "
                       "       pl.ITEM_AG, o.DTORC, e.CADPRO, pl.VAMED1, u.TCEMT_COD, sum(pl.QUAN1) as QUANTIDADE "
                       "  from CADLIC cl "
                       "  join CADPROLIC pl on pl.NUMLIC = cl.NUMLIC "
                       "  join CADORC o on o.NUMLIC = pl.NUMLIC "
                       "  join CADEST e on e.CADPRO = pl.CADPRO "
                       "  left join DESDIS dd on dd.FICHA = pl.FICHA "
                       "  left join CADUNIMEDIDA u on u.SIGLA = e.UNID1 "
                       " where ") + f.sql +
            QStringLiteral(" group by 1, 2, 3, 4, 5, 6, 7, 8 "
                           " order by 1, 2, 3, 4, 5, 6, 7, 8"),
        f.params);
    // The column positions map as 2 → lot, 5 → code, 4 → date, 8 → summed quantity and 6 → average
    // price. For example, two planned rows of the same item and date with QUAN1 10 and 5 and
    // VAMED1 3.5 give one Cotacao built from 15 and 3.5.
    while (rs.next())
        h[int(rs[0].toInt())].push_back({rs[2].toText(), rs[5].toText(), rs[4].toText(),
                                         FormataNumero(4, valorDe(rs[8])), FormataNumero(4, valorDe(rs[6]))});
    return h;
}

// Kind of procurement by the judgement criterion.
QString tipoLicitacao(const QString& discr7)
{
    // The matches are case-sensitive and need the unaccented spelling shown. For example, "Menor
    // Preco Global" gives "1". A text that matches none of the three gives an empty string, and
    // tipoLicitacao goes out blank.
    if (discr7.contains(QLatin1String("Tecnica e Preco")))
        return QStringLiteral("3");
    if (discr7.contains(QLatin1String("Melhor Tecnica")))
        return QStringLiteral("2");
    if (discr7.contains(QLatin1String("Menor Preco")))
        return QStringLiteral("1");
    return {};
}

// A process opened in the month, as its main row gives it.
struct Abertura {
    // ordem is copied from the month's ProcessoLicitacao and is used only to sort the openings.
    int numLic = 0, ordem = 0;
    // prazoTipo and microEmpresa go through chave, so they can be compared with single-letter
    // literals. The other fields are the query's text.
    QString numPro, dataE, dtReal, discr7, especie, objeto, prazoTipo, prazo, formaPagamento, microEmpresa;
    bool registroPreco = false;
    // convidados counts the distinct suppliers that bid on the process. itensSemLote counts
    // planned rows whose LOTELIC is null or blank.
    qint64 convidados = 0, itensSemLote = 0;
    QString dtPublicacao;
};

} // namespace

// Writes record 10 of ITEM for each catalogue item inserted or changed in the session's month.
// When there are none, it writes record 99.
void AcompMens_ITEM(MotorGeracao& e)
{
    // When IniciaArquivo fails, nothing is written and FinalizaArquivo is not called.
    if (!e.IniciaArquivo(QStringLiteral("4.10 ITEM – Itens das Licitações, Adesões, Dispensas, Inexigibilidades, Contratos e Notas Fiscais")))
        return;
    const PeriodoMes mes = periodoMes(e.sessao());

    // New items first; an item inserted in the month is new even when it was
    // changed afterwards. An item changed in the month without an insertion
    // date is a changed one.
    Consulta& q = e.AbreConsulta(
        QStringLiteral("select CADPRO as CODITEM, substring(DISC1 from 1 for 250) as DSCITEM, UNID1 as UNIDADEMEDIDA, "
                       "       '1' as TIPOCADASTRO "
                       "  from CADEST "
                       " where DISC1 is not null and DTAINSERE >= ? and DTAINSERE < ? "
                       "union "
                       "select CADPRO, substring(DISC1 from 1 for 250), UNID1, '2' "
                       "  from CADEST "
                       " where DISC1 is not null and DTAALT >= ? and DTAALT < ? "
                       "   and (DTAINSERE is null or DTAINSERE < ? or DTAINSERE >= ?) "
                       " order by 4, 1"),
        {mes.inicio, mes.fim, mes.inicio, mes.fim, mes.inicio, mes.fim});

    // indices looks up the column positions by name once, before the loop.
    const auto [coditem, dscitem, unidademedida, tipocadastro] = q.indices("CODITEM", "DSCITEM", "UNIDADEMEDIDA", "TIPOCADASTRO");
    while (!q.Eof()) {
        const QString codItem = q.texto(coditem);
        const QString unidade = q.texto(unidademedida);
        // A missing unit is only logged. The record is still written with an empty unit.
        if (EstaVazio(unidade))
            e.RegistraErro(QStringLiteral("Unidade de medida do item: ") + codItem, QStringLiteral("NÃO INFORMADO."),
                           QStringLiteral("Informar em: Compras > Cadastros > Produtos"));
        // Only the digits of the code are written. justificativaAlteracao is a single space for
        // both new and changed items.
        e.GravaRegistro(kItem10, {QStringLiteral("10"), SoNumeros(codItem),
                                  RemoveQuebrasLinha(e.DescricaoItem(codItem, q.texto(dscitem))), unidade,
                                  q.texto(tipocadastro), QStringLiteral(" ")});
        // The loop ends only when ProximoRegistro moves q to its end.
        e.ProximoRegistro();
    }
    // An empty month still yields a file, holding only record 99.
    if (e.linhasGravadas() == 0)
        e.GravaRegistro99();
    e.FinalizaArquivo();
}

// Writes record 10 of REGLIC for each procurement decree dated in the month. The file holds only
// record 99 when the entity is not the municipality or no decree is found.
void AcompMens_REGLIC(MotorGeracao& e)
{
    if (!e.IniciaArquivo(QStringLiteral("4.11 REGLIC - Legislação Municipal para Licitação")))
        return;
    const RemittanceSession& s = e.sessao();
    // The municipality's decrees rule every entity's procurement: only the
    // municipality reports them.
    if (!s.EntidadeTipoUm) {
        // Non-municipal entities still produce a finalized file.
        e.GravaRegistro99();
        e.FinalizaArquivo();
        return;
    }
    const PeriodoMes mes = periodoMes(s);
    // A decree that regulates several processes is written once.
    Consulta& q = e.AbreConsulta(
        QStringLiteral("select distinct case when cl.REGISTROPRECO = 'N' then '1' else '2' end as TIPODECRETO, "
                       "       cl.DECRETO, cl.DTDECRETO, cl.DTPUBDECRETO "
                       "  from CADLIC cl "
                       " where cl.DTDECRETO >= ? and cl.DTDECRETO < ? and cl.COMP = '3' "
                       " order by 2, 3, 1, 4"),
        {mes.inicio, mes.fim});
    const auto [tipo, decreto, data, publicacao] = q.indices("TIPODECRETO", "DECRETO", "DTDECRETO", "DTPUBDECRETO");
    while (!q.Eof()) {
        // codOrgao comes from the session, not the row.
        e.GravaRegistro(kReglic10, {QStringLiteral("10"), s.CodOrgao, q.texto(tipo), q.texto(decreto), q.texto(data),
                                    q.texto(publicacao)});
        e.ProximoRegistro();
    }
    if (e.linhasGravadas() == 0)
        e.GravaRegistro99();
    e.FinalizaArquivo();
}

// Writes ABERLIC: one record 10 per competitive process of the month, in the order the process
// list assigns. Each is followed by its lots (11), items (12), lot/item pairs (13), price survey
// (14) and allocations (16).
void AcompMens_ABERLIC(MotorGeracao& e)
{
    if (!e.IniciaArquivo(QStringLiteral("4.12 ABERLIC - Abertura da Licitação")))
        return;
    const RemittanceSession& s = e.sessao();
    // The same filter text and params are handed to every loader below, so all of them cover
    // exactly the processes that the main query reads.
    ProcessosDoMes processos(e, Modalidades::Competitivas);
    const FiltroProcessos& f = processos.filtro();

    // The filter holds only the processes with an item awarded in their last
    // session: those are opened, and the stage files report no other.
    Consulta& q = e.AbreConsulta(
        QStringLiteral("select cl.NUMLIC, cl.NUMPRO, cl.REGISTROPRECO, cl.DATAE, cl.DTREAL, cl.DISCR7, "
                       "       coalesce(cl.ESPECIETCE, '2') as NATUREZAOBJETO, cl.DISCR, cl.PRAZOEXTP, cl.PRAZOEX, "
                       "       cl.DISCR9, cl.MICROEMPRESA, "
                       "       (select min(p.DTPUB) from PUBLICLIC p where p.NUMLIC = cl.NUMLIC) as DTPUBLICACAO, "
                       "       (select count(distinct pp.CODIF) from CADPRO_PROPOSTA pp "
                       "         where pp.NUMLIC = cl.NUMLIC) as CONVIDADOS, "
                       "       (select count(*) from CADPROLIC pl "
                       "         where pl.NUMLIC = cl.NUMLIC and coalesce(trim(pl.LOTELIC), '') = '') as SEMLOTE "
                       "  from CADLIC cl "
                       " where ") + f.sql,
        f.params);
    const auto [numlic, numpro, registro, datae, dtreal, discr7, natureza, discr, prazoextp, prazoex, discr9, micro, publicacao,
                convidados, semlote] =
        q.indices("NUMLIC", "NUMPRO", "REGISTROPRECO", "DATAE", "DTREAL", "DISCR7", "NATUREZAOBJETO", "DISCR", "PRAZOEXTP",
                  "PRAZOEX", "DISCR9", "MICROEMPRESA", "DTPUBLICACAO", "CONVIDADOS", "SEMLOTE");
    std::vector<Abertura> aberturas;
    // A row whose process is unknown to processos is skipped, but the cursor still has to advance.
    while (!q.Eof()) {
        Abertura a;
        a.numLic = int(q[numlic].toInt());
        a.numPro = q.texto(numpro);
        // Only "S" marks a price registration. Any other value, including an empty one, counts as
        // a plain process.
        a.registroPreco = chave(q[registro]) == QLatin1String("S");
        a.dataE = q.texto(datae);
        a.dtReal = q.texto(dtreal);
        a.discr7 = q.texto(discr7);
        a.especie = q.texto(natureza);
        a.objeto = q.texto(discr);
        a.prazoTipo = chave(q[prazoextp]);
        a.prazo = q.texto(prazoex);
        a.formaPagamento = q.texto(discr9);
        a.microEmpresa = chave(q[micro]);
        a.dtPublicacao = q.texto(publicacao);
        a.convidados = q[convidados].toInt();
        a.itensSemLote = q[semlote].toInt();
        if (const ProcessoLicitacao* p = processos.processo(a.numLic)) {
            a.ordem = p->ordem;
            aberturas.push_back(std::move(a));
        }
        e.ProximoRegistro();
    }
    // Sorting by ordem puts the records in the same process order as the other files built from
    // ProcessosDoMes.
    std::sort(aberturas.begin(), aberturas.end(), [](const Abertura& x, const Abertura& y) { return x.ordem < y.ordem; });

    // Each loader runs one query for all processes. A process missing from a hash simply gets no
    // records of that kind.
    const QHash<int, std::vector<Lote>> lotes = carregaLotes(e, f);
    const QHash<int, std::vector<ItemProcesso>> itens = carregaItens(e, f);
    const QHash<int, std::vector<Cotacao>> cotacoes = carregaCotacoes(e, f);
    const QHash<int, std::vector<DotacaoPrevista>> dotacoes = dotacoesPrevistas(e, f);
    // vazio supplies the fields that always go out blank.
    const QString vazio;
    const QString um = QStringLiteral("1"), dois = QStringLiteral("2");

    for (const Abertura& a : aberturas) {
        // usa's result is dereferenced without a check. This relies on every Abertura having been
        // kept only after processo found its number.
        const ProcessoLicitacao& p = *processos.usa(a.numLic);
        // The label is numero, a slash and exercicio. It is used only in error messages.
        const QString processo = p.numero + QLatin1Char('/') + p.exercicio;

        // "GLOBAL" is matched in uppercase, separately from the tipoLicitacao checks. For example,
        // DISCR7 "Menor Preco GLOBAL" with itensSemLote 0 gives processoPorLote "1"; a single
        // planned row without a lot gives "2".
        const bool porGlobal = a.discr7.contains(QLatin1String("GLOBAL"));
        const bool porLote = porGlobal && a.itensSemLote == 0;
        // nroConvidado is filled only when the modality is "1". Otherwise it stays blank.
        const bool convite = p.modalidade == um;
        // These three checks only log. Record 10 is written even when the values are empty.
        if (EstaVazio(a.formaPagamento))
            e.RegistraErro(QStringLiteral("A forma de pagamento da Licitação: ") + processo, QStringLiteral("NÃO INFORMADO."),
                           QStringLiteral("Informar em: Compras > Cad.Licitação"));
        if (EstaVazio(a.prazo))
            e.RegistraErro(QStringLiteral("Prazo de Execução da Licitação: ") + processo, QStringLiteral("NÃO INFORMADO."),
                           QStringLiteral("Informar em: Compras > Cad.Licitação"));
        if (EstaVazio(a.dtReal))
            e.RegistraErro(QStringLiteral("Data prevista para recebimento da documentação"),
                           QStringLiteral("Nao Informado para a licitação: ") + processo,
                           QStringLiteral("Informar em: Compras > Cad.Licitação"));

        // dataE fills both dtAbertura and dtEditalConvite. naturezaProcedimento is "2" for a price
        // registration. regimeExecucaoObras is "5" only when the nature is "1". The
        // execution-period unit is "2" only for "M". For MICROEMPRESA, "0" sets the last four
        // indicators to 2,2,2,2, "1" sets them to 1,1,1,1, and any other value, blank included,
        // gives 1,2,2,1.
        e.GravaRegistro(kAberlic10, {
            QStringLiteral("10"), s.CodOrgao, p.codUnidade, p.exercicio, p.numero, p.modalidade, a.numPro,
            a.registroPreco ? dois : um, a.dataE, a.dataE, a.dtPublicacao, vazio, vazio, vazio, vazio, a.dtReal,
            tipoLicitacao(a.discr7), a.especie, RemoveQuebrasLinha(a.objeto),
            a.especie == um ? QStringLiteral("5") : vazio,
            convite ? QString::number(a.convidados) : vazio, vazio,
            a.prazoTipo == QLatin1String("M") ? dois : um, a.prazo, RemoveQuebrasLinha(a.formaPagamento), vazio,
            dois, porLote ? um : dois, a.microEmpresa == QLatin1String("0") ? dois : um,
            a.microEmpresa == um ? um : dois, a.microEmpresa == um ? um : dois,
            a.microEmpresa == QLatin1String("0") ? dois : um,
        });

        // The lots come from bids, not from the planned rows. A process with no awarded lot writes
        // no record 11.
        if (const auto l = lotes.constFind(a.numLic); l != lotes.cend())
            for (const Lote& lote : *l)
                e.GravaRegistro(kAberlic11, {QStringLiteral("11"), s.CodOrgao, p.codUnidade, p.exercicio, p.numero,
                                             lote.numero, QStringLiteral("LOTE NRO: ") + lote.numero});

        const auto i = itens.constFind(a.numLic);
        if (i != itens.cend()) {
            // One record 12 per row that carregaItens returned for the process, with only the
            // code's digits.
            for (const ItemProcesso& item : *i)
                e.GravaRegistro(kAberlic12, {QStringLiteral("12"), s.CodOrgao, p.codUnidade, p.exercicio, p.numero,
                                             SoNumeros(item.codItem), item.item});
            // The items of each lot, once per lot and item code.
            std::vector<std::pair<QString, QString>> porLoteItem;
            // Items without a lot are left out here.
            for (const ItemProcesso& item : *i)
                if (!item.lote.isEmpty())
                    porLoteItem.emplace_back(item.lote, item.codItem);
            // Pairs are ordered with comparaTextoBanco, first by lot, then by code. The sort must
            // come before std::unique, which removes only adjacent repeats.
            std::sort(porLoteItem.begin(), porLoteItem.end(), [](const auto& x, const auto& y) {
                const int c = comparaTextoBanco(x.first, y.first);
                return c != 0 ? c < 0 : comparaTextoBanco(x.second, y.second) < 0;
            });
            // For example, items 3 and 7 that share one code in lot 0001 leave a single pair, so
            // lot 0001 gets one record 13 for that code.
            porLoteItem.erase(std::unique(porLoteItem.begin(), porLoteItem.end(),
                                          [](const auto& x, const auto& y) {
                                              return comparaTextoBanco(x.first, y.first) == 0 &&
                                                     comparaTextoBanco(x.second, y.second) == 0;
                                          }),
                              porLoteItem.end());
            for (const auto& [lote, codItem] : porLoteItem)
                e.GravaRegistro(kAberlic13, {QStringLiteral("13"), s.CodOrgao, p.codUnidade, p.exercicio, p.numero, lote,
                                             SoNumeros(codItem)});
        }

        // One record 14 per grouped survey row. vlMinAlienBens is always blank.
        if (const auto c = cotacoes.constFind(a.numLic); c != cotacoes.cend())
            for (const Cotacao& cot : *c)
                e.GravaRegistro(kAberlic14, {QStringLiteral("14"), s.CodOrgao, p.codUnidade, p.exercicio, p.numero,
                                             cot.lote, SoNumeros(cot.codItem), cot.data, cot.valor, cot.quantidade, vazio});

        // idSubAcao is always blank. The remaining values come from the DotacaoPrevista rows that
        // dotacoesPrevistas returned for the process.
        if (const auto d = dotacoes.constFind(a.numLic); d != dotacoes.cend())
            for (const DotacaoPrevista& dot : *d)
                e.GravaRegistro(kAberlic16, {QStringLiteral("16"), s.CodOrgao, p.codUnidade, p.exercicio, p.numero,
                                             s.CodOrgao, dot.unidade, dot.funcao, dot.subFuncao, dot.programa, dot.acao,
                                             vazio, dot.natureza, dot.fonte, dot.valor});
    }
    // When no process has any row, the file still gets record 99.
    if (e.linhasGravadas() == 0)
        e.GravaRegistro99();
    e.FinalizaArquivo();
}

} // namespace sicom
