// IDE, INCPRO, INCAMP and IUOC: the identification of the programme
// inclusion, and the programmes, actions and budget units added to the plan
// and the budget after the planning instruments were sent.

#include "generators/programmes/inclu_prog.h"

#include "engine/motor.h"
#include "generators/registry.h"
#include "format/helpers.h"
#include "generators/comum.h"
#include "generators/planning/instr_plan.h"

namespace sicom {
namespace {

const LayoutRegistro kIde{"", {
    {"codMunicipio", "TF", 5},
    {"cnpjMunicipio", "TF", 14},
    {"codOrgao", "TF", 2},
    {"tipoOrgao", "TF", 2},
    {"exercicioReferencia", "TF", 4},
    {"mesReferencia", "TF", 2},
    {"dataGeracao", "DS", 8},
    {"codControleRemessa", "ST", 20},
}};

const LayoutRegistro kIncpro{"", {
    {"codPrograma", "TF", 4},
    {"nomePrograma", "ST", 200},
    {"objetivo", "ST", 500},
    {"totRecursos1Ano", "VL", 14},
    {"totRecursos2Ano", "VL", 14},
    {"totRecursos3Ano", "VL", 14},
    {"totRecursos4Ano", "VL", 14},
    {"nroLei", "ST", 6},
    {"dtLei", "DS", 8},
    {"dtPublicacaoLei", "DS", 8},
}};

const LayoutRegistro kIncamp10{"10", {
    {"tipoRegistro", "TF", 2},
    {"possuiSubAcao", "TF", 1},
    {"idAcao", "TF", 4},
    {"descAcao", "ST", 200},
    {"finalidadeAcao", "ST", 500},
    {"produto", "ST", 50},
    {"unidadeMedida", "ST", 15},
}};

const LayoutRegistro kIuoc{"", {
    {"codOrgao", "TF", 2},
    {"codUnidadeSub", "TF", 5},
    {"idFundo", "TF", 2},
    {"descricao", "ST", 50},
    {"esubUnidade", "TF", 1},
}};

// The layouts each file is checked against once packed.
const DeclaraLayouts kLayoutsIde{"IncluProg_IDE", {&kIde}};
const DeclaraLayouts kLayoutsIncpro{"IncluProg_INCPRO", {&kIncpro}};
const DeclaraLayouts kLayoutsIncamp{"IncluProg_INCAMP", {&kIncamp10, &kMetasRecursosAcao12}};
const DeclaraLayouts kLayoutsIuoc{"IncluProg_IUOC", {&kIuoc}};

// A trimmed text of the plan without line breaks, cut to `largura`.
QString textoDoPlano(const QString& texto, int largura)
{
    return RemoveQuebrasLinha(texto).trimmed().left(largura);
}

} // namespace

void IncluProg_IDE(MotorGeracao& e)
{
    if (!e.IniciaArquivo(QStringLiteral("4.01 IDE - Identificação da Remessa")))
        return;
    const RemittanceSession& s = e.sessao();
    // Only the municipality itself identifies the inclusion.
    if (!s.EntidadeTipoUm) {
        e.FinalizaArquivo();
        return;
    }
    Consulta& q = e.AbreConsulta(QStringLiteral("select CGC from CADCLI"));
    db::ResultSet entidade = e.AbreConsultaAux(QStringLiteral("select TIPO, NOME from TABEMPRESA where EMPRESA = ?"), {s.CodEntidade});
    const bool haEntidade = entidade.next();
    const int tipo = haEntidade ? int(entidade[0].toInt()) : 0;
    const QString nome = haEntidade ? entidade[1].toText() : QString();
    // The run's date, which DataGeracao already holds as DDMMYYYY.
    const QString dataGeracao = QDate::fromString(s.DataGeracao, QStringLiteral("ddMMyyyy")).toString(QStringLiteral("dd/MM/yyyy"));
    while (!q.Eof()) {
        verificaCodigoMunicipio(e);
        e.GravaRegistro(kIde, {s.CodMunicipio, SoNumeros(q.texto("CGC")), s.CodOrgao, e.CodigoTipoOrgao(tipo, nome),
                               s.AnoExercicio, s.MesReferencia, dataGeracao, QString()});
        e.ProximoRegistro();
    }
    e.FinalizaArquivo();
}

void IncluProg_INCPRO(MotorGeracao& e)
{
    if (!e.IniciaArquivo(QStringLiteral("4.02 INCPRO - Inclusão de Programas")))
        return;
    // The programmes included in the plan, then those changed by an
    // alteration law: one included and altered is listed twice.
    const QString colunas = QStringLiteral(
        "select pp.PROGRAMA as CODPROGRAMA, cast(substring(tp.NOME from 1 for 100) as varchar(100)) as NOMEPROGRAMA, "
        "       cast(substring(tp.OBJETIVO from 1 for 230) as varchar(230)) as OBJETIVO, "
        "       c.ANOINI, c.ANOFIM, c.LEI, c.DTLEI, c.DTPUBL, "
        "       cast(coalesce(sum(m.ANO1), 0) as numeric(15, 2)) as ANO1, cast(coalesce(sum(m.ANO2), 0) as numeric(15, 2)) as ANO2, "
        "       cast(coalesce(sum(m.ANO3), 0) as numeric(15, 2)) as ANO3, cast(coalesce(sum(m.ANO4), 0) as numeric(15, 2)) as ANO4 "
        "  from PPA_PROGRAMA pp ");
    const QString juncoes = QStringLiteral(
        "  left join TABPROGRAMA tp on tp.PROGRAMA = pp.PROGRAMA "
        "  left join PPA_METAS m on m.CODPROG = pp.CODPROG "
        "  left join PPA_CADASTRO c on c.CODLEI = m.CODLEI and c.MODULO = 'PPA' ");
    const QString grupo = QStringLiteral(" group by 1, 2, 3, 4, 5, 6, 7, 8 ");
    Consulta& q = e.AbreConsulta(colunas + juncoes + QStringLiteral(" where pp.TIPO_LANC = 'IN' ") + grupo +
                                 QStringLiteral(" union all ") + colunas +
                                 QStringLiteral(" inner join PPA_PROGALT pa on pa.CODPROG = pp.CODPROG ") + juncoes + grupo);
    const auto [programa, nome, objetivo, lei, dtLei, dtPubl] = q.indices("CODPROGRAMA", "NOMEPROGRAMA", "OBJETIVO", "LEI", "DTLEI", "DTPUBL");
    const auto anos = q.indices("ANO1", "ANO2", "ANO3", "ANO4");
    while (!q.Eof()) {
        std::vector<QString> linha{q.texto(programa), textoDoPlano(q.texto(nome), 100), textoDoPlano(q.texto(objetivo), 230)};
        for (const int ano : anos)
            linha.push_back(FormataNumero(2, valorDe(q[ano])));
        linha.insert(linha.end(), {q.texto(lei), q.texto(dtLei), q.texto(dtPubl)});
        e.GravaRegistro(kIncpro, linha);
        e.ProximoRegistro();
    }
    e.FinalizaArquivo();
}

void IncluProg_INCAMP(MotorGeracao& e)
{
    if (!e.IniciaArquivo(QStringLiteral("4.03 INCAMP - Inclusão de Ações e Metas")))
        return;
    const RemittanceSession& s = e.sessao();
    // The actions of the included programmes, by entity, unit and function;
    // the unit is the allocation's, as AMP sends it.
    Consulta& q = e.AbreConsulta(
        QStringLiteral("select A.PROGRAMA as CODPROGRAMA, D.CODAUDESP as CODORGAO, A.PODER || '0' || A.UNIDADE as CODUNIDADE, "
                       "       A.FUNCAO as CODFUNCAO, A.SUBFUNCAO as CODSUBFUNCAO, "
                       "       substring(A.PROJATIV from 1 for 1) as NATUREZAACAO, substring(A.PROJATIV from 2 for 3) as NROPROJATIV, "
                       "       A.NOMEPROJATIV as DESCACAODETALHADA, "
                       "       cast(substring(E.INDICADOR from 1 for 30) as varchar(30)) as DESCACAOREDUZIDA, "
                       "       cast(substring(E.UNIDADE from 1 for 15) as varchar(15)) as UNIDADEMEDIDA, "
                       "       coalesce(sum(A.META1_FINAL), 0) as METAS1ANO, coalesce(sum(A.META2_FINAL), 0) as METAS2ANO, "
                       "       coalesce(sum(A.META3_FINAL), 0) as METAS3ANO, coalesce(sum(A.META4_FINAL), 0) as METAS4ANO, "
                       "       coalesce(sum(A.ANO1_FINAL), 0) as RECURSOS1ANO, coalesce(sum(A.ANO2_FINAL), 0) as RECURSOS2ANO, "
                       "       coalesce(sum(A.ANO3_FINAL), 0) as RECURSOS3ANO, coalesce(sum(A.ANO4_FINAL), 0) as RECURSOS4ANO "
                       "  from PPA_LISTA_ACOES('A', ?) A "
                       " inner join TABEMPRESA D on D.EMPRESA = A.EMPRESA "
                       " inner join TABPROJATIV E on E.PROJATIV = A.PROJATIV "
                       " where A.PROGRAMA in (select pp.PROGRAMA from PPA_PROGRAMA pp where pp.TIPO_LANC = 'IN') "
                       " group by 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 "
                       " order by 1, 2, 3, 4, 5, 6, 7"),
        {periodoMes(s).inicioDoAno});
    const auto [programa, unidade, funcao, subfuncao, natureza, numero, descricao, finalidade, unidadeMedida] =
        q.indices("CODPROGRAMA", "CODUNIDADE", "CODFUNCAO", "CODSUBFUNCAO", "NATUREZAACAO", "NROPROJATIV", "DESCACAODETALHADA",
                  "DESCACAOREDUZIDA", "UNIDADEMEDIDA");
    const auto valores = q.indices("METAS1ANO", "METAS2ANO", "METAS3ANO", "METAS4ANO", "RECURSOS1ANO", "RECURSOS2ANO",
                                   "RECURSOS3ANO", "RECURSOS4ANO");
    std::map<QString, QStringList> unidades;   // unit sent -> its actions
    while (!q.Eof()) {
        const QString acao = q.texto(natureza) + q.texto(numero);
        // The purpose and unit of measure as AMP completes them; the product
        // is not sent.
        const TextosAcao t = textosDaAcao(e, acao, {textoDoPlano(q.texto(descricao), 200), textoDoPlano(q.texto(finalidade), 500),
                                                    QString(), textoDoPlano(q.texto(unidadeMedida), 15)});
        e.GravaRegistro(kIncamp10, {QStringLiteral("10"), QStringLiteral("2"), acao, t.descricao, t.finalidade, QString(), t.unidadeMedida});
        unidades[q.texto(unidade)] << acao;
        std::vector<QString> r{QStringLiteral("12"), s.CodOrgao, q.texto(unidade), q.texto(funcao), q.texto(subfuncao),
                               SoNumeros(q.texto(programa)), acao, QStringLiteral(" ")};
        for (const int v : valores)
            r.push_back(FormataNumero(2, valorDe(q[v])));
        e.GravaRegistro(kMetasRecursosAcao12, r);
        e.ProximoRegistro();
    }
    // IUOC's units are among those UOC writes: one look-up checks both.
    verificaUnidadesNaUoc(e, unidades, QStringLiteral("AÇÃO"), QStringLiteral("DOS ARQUIVOS UOC E IUOC"));
    e.FinalizaArquivo();
}

void IncluProg_IUOC(MotorGeracao& e)
{
    if (!e.IniciaArquivo(QStringLiteral("4.04 IUOC - Inclusão de Unidades Orçamentárias")))
        return;
    // Units used by budget expense records but absent from the budget. A
    // budget line's unit is the organ and unit kept in PODER and ORGAO of
    // DESORC (the unit code DSP sends); an expense record's is the organ and
    // unit of its CODLO (the one UOC sends).
    Consulta& q = e.AbreConsulta(QStringLiteral(
        "with NOVAS as ( "
        "  select distinct a.PODER, a.ORGAO, a.UNIDADE from DESDIS a "
        "   where a.EXTRA = 'N' "
        "     and not exists (select 1 from DESORC o where o.PODER || o.ORGAO = a.ORGAO || a.UNIDADE)) "
        "select distinct tu.PODER, tu.ORGAO, tu.UNIDADE, tu.NOME, tu.CODLO, tu.CODAUDESP as IDFUNDO, te.EMPRESA, te.CODAUDESP, "
        "       te.NOME as NOMEENTIDADE "
        "  from TABUNIDADE tu "
        " inner join NOVAS n on n.PODER = tu.PODER and n.ORGAO = tu.ORGAO and n.UNIDADE = tu.UNIDADE "
        " inner join DESDIS dd on dd.PODER = tu.PODER and dd.ORGAO = tu.ORGAO and dd.UNIDADE = tu.UNIDADE "
        " inner join TABEMPRESA te on te.EMPRESA = dd.EMPRESA "
        " where te.EMPRESA is not null "
        " order by 1, 2, 3, 7"));
    const auto [codlo, nome, idFundo, empresa, cCodAudesp, nomeEntidade] =
        q.indices("CODLO", "NOME", "IDFUNDO", "EMPRESA", "CODAUDESP", "NOMEENTIDADE");
    while (!q.Eof()) {
        const QString codAudesp = q.texto(cCodAudesp).trimmed();
        const QString unidade = unidadeDoCodlo(q.texto(codlo));
        // The organ is the entity's court code as a number of at least two
        // digits; a code that is no number is logged and sent as "00".
        bool numero = !codAudesp.isEmpty() && SoNumeros(codAudesp) == codAudesp;
        const qlonglong n = numero ? codAudesp.toLongLong(&numero) : 0;
        const QString orgao = numero ? QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')) : QStringLiteral("00");
        if (!numero) {
            e.RegistraErro(QStringLiteral("CÓDIGO DO ÓRGÃO DA UNIDADE ") + unidade,
                           QStringLiteral("O CÓDIGO DO ÓRGÃO DA ENTIDADE ") + q.texto(empresa) + QStringLiteral(" - ") +
                               q.texto(nomeEntidade) +
                               (codAudesp.isEmpty() ? QStringLiteral(" NÃO FOI INFORMADO")
                                                    : QStringLiteral(" (\"") + codAudesp + QStringLiteral("\") NÃO É UM NÚMERO")) +
                               QStringLiteral(". GRAVADO COMO 00."),
                           QStringLiteral("INFORMAR EM: MÓDULO CONTAS - PARÂMETROS GERAIS - ENTIDADES CONTABEIS - ABA DADOS DA ENTIDADE. "
                                          "ENTIDADE:  ") + q.texto(nomeEntidade));
        }
        // The unit's own fund kind, as UOC sends it.
        e.GravaRegistro(kIuoc, {orgao, unidade, tipoDeFundo(q.texto(idFundo)), nomeDaUnidade(e, q.texto(nome), unidade),
                                QStringLiteral("2")});
        e.ProximoRegistro();
    }
    e.FinalizaArquivo();
}

} // namespace sicom
