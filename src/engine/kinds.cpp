/*
 * Holds the remittance kinds as a table built once, on first use, by montaTipos, together with
 * lookups by index and by code, the archive base name and the fixed month and LRF lists. The
 * vector is a function-local static, so the pointers returned by tipoGeracao and tipoPorCodigo
 * stay valid for the whole program. Each kind's itens and geradores are parallel lists of equal
 * length (14, 4, 41 and 3 entries), position n of one matching position n of the other.
 */
#include "engine/kinds.h"

#include <utility>

namespace sicom {

namespace {

std::vector<RemittanceKind> montaTipos()
{
    // The month list is open for the programme inclusion too: its run needs a
    // month and its identification file writes it, so the user must be able
    // to choose one. The LRF choice only serves the planning instruments.
    std::vector<RemittanceKind> tipos;
    // Kinds are pushed in TipoGeracao order. tipoGeracao looks a kind up by vector position, so
    // each indice must equal that position; reordering these blocks would break the lookup.
    tipos.reserve(4);
    {
        RemittanceKind k;
        k.indice = InstrumentosPlanejamento;
        k.titulo = QStringLiteral("INSTRUMENTOS DE PLANEJAMENTO");
        k.codigo = QStringLiteral("IP");
        k.subpasta = QStringLiteral("INSTR_PLAN");
        // The only kind with no month: its month list is closed and exigeMes is false. It is also
        // the only kind with the LRF list open.
        k.listaMesHabilitada = false;
        k.listaLrfHabilitada = true;
        k.exigeMes = false;
        // With arquivoMensal false, nomeBaseArquivo leaves organ and month out: municipality 1338
        // and year 2016 give "IP_01338_2016".
        k.arquivoMensal = false;
        // None of these texts ends in "(VETADO)", so itemVetado is false for all of them and
        // "(Novo)" has no effect on the checklist state.
        k.itens = QStringList{
            QStringLiteral("4.01 IDE - Identificação da Remessa"),
            QStringLiteral("4.02 ORGAO - Órgãos"),
            QStringLiteral("4.03 LPP - Leis do PPA"),
            QStringLiteral("4.04 LOA - Lei Orçamentária"),
            QStringLiteral("4.05 LDO - Lei de Diretrizes Orçamentárias"),
            QStringLiteral("4.06 UOC - Unidades e Subunidades Orçamentárias"),
            QStringLiteral("4.07 PRO - Programas"),
            QStringLiteral("4.08 AMP - Ações e Metas"),
            QStringLiteral("4.09 DSP - Despesas do Orçamento"),
            QStringLiteral("4.10 REC - Receita Orçamentária dos Órgãos"),
            QStringLiteral("4.11 MTFIS - Detalhamento das Metas Fiscais"),
            QStringLiteral("4.12 RFIS - Detalhamento dos Riscos Fiscais"),
            QStringLiteral("4.13 MTBIARREC - Metas de Arrecadação de Receita"),
            QStringLiteral("4.14 PERC – Percentual para aquisição de bens e serviços licitáveis (Novo)"),
        };
        // Generator n writes the file of item n. An item added without a generator at the same
        // position puts the two lists out of step.
        k.geradores = QStringList{
            QStringLiteral("InstrPlan_IDE"),
            QStringLiteral("InstrPlan_ORGAO"),
            QStringLiteral("InstrPlan_LPP"),
            QStringLiteral("InstrPlan_LOA"),
            QStringLiteral("InstrPlan_LDO"),
            QStringLiteral("InstrPlan_UOC"),
            QStringLiteral("InstrPlan_PRO"),
            QStringLiteral("InstrPlan_AMP"),
            QStringLiteral("InstrPlan_DSP"),
            QStringLiteral("InstrPlan_REC"),
            QStringLiteral("InstrPlan_MTFIS"),
            QStringLiteral("InstrPlan_RFIS"),
            QStringLiteral("InstrPlan_MTBIARREC"),
            QStringLiteral("InstrPlan_PERC"),
        };
        tipos.push_back(std::move(k));
    }
    {
        RemittanceKind k;
        k.indice = InclusaoProgramas;
        k.titulo = QStringLiteral("INCLUSÃO DE PROGRAMAS");
        k.codigo = QStringLiteral("AIP");
        k.subpasta = QStringLiteral("INCL_PROG");
        k.listaMesHabilitada = true;
        k.listaLrfHabilitada = false;
        // Needs a month, but its archive name still has none (arquivoMensal false):
        // "AIP_01338_2016".
        k.exigeMes = true;
        k.arquivoMensal = false;
        k.itens = QStringList{
            QStringLiteral("4.01 IDE - Identificação da Remessa"),
            QStringLiteral("4.02 INCPRO - Inclusão de Programas"),
            QStringLiteral("4.03 INCAMP - Inclusão de Ações e Metas"),
            QStringLiteral("4.04 IUOC - Inclusão de Unidades Orçamentárias"),
        };
        k.geradores = QStringList{
            QStringLiteral("IncluProg_IDE"),
            QStringLiteral("IncluProg_INCPRO"),
            QStringLiteral("IncluProg_INCAMP"),
            QStringLiteral("IncluProg_IUOC"),
        };
        tipos.push_back(std::move(k));
    }
    {
        RemittanceKind k;
        k.indice = AcompanhamentoMensal;
        k.titulo = QStringLiteral("ACOMPANHAMENTO MENSAL");
        k.codigo = QStringLiteral("AM");
        k.subpasta = QStringLiteral("ACOMP_MENS");
        k.listaMesHabilitada = true;
        k.listaLrfHabilitada = false;
        k.exigeMes = true;
        // The archive name carries organ and month: organ 02, month 03 and year 2016 give
        // "AM_01338_02_03_2016".
        k.arquivoMensal = true;
        k.itens = QStringList{
            QStringLiteral("4.01 IDE - Identificação da Remessa"),
            QStringLiteral("4.02 PESSOA – Pessoas Físicas e Jurídicas (Novo)"),
            QStringLiteral("4.03 ORGAO - Órgão"),
            QStringLiteral("4.04 CONSOR – Consórcios (Novo)"),
            QStringLiteral("4.05 PAREC - Previsão Atualizada da Receita"),
            QStringLiteral("4.06 REC - Detalhamento das Receitas do Mês"),
            QStringLiteral("4.07 ARC - Detalhamento das Correções de Receitas"),
            QStringLiteral("4.08 LAO - Lei de Alteração Orçamentária"),
            QStringLiteral("4.09 AOC - Alterações Orçamentárias"),
            QStringLiteral("4.10 ITEM – Itens das Licitações, Adesões, Dispensas, Inexigibilidades, Contratos e Notas Fiscais (Novo)"),
            QStringLiteral("4.11 REGLIC - Legislação Municipal para Licitação"),
            QStringLiteral("4.12 ABERLIC - Abertura da Licitação"),
            QStringLiteral("4.13 RESPLIC - Responsáveis pela Licitação"),
            QStringLiteral("4.14 HABLIC - Habilitação da Licitação"),
            QStringLiteral("4.15 JULGLIC - Julgamento da Licitação"),
            QStringLiteral("4.16 HOMOLIC - Homologação da Licitação"),
            QStringLiteral("4.17 PARELIC - Parecer da Licitação"),
            QStringLiteral("4.18 REGADESAO - Adesão a Registro de Preços"),
            QStringLiteral("4.19 DISPENSA - Dispensa ou Inexigibilidade"),
            QStringLiteral("4.20 CONTRATOS - Contratos"),
            QStringLiteral("4.21 CONV – Convênios e Contratos de Repasse (Novo)"),
            QStringLiteral("4.22 CTB - Contas Bancárias"),
            QStringLiteral("4.23 CAIXA - Caixa"),
            QStringLiteral("4.24 EMP - Detalhamento dos Empenhos do Mês"),
            QStringLiteral("4.25 ANL - Empenhos Anulados no mês"),
            QStringLiteral("4.26 RSP - Restos a Pagar de Exercícios Anteriores"),
            QStringLiteral("4.27 LQD - Detalhamento da liquidação da despesa"),
            QStringLiteral("4.28 ALQ - Detalhamento da Anulação da liquidação da despesa"),
            QStringLiteral("4.29 EXT – Receitas e Despesas Extra Orçamentárias (exceto Restos a Pagar) e Transferências Financeiras"),
            QStringLiteral("4.30 AEX - Anulação das Extra Orçamentárias (exceto Restos a Pagar) e Transferências Financeiras"),
            QStringLiteral("4.31 OPS - Pagamentos das Despesas (exceto Extra Orçamentária)"),
            QStringLiteral("4.32 AOP - Anulações das Ordens de Pagamento (exceto Extra Orçamentária)"),
            QStringLiteral("4.33 OBELAC - Outras Baixas de Empenhos por Lançamento Contábil"),
            QStringLiteral("4.34 AOB - Anulações de Outras Baixas de Empenhos por Lançamento Contábil"),
            QStringLiteral("4.35 NTF - Notas Fiscais"),
            QStringLiteral("4.36 CVC - Cadastro de Veículos ou Equipamentos"),
            QStringLiteral("4.37 DDC - Dívida Consolidada"),
            QStringLiteral("4.38 PARPPS - Projeção Atuarial do RPPS"),
            QStringLiteral("4.39 DCLRF - Dados Complementares à LRF"),
            QStringLiteral("4.40 SUPDEF - Superavit ou Deficit Financeiro do Exercicio Anterior"),
            QStringLiteral("4.41 CONSID – Considerações (Novo)"),
        };
        k.geradores = QStringList{
            QStringLiteral("AcompMens_IDE"),
            QStringLiteral("AcompMens_PESSOA"),
            QStringLiteral("AcompMens_ORGAO"),
            QStringLiteral("AcompMens_CONSOR"),
            QStringLiteral("AcompMens_PAREC"),
            QStringLiteral("AcompMens_REC"),
            QStringLiteral("AcompMens_ARC"),
            QStringLiteral("AcompMens_LAO"),
            QStringLiteral("AcompMens_AOC"),
            QStringLiteral("AcompMens_ITEM"),
            QStringLiteral("AcompMens_REGLIC"),
            QStringLiteral("AcompMens_ABERLIC"),
            QStringLiteral("AcompMens_RESPLIC"),
            QStringLiteral("AcompMens_HABLIC"),
            QStringLiteral("AcompMens_JULGLIC"),
            QStringLiteral("AcompMens_HOMOLIC"),
            QStringLiteral("AcompMens_PARELIC"),
            QStringLiteral("AcompMens_REGADESAO"),
            QStringLiteral("AcompMens_DISPENSA"),
            QStringLiteral("AcompMens_CONTRATOS"),
            QStringLiteral("AcompMens_CONV"),
            QStringLiteral("AcompMens_CTB"),
            QStringLiteral("AcompMens_CAIXA"),
            QStringLiteral("AcompMens_EMP"),
            QStringLiteral("AcompMens_ANL"),
            QStringLiteral("AcompMens_RSP"),
            QStringLiteral("AcompMens_LQD"),
            QStringLiteral("AcompMens_ALQ"),
            QStringLiteral("AcompMens_EXT"),
            QStringLiteral("AcompMens_AEX"),
            QStringLiteral("AcompMens_OPS"),
            QStringLiteral("AcompMens_AOP"),
            QStringLiteral("AcompMens_OBELAC"),
            QStringLiteral("AcompMens_AOB"),
            QStringLiteral("AcompMens_NTF"),
            QStringLiteral("AcompMens_CVC"),
            QStringLiteral("AcompMens_DDC"),
            QStringLiteral("AcompMens_PARPPS"),
            QStringLiteral("AcompMens_DCLRF"),
            QStringLiteral("AcompMens_SUPDEF"),
            QStringLiteral("AcompMens_CONSID"),
        };
        tipos.push_back(std::move(k));
    }
    {
        RemittanceKind k;
        k.indice = BalanceteContabil;
        k.titulo = QStringLiteral("BALANCETE CONTÁBIL");
        // Code and subfolder are both "BALANCETE", so tipoPorCodigo takes "balancete" in any case.
        k.codigo = QStringLiteral("BALANCETE");
        k.subpasta = QStringLiteral("BALANCETE");
        k.listaMesHabilitada = true;
        k.listaLrfHabilitada = false;
        k.exigeMes = true;
        k.arquivoMensal = true;
        k.itens = QStringList{
            QStringLiteral("4.01 IDE - Identificação da Remessa"),
            QStringLiteral("4.02 BALANCETE – Balancete Contábil"),
            QStringLiteral("4.03 CONSID – Considerações"),
        };
        k.geradores = QStringList{
            QStringLiteral("Balancete_IDE"),
            QStringLiteral("Balancete_CONTABIL"),
            QStringLiteral("Balancete_CONSID"),
        };
        tipos.push_back(std::move(k));
    }
    return tipos;
}

} // namespace

const std::vector<RemittanceKind>& tiposGeracao()
{
    // Built on the first call only; C++ makes that initialisation thread-safe, and the vector
    // lives until the program ends.
    static const std::vector<RemittanceKind> tipos = montaTipos();
    return tipos;
}

const RemittanceKind* tipoGeracao(int indice)
{
    const auto& tipos = tiposGeracao();
    // -1 and 4 both give nullptr; 0..3 give the kind at that position, whose indice is the same
    // number.
    if (indice < 0 || indice >= int(tipos.size()))
        return nullptr;
    return &tipos[size_t(indice)];
}

const RemittanceKind* tipoPorCodigo(const QString& codigo)
{
    // Surrounding blanks are dropped and case is ignored, so " am " finds AM. The four codes
    // differ, so the first match is the only one.
    const QString c = codigo.trimmed();
    for (const RemittanceKind& k : tiposGeracao())
        if (k.codigo.compare(c, Qt::CaseInsensitive) == 0)
            return &k;
    return nullptr;
}

QString nomeBaseArquivo(int tipo, const QString& mun4, const QString& codOrgao, const QString& mes,
                        const QString& ano, bool teste, const QString& munTeste,
                        const QString& orgaoTeste)
{
    const RemittanceKind* k = tipoGeracao(tipo);
    if (!k)
        return {};
    const QString sep = QStringLiteral("_");
    // Outside test mode a "0" goes in front of the four-digit code ("1338" becomes "01338"). In
    // test mode munTeste is used as given, for example "F0043".
    QString nome = k->codigo + sep + (teste ? munTeste : QStringLiteral("0") + mun4);
    // Only AM and BALANCETE add organ and month; for the other kinds codOrgao and mes are ignored,
    // even when empty.
    if (k->arquivoMensal)
        nome += sep + (teste ? orgaoTeste : codOrgao) + sep + mes;
    // The year is always the last part. An unknown index has already returned an empty text above.
    return nome + sep + ano;
}

bool itemVetado(const QString& item)
{
    // Case is ignored but blanks are not: "4.05 LDO (vetado)" counts as vetoed, while a trailing
    // space after the parenthesis stops the match.
    return item.toUpper().endsWith(QStringLiteral("(VETADO)"));
}

EstadoItem estadoMarcarTodos(const QString& item, bool marcarTodos)
{
    // A vetoed item ends up disabled and unticked whatever marcarTodos is; every other item is
    // enabled and takes the box's state.
    if (itemVetado(item))
        return {false, false};
    return {true, marcarTodos};
}

const QStringList& itensMes()
{
    // Thirteen entries; the last one is the bare "13" with no month name.
    static const QStringList itens{
        QStringLiteral("01 - JANEIRO"),  QStringLiteral("02 - FEVEREIRO"), QStringLiteral("03 - MARÇO"),
        QStringLiteral("04 - ABRIL"),    QStringLiteral("05 - MAIO"),      QStringLiteral("06 - JUNHO"),
        QStringLiteral("07 - JULHO"),    QStringLiteral("08 - AGOSTO"),    QStringLiteral("09 - SETEMBRO"),
        QStringLiteral("10 - OUTUBRO"),  QStringLiteral("11 - NOVEMBRO"),  QStringLiteral("12 - DEZEMBRO"),
        QStringLiteral("13"),
    };
    return itens;
}

QString mesReferenciaDoIndice(int indice)
{
    const QStringList& itens = itensMes();
    if (indice < 0 || indice >= itens.size())
        return {};
    // The first two characters: "03 - MARÇO" gives "03", and index 12 gives "13".
    return itens[indice].left(2);
}

const QStringList& itensLrf()
{
    // Two entries; their positions map to TipoLRF through tipoLrfDoIndice.
    static const QStringList itens{QStringLiteral("1 - SEMESTRAL"), QStringLiteral("2 - NÃO SEMESTRAL")};
    return itens;
}

int tipoLrfDoIndice(int indice)
{
    // Index 0 gives 1 and index 1 gives 2; anything else, -1 included, gives 0.
    return indice >= 0 && indice < itensLrf().size() ? indice + 1 : 0;
}

} // namespace sicom
