// UOC, PRO and AMP: the budget units, the plan's programmes with their totals
// per plan year, and the actions with their goals and amounts per allocation.

#include "generators/planning/instr_plan.h"

#include "engine/motor.h"
#include "generators/registry.h"
#include "format/helpers.h"
#include "generators/comum.h"

#include <QHash>

#include <vector>

namespace sicom {

// Record 12 of an action, also sent by the programme inclusion's INCAMP:
// its allocation with the goals and amounts of the plan's four years.
const LayoutRegistro kMetasRecursosAcao12{"12", {
    {"tipoRegistro", "TF", 2},
    {"codOrgao", "TF", 2},
    {"codUnidadeSub", "TF", 5},
    {"codFuncao", "TF", 2},
    {"codSubFuncao", "TF", 3},
    {"codPrograma", "TF", 4},
    {"idAcao", "TF", 4},
    {"idSubAcao", "ST", 4},
    {"metas1Ano", "VL", 11},
    {"metas2Ano", "VL", 11},
    {"metas3Ano", "VL", 11},
    {"metas4Ano", "VL", 11},
    {"recursos1Ano", "VL", 14},
    {"recursos2Ano", "VL", 14},
    {"recursos3Ano", "VL", 14},
    {"recursos4Ano", "VL", 14},
}};

namespace {

// UOC lines have no record type: the layout starts at the organ code and ends with the subunit
// flag, which this file always writes as "2".
const LayoutRegistro kUoc{"", {
    {"codOrgao", "TF", 2},
    {"codUnidadeSub", "TF", 5},
    {"idFundo", "ST", 2},
    {"descricao", "ST", 50},
    {"esubUnidade", "TF", 1},
}};

// Like UOC, PRO has no record type; its four totals are the programme's amounts for plan years one
// to four.
const LayoutRegistro kPro{"", {
    {"codPrograma", "TF", 4},
    {"nomePrograma", "ST", 200},
    {"objetivo", "ST", 500},
    {"totRecursos1Ano", "VL2", 14},
    {"totRecursos2Ano", "VL2", 14},
    {"totRecursos3Ano", "VL2", 14},
    {"totRecursos4Ano", "VL2", 14},
}};

// Record 10 of an action, followed in AMP by its records 12 from kMetasRecursosAcao12, the layout
// shared with INCAMP.
const LayoutRegistro kAmp10{"10", {
    {"tipoRegistro", "TF", 2},
    {"possuiSubAcao", "IN", 1},
    {"idAcao", "TF", 4},
    {"descAcao", "ST", 200},
    {"finalidadeAcao", "ST", 500},
    {"produto", "ST", 50},
    {"unidadeMedida", "ST", 15},
}};


// The layouts each file is checked against once packed.
const DeclaraLayouts kLayoutsUoc{"InstrPlan_UOC", {&kUoc}};
const DeclaraLayouts kLayoutsPro{"InstrPlan_PRO", {&kPro}};
// AMP holds two kinds of records, so it is checked against both the record 10 and the record 12
// layouts.
const DeclaraLayouts kLayoutsAmp{"InstrPlan_AMP", {&kAmp10, &kMetasRecursosAcao12}};

// The allocations of the plan's actions (PPA_ACOES), read once for every
// action of AMP.
struct Alocacao {
    // The texts are stored already formatted: metas[i] and recursos[i] hold plan year i + 1, each
    // with two decimals.
    QString unidade, funcao, subfuncao, programa, subAcao;
    QString metas[4], recursos[4];
};

// One grouped query over PPA_ACOES gives one allocation per action, entity organ code, unit,
// function, subfunction, programme and subaction, with goals and amounts summed. For example, two
// rows of one action and unit with META1 3 and 2 give a single allocation whose metas[0] is 5. Two
// entities with different organ codes keep separate allocations even for the same unit. The vector
// of each action follows the query's order.
QHash<QString, std::vector<Alocacao>> carregaAlocacoes(MotorGeracao& e)
{
    QHash<QString, std::vector<Alocacao>> h;
    db::ResultSet rs = e.AbreConsultaAux(QStringLiteral(
        "select pa.PROJATIV, te.CODAUDESP as CODIGOORGAO, pa.PODER || '0' || pa.UNIDADE as CODUNIDADE, "
        "       pa.FUNCAO as CODFUNCAO, pa.SUBFUNCAO as CODSUBFUNCAO, pp.PROGRAMA as CODPROGRAMA, "
        "       ' ' as IDSUBACAO, "
        "       coalesce(sum(pa.META1), 0) as META1ANO, coalesce(sum(pa.META2), 0) as META2ANO, "
        "       coalesce(sum(pa.META3), 0) as META3ANO, coalesce(sum(pa.META4), 0) as META4ANO, "
        "       coalesce(sum(pa.ANO1), 0) as RECURSOS1ANO, coalesce(sum(pa.ANO2), 0) as RECURSOS2ANO, "
        "       coalesce(sum(pa.ANO3), 0) as RECURSOS3ANO, coalesce(sum(pa.ANO4), 0) as RECURSOS4ANO "
        "  from PPA_ACOES pa "
        "  left join TABEMPRESA te on te.EMPRESA = pa.EMPRESA "
        "  left join PPA_PROGRAMA pp on pp.CODPROG = pa.CODPROG "
        " group by 1, 2, 3, 4, 5, 6, 7 "
        " order by 1, 2, 3, 4, 5, 6, 7"));
    while (rs.next()) {
        // The subaction is always the single space the query selects. Column 1, the organ code,
        // only splits the groups: record 12 carries the session's organ instead.
        Alocacao a{rs[2].toText(), rs[3].toText(), rs[4].toText(), rs[5].toText(), rs[6].toText(), {}, {}};
        // Columns 7 to 10 are the goals of years one to four, and columns 11 to 14 their amounts.
        for (int i = 0; i < 4; ++i) {
            a.metas[i] = FormataNumero(2, valorDe(rs[7 + i]));
            a.recursos[i] = FormataNumero(2, valorDe(rs[11 + i]));
        }
        // The key goes through chave, as the lookup in AMP does, so that both sides compare the
        // same form of the action code.
        h[chave(rs[0])].push_back(std::move(a));
    }
    return h;
}

} // namespace

// Writes nothing when IniciaArquivo refuses the file. The source rows and their filter come from
// kUnidadesDaUoc, ordered by power, organ and unit. The unit written is derived from CODLO, and
// the organ is always the session's.
void InstrPlan_UOC(MotorGeracao& e)
{
    if (!e.IniciaArquivo(QStringLiteral("4.06 UOC - Unidades e Subunidades Orçamentárias")))
        return;
    const RemittanceSession& s = e.sessao();
    // The units of the budget's expense records of an existing entity.
    Consulta& q = e.AbreConsulta(QStringLiteral(
        "select distinct tu.PODER, tu.ORGAO, tu.UNIDADE, tu.NOME, tu.CODLO, tu.CODAUDESP as IDFUNDO, "
        "       te.EMPRESA, te.CODAUDESP ") + QLatin1String(kUnidadesDaUoc) + QStringLiteral(" order by 1, 2, 3"));
    const auto [codlo, nome, idFundo] = q.indices("CODLO", "NOME", "IDFUNDO");
    while (!q.Eof()) {
        const QString unidade = unidadeDoCodlo(q.texto(codlo));
        // The fund type is mapped by tipoDeFundo from the unit's CODAUDESP. The description comes
        // from nomeDaUnidade, which receives the derived unit code.
        e.GravaRegistro(kUoc, {s.CodOrgao, unidade, tipoDeFundo(q.texto(idFundo)), nomeDaUnidade(e, q.texto(nome), unidade),
                               QStringLiteral("2")});
        e.ProximoRegistro();
    }
    e.FinalizaArquivo();
}

// Programmes come from PPA_LISTA_ACOES, called with the first day of the session's year. The inner
// joins drop actions whose entity or action code is missing from TABEMPRESA or TABPROJATIV. There
// is one record per distinct programme, name and objective, each with the final amounts of every
// year summed.
void InstrPlan_PRO(MotorGeracao& e)
{
    if (!e.IniciaArquivo(QStringLiteral("4.07 PRO - Programas")))
        return;
    Consulta& q = e.AbreConsulta(
        QStringLiteral("select A.PROGRAMA as CODPROGRAMA, "
                       "       cast(substring(A.NOMEPROGRAMA from 1 for 50) as varchar(50)) as NOMEPROGRAMA, "
                       "       cast(substring(G.OBJETIVO from 1 for 230) as varchar(230)) as OBJETIVO, "
                       "       coalesce(sum(A.ANO1_FINAL), 0) as TOTRECURSOS1ANO, coalesce(sum(A.ANO2_FINAL), 0) as TOTRECURSOS2ANO, "
                       "       coalesce(sum(A.ANO3_FINAL), 0) as TOTRECURSOS3ANO, coalesce(sum(A.ANO4_FINAL), 0) as TOTRECURSOS4ANO "
                       "  from PPA_LISTA_ACOES('A', ?) A "
                       " inner join TABEMPRESA D on D.EMPRESA = A.EMPRESA "
                       " inner join TABPROJATIV E on E.PROJATIV = A.PROJATIV "
                       "  left join CADUNIMEDIDA F on F.SIGLA = E.UNIDADE "
                       "  left join TABPROGRAMA G on G.PROGRAMA = A.PROGRAMA "
                       " group by 1, 2, 3 "
                       " order by 1, 2, 3"),
        {periodoMes(e.sessao()).inicioDoAno});
    const QString resolver = QStringLiteral("INFORMAR EM: MÓDULO PPA - PPA - PROGRAMAS. ");
    const auto [programa, nomePrograma, objetivoPrograma] = q.indices("CODPROGRAMA", "NOMEPROGRAMA", "OBJETIVO");
    const auto totais = q.indices("TOTRECURSOS1ANO", "TOTRECURSOS2ANO", "TOTRECURSOS3ANO", "TOTRECURSOS4ANO");
    while (!q.Eof()) {
        // The SQL already cuts the name to 50 and the objective to 230 characters. Line breaks are
        // removed so that a text cannot split the record.
        const QString nome = RemoveQuebrasLinha(q.texto(nomePrograma).left(100));
        const QString objetivo = RemoveQuebrasLinha(q.texto(objetivoPrograma).left(230));
        // An empty name or objective is logged, but the record is still written with the empty
        // text.
        if (EstaVazio(nome))
            e.RegistraErro(QStringLiteral("NOME DO PROGRAMA"), QStringLiteral("NÃO INFORMADO."), resolver);
        if (EstaVazio(objetivo))
            e.RegistraErro(QStringLiteral("OBJETIVO DO PROGRAMA"), QStringLiteral("NÃO INFORMADO."), resolver);
        std::vector<QString> linha{q.texto(programa), nome, objetivo};
        // The totals are pushed in year order, matching the four VL2 fields of kPro.
        for (const int total : totais)
            linha.push_back(FormataNumero(2, valorDe(q[total])));
        e.GravaRegistro(kPro, linha);
        e.ProximoRegistro();
    }
    e.FinalizaArquivo();
}

// Writes one record 10 per distinct action row of TABPROJATIV, ordered by action code. Each is
// followed at once by its records 12. POSSUISUBACAO is always "2".
void InstrPlan_AMP(MotorGeracao& e)
{
    if (!e.IniciaArquivo(QStringLiteral("4.08 AMP - Ações e Metas")))
        return;
    const RemittanceSession& s = e.sessao();
    Consulta& q = e.AbreConsulta(QStringLiteral(
        "select '2' as POSSUISUBACAO, PROJATIV as IDACAO, "
        "       cast(substring(NOME from 1 for 100) as varchar(100)) as DESCACAO, "
        "       cast(substring(NOME from 1 for 230) as varchar(230)) as FINALIDADEACAO, "
        "       cast(substring(INDICADOR from 1 for 50) as varchar(50)) as PRODUTO, "
        "       cast(substring(UNIDADE from 1 for 15) as varchar(15)) as UNIDADEMEDIDA "
        "  from TABPROJATIV "
        " group by 1, 2, 3, 4, 5, 6 "
        " order by 2, 3, 4, 5, 6"));
    // The allocations are loaded once before the loop, so each action costs a hash lookup rather
    // than a query.
    const QHash<QString, std::vector<Alocacao>> alocacoes = carregaAlocacoes(e);
    const auto [subAcao, idAcao, descAcao, finalidadeAcao, cProduto, cUnidade] =
        q.indices("POSSUISUBACAO", "IDACAO", "DESCACAO", "FINALIDADEACAO", "PRODUTO", "UNIDADEMEDIDA");
    // Each unit is appended with the action once per allocation, so an action can be listed more
    // than once under the same unit.
    std::map<QString, QStringList> unidades;   // unit sent -> its actions
    while (!q.Eof()) {
        const QString acao = q.texto(idAcao);
        // Free texts lose their line breaks, so that no record is split.
        const TextosAcao t = textosDaAcao(e, acao, {RemoveQuebrasLinha(q.texto(descAcao)), RemoveQuebrasLinha(q.texto(finalidadeAcao)),
                                                    RemoveQuebrasLinha(q.texto(cProduto)), RemoveQuebrasLinha(q.texto(cUnidade))});
        e.GravaRegistro(kAmp10, {QStringLiteral("10"), q.texto(subAcao), acao, t.descricao, t.finalidade, t.produto, t.unidadeMedida});

        // Each entity's allocations carry the remittance's organ code.
        const auto a = alocacoes.constFind(chave(q[idAcao]));
        // An action without allocations in PPA_ACOES goes out with its record 10 alone.
        if (a != alocacoes.cend()) {
            for (const Alocacao& r : *a) {
                unidades[r.unidade] << acao;
                e.GravaRegistro(kMetasRecursosAcao12, {QStringLiteral("12"), s.CodOrgao, r.unidade, r.funcao, r.subfuncao, r.programa, acao,
                                         r.subAcao, r.metas[0], r.metas[1], r.metas[2], r.metas[3], r.recursos[0],
                                         r.recursos[1], r.recursos[2], r.recursos[3]});
            }
        }
        e.ProximoRegistro();
    }
    // Only after every record is written are all units sent in records 12 checked against those
    // UOC writes; any error names the actions.
    verificaUnidadesNaUoc(e, unidades, QStringLiteral("AÇÃO"), QStringLiteral("DO ARQUIVO UOC"));
    e.FinalizaArquivo();
}

} // namespace sicom
