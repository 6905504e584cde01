/*
 * Tests the table of remittance kinds. tiposGeracao lists four kinds, each with a caption, a
 * command-line code, a subfolder, flags for the lists the screen enables, checklist items and one
 * generator name per item. tipoGeracao looks a kind up by index and tipoPorCodigo by code, and
 * both return null outside the table. Other helpers build archive base names, tell vetoed items
 * apart for "mark all", and map the month and LRF combo indexes to values. The expected texts are
 * written out literally, so a change to a caption or an item must be made in both places.
 */
#include "engine/kinds.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

using namespace sicom;

namespace {

// Literals are read as UTF-8 so that accented and long-dash texts compare equal to the engine's
// strings.
QString u8(const char* texto) { return QString::fromUtf8(texto); }

} // namespace

TEST(RemittanceKindsTest, EachKindHasItsCaptionFolderListsAndItems)
{
    struct Case {
        TipoGeracao tipo;
        const char* titulo;
        const char* codigo;
        const char* subpasta;
        bool mes;
        bool lrf;
        int itens;
        const char* primeiro;
        const char* ultimo;
        const char* primeiroGerador;
        const char* ultimoGerador;
    };
    // Rows follow the enum order; each kind has 14, 4, 41 and 3 items.
    const Case cases[] = {
        {InstrumentosPlanejamento, "INSTRUMENTOS DE PLANEJAMENTO", "IP", "INSTR_PLAN", false, true, 14,
         "4.01 IDE - Identificação da Remessa",
         "4.14 PERC – Percentual para aquisição de bens e serviços licitáveis (Novo)", "InstrPlan_IDE",
         "InstrPlan_PERC"},
        {InclusaoProgramas, "INCLUSÃO DE PROGRAMAS", "AIP", "INCL_PROG", true, false, 4,
         "4.01 IDE - Identificação da Remessa", "4.04 IUOC - Inclusão de Unidades Orçamentárias",
         "IncluProg_IDE", "IncluProg_IUOC"},
        {AcompanhamentoMensal, "ACOMPANHAMENTO MENSAL", "AM", "ACOMP_MENS", true, false, 41,
         "4.01 IDE - Identificação da Remessa", "4.41 CONSID – Considerações (Novo)", "AcompMens_IDE",
         "AcompMens_CONSID"},
        {BalanceteContabil, "BALANCETE CONTÁBIL", "BALANCETE", "BALANCETE", true, false, 3,
         "4.01 IDE - Identificação da Remessa", "4.03 CONSID – Considerações", "Balancete_IDE",
         "Balancete_CONSID"},
    };
    // The table holds exactly these four kinds.
    ASSERT_EQ(tiposGeracao().size(), std::size(cases));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.titulo);
        const RemittanceKind* k = tipoGeracao(c.tipo);
        ASSERT_NE(k, nullptr);
        // A kind's indice equals its enum value.
        EXPECT_EQ(k->indice, int(c.tipo));
        EXPECT_EQ(k->titulo, u8(c.titulo));
        EXPECT_EQ(k->codigo, u8(c.codigo));
        EXPECT_EQ(k->subpasta, u8(c.subpasta));
        EXPECT_EQ(k->listaMesHabilitada, c.mes);
        EXPECT_EQ(k->listaLrfHabilitada, c.lrf);
        // Every kind but the planning instruments needs a month, and can take one.
        EXPECT_EQ(k->exigeMes, c.tipo != InstrumentosPlanejamento);
        // A kind that needs a month must also have the month list enabled.
        EXPECT_TRUE(!k->exigeMes || k->listaMesHabilitada);
        ASSERT_EQ(k->itens.size(), c.itens);
        EXPECT_EQ(k->itens.first(), u8(c.primeiro));
        EXPECT_EQ(k->itens.last(), u8(c.ultimo));
        // There is one generator per item, in the same order.
        ASSERT_EQ(k->geradores.size(), k->itens.size());
        EXPECT_EQ(k->geradores.first(), u8(c.primeiroGerador));
        EXPECT_EQ(k->geradores.last(), u8(c.ultimoGerador));
    }
    // -1 and 4 lie just outside 0..3.
    EXPECT_EQ(tipoGeracao(-1), nullptr);
    EXPECT_EQ(tipoGeracao(4), nullptr);
}

// Items are numbered 4.01, 4.02 ... without gaps, and the n-th generator
// writes the file its item names: generator order is checklist order.
TEST(RemittanceKindsTest, GeneratorsFollowTheChecklistOrder)
{
    // Group 1 captures the two-digit number and group 2 the file code; either a plain or a long
    // dash may follow the code.
    const QRegularExpression forma(QStringLiteral("^4\\.(\\d\\d) (\\w+) [-–] .+$"));
    for (const RemittanceKind& k : tiposGeracao()) {
        // The prefix is picked by indice, so this relies on indexes 0..3 following the order of
        // this list.
        const QString prefixo = QStringList{"InstrPlan_", "IncluProg_", "AcompMens_", "Balancete_"}[k.indice];
        for (qsizetype i = 0; i < k.itens.size(); ++i) {
            SCOPED_TRACE(k.itens[i].toStdString());
            const QRegularExpressionMatch m = forma.match(k.itens[i]);
            ASSERT_TRUE(m.hasMatch());
            // Numbers are consecutive from 01: item i carries number i + 1.
            EXPECT_EQ(m.captured(1).toInt(), i + 1);
            // The trial balance's own file is written by Balancete_CONTABIL.
            const QString arquivo = m.captured(2) == "BALANCETE" ? QStringLiteral("CONTABIL") : m.captured(2);
            EXPECT_EQ(k.geradores[i], prefixo + arquivo);
        }
    }
}

// The items with the long dash are exactly these; every other item uses "-".
TEST(RemittanceKindsTest, LongDashItemsAreExact)
{
    const QStringList esperados{
        u8("4.14 PERC – Percentual para aquisição de bens e serviços licitáveis (Novo)"),
        u8("4.02 PESSOA – Pessoas Físicas e Jurídicas (Novo)"),
        u8("4.04 CONSOR – Consórcios (Novo)"),
        u8("4.10 ITEM – Itens das Licitações, Adesões, Dispensas, Inexigibilidades, Contratos e Notas Fiscais (Novo)"),
        u8("4.21 CONV – Convênios e Contratos de Repasse (Novo)"),
        u8("4.29 EXT – Receitas e Despesas Extra Orçamentárias (exceto Restos a Pagar) e Transferências Financeiras"),
        u8("4.41 CONSID – Considerações (Novo)"),
        u8("4.02 BALANCETE – Balancete Contábil"),
        u8("4.03 CONSID – Considerações"),
    };
    // Items are gathered in table order, so the ordered comparison also pins the order of kinds
    // and items; the inclusion of programs has none.
    QStringList comTravessao;
    for (const RemittanceKind& k : tiposGeracao())
        for (const QString& item : k.itens)
            if (item.contains(u'–'))
                comTravessao << item;
    EXPECT_EQ(comTravessao, esperados);

    // A few with accents and the plain dash, as the screen shows them.
    const RemittanceKind& mensal = *tipoGeracao(AcompanhamentoMensal);
    // Indexes are zero based: itens[27] is item 4.28.
    EXPECT_EQ(mensal.itens[27], u8("4.28 ALQ - Detalhamento da Anulação da liquidação da despesa"));
    EXPECT_EQ(mensal.itens[29],
              u8("4.30 AEX - Anulação das Extra Orçamentárias (exceto Restos a Pagar) e Transferências Financeiras"));
    EXPECT_EQ(mensal.itens[38], u8("4.39 DCLRF - Dados Complementares à LRF"));
    EXPECT_EQ(tipoGeracao(InclusaoProgramas)->itens[2], u8("4.03 INCAMP - Inclusão de Ações e Metas"));
}

TEST(RemittanceKindsTest, KindByCommandLineCode)
{
    // Lookup ignores case and surrounding blanks but needs the whole code: "A", "AMX", "BAL" and
    // the empty text find nothing.
    const struct {
        const char* codigo;
        int tipo; // -1: unknown
    } cases[] = {
        {"IP", 0}, {"aip", 1}, {" AM ", 2}, {"Balancete", 3}, {"", -1}, {"A", -1}, {"AMX", -1}, {"BAL", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.codigo);
        const RemittanceKind* k = tipoPorCodigo(c.codigo);
        EXPECT_EQ(k ? k->indice : -1, c.tipo);
    }
}

TEST(RemittanceKindsTest, ArchiveBaseNames)
{
    const struct {
        int tipo;
        bool teste;
        const char* esperado;
    } cases[] = {
        {InstrumentosPlanejamento, false, "IP_01338_2016"},
        {InclusaoProgramas, false, "AIP_01338_2016"},
        {AcompanhamentoMensal, false, "AM_01338_02_03_2016"},
        {BalanceteContabil, false, "BALANCETE_01338_02_03_2016"},
        {InstrumentosPlanejamento, true, "IP_F0043_2016"},
        {InclusaoProgramas, true, "AIP_F0043_2016"},
        {AcompanhamentoMensal, true, "AM_F0043_01_03_2016"},
        {BalanceteContabil, true, "BALANCETE_F0043_01_03_2016"},
        {-1, false, ""},
        {4, true, ""},
    };
    // Municipality "1338" becomes "01338", and the IP and AIP kinds leave out the third and fourth
    // arguments. In test mode the seventh argument replaces the municipality and the eighth
    // replaces the third argument, and indexes outside the table give an empty name.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.esperado);
        EXPECT_EQ(nomeBaseArquivo(c.tipo, "1338", "02", "03", "2016", c.teste, "F0043", "01"), c.esperado);
    }
    // The only three-digit code keeps its four-digit form.
    EXPECT_EQ(nomeBaseArquivo(AcompanhamentoMensal, "0814", "01", "13", "2015", false, "F0043", "01"),
              "AM_00814_01_13_2015");
}

TEST(RemittanceKindsTest, MarkAllSkipsVetoedItems)
{
    // Only a trailing "(VETADO)", in upper or mixed case, counts; the word elsewhere or without
    // parentheses does not. A vetoed item is disabled and never marked, and any other item is
    // enabled and marked only when "mark all" is on.
    const struct {
        const char* item;
        bool vetado;
    } cases[] = {
        {"4.05 LDO - Lei de Diretrizes Orçamentárias", false},
        {"4.12 RFIS - Detalhamento dos Riscos Fiscais (VETADO)", true},
        {"4.12 RFIS - Detalhamento dos Riscos Fiscais (Vetado)", true},
        {"4.12 RFIS - (VETADO) Detalhamento dos Riscos Fiscais", false},
        {"4.12 RFIS - Detalhamento dos Riscos Fiscais VETADO", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        EXPECT_EQ(itemVetado(u8(c.item)), c.vetado);
        for (bool marcarTodos : {true, false}) {
            const EstadoItem e = estadoMarcarTodos(u8(c.item), marcarTodos);
            EXPECT_EQ(e.habilitado, !c.vetado);
            EXPECT_EQ(e.marcado, marcarTodos && !c.vetado);
        }
    }
    // None of the current items is vetoed.
    for (const RemittanceKind& k : tiposGeracao())
        for (const QString& item : k.itens)
            EXPECT_FALSE(itemVetado(item)) << item.toStdString();
}

TEST(RemittanceKindsTest, MonthAndLrfLists)
{
    const QStringList& meses = itensMes();
    // Twelve named months plus "13" as a thirteenth item without a name.
    ASSERT_EQ(meses.size(), 13);
    EXPECT_EQ(meses[0], "01 - JANEIRO");
    EXPECT_EQ(meses[2], u8("03 - MARÇO"));
    EXPECT_EQ(meses[11], "12 - DEZEMBRO");
    EXPECT_EQ(meses[12], "13");

    const struct {
        int indice;
        const char* mes;
    } cases[] = {{0, "01"}, {8, "09"}, {11, "12"}, {12, "13"}, {-1, ""}, {13, ""}};
    for (const auto& c : cases)
        EXPECT_EQ(mesReferenciaDoIndice(c.indice), c.mes) << c.indice;

    EXPECT_EQ(itensLrf(), (QStringList{"1 - SEMESTRAL", u8("2 - NÃO SEMESTRAL")}));
    // LRF index 0 gives 1 and index 1 gives 2; any other index gives 0.
    EXPECT_EQ(tipoLrfDoIndice(0), 1);
    EXPECT_EQ(tipoLrfDoIndice(1), 2);
    EXPECT_EQ(tipoLrfDoIndice(-1), 0);
    EXPECT_EQ(tipoLrfDoIndice(2), 0);
}
