// LAO and AOC: the laws that authorise the month's changes of the expense
// budget, and the decrees that carry them out with their kinds, laws,
// origins of the funds and changed allocations. Both describe the
// municipality as a whole: only the prefeitura sends them, every other
// entity the "99" line.
//
// Decrees and laws are matched to their rows by their numbers as text,
// trimmed, so that "12/2016" or an empty number find their own rows.

#include "generators/monthly/acomp_mens.h"

#include "engine/motor.h"
#include "generators/registry.h"
#include "format/helpers.h"
#include "generators/comum.h"

#include <QHash>
#include <QSet>

#include <vector>

namespace sicom {
namespace {

const LayoutRegistro kLao10{"10", {
    {"tipoRegistro", "TF", 2},
    {"codOrgao", "TF", 2},
    {"nroLeiAlteracao", "ST", 6},
    {"dataLeiAlteracao", "DS", 8},
}};

const LayoutRegistro kLao11{"11", {
    {"tipoRegistro", "TF", 2},
    {"nroLeiAlteracao", "ST", 6},
    {"tipoLeiAlteracao", "TF", 1},
    {"artigoLeiAlteracao", "ST", 6},
    {"descricaoArtigo", "SE", 512},
    {"vlAutorizadoAlteracao", "VL", 14},
}};

const LayoutRegistro kAoc10{"10", {
    {"tipoRegistro", "TF", 2},
    {"codOrgao", "TF", 2},
    {"nroDecreto", "ST", 8},
    {"dataDecreto", "DS", 8},
}};

const LayoutRegistro kAoc11{"11", {
    {"tipoRegistro", "TF", 2},
    {"codReduzidoDecreto", "ST", 15},
    {"nroDecreto", "ST", 8},
    {"tipoDecretoAlteracao", "TF", 2},
    {"valorAberto", "VL", 14},
}};

const LayoutRegistro kAoc12{"12", {
    {"tipoRegistro", "TF", 2},
    {"codReduzidoDecreto", "ST", 15},
    {"nroLeiAlteracao", "ST", 6},
    {"dataLeiAlteracao", "DS", 8},
    {"tpLeiOrigDecreto", "ST", 4},
    {"tipoLeiAlteracao", "TF", 1},
    {"valorAbertoLei", "VL", 14},
}};

const LayoutRegistro kAoc13{"13", {
    {"tipoRegistro", "TF", 2},
    {"codReduzidoDecreto", "ST", 15},
    {"origemRecAlteracao", "TF", 2},
    {"valorAbertoOrigem", "VL", 14},
}};

const LayoutRegistro kAoc14{"14", {
    {"tipoRegistro", "TF", 2},
    {"codReduzidoDecreto", "ST", 15},
    {"codOrigem", "TF", 2},
    {"tipoAlteracao", "TF", 1},
    {"codOrgao", "TF", 2},
    {"codUnidadeSub", "ST", 5},
    {"codFuncao", "TF", 2},
    {"codSubFuncao", "TF", 3},
    {"codPrograma", "ST", 4},
    {"idAcao", "ST", 4},
    {"idSubAcao", "ST", 4},
    {"naturezaDespesa", "ST", 6},
    {"codFontRecursos", "ST", 3},
    {"vlAcrescimoReducao", "VL", 14},
}};

// The layouts each file is checked against once packed.
const DeclaraLayouts kLayoutsLao{"AcompMens_LAO", {&kLao10, &kLao11}};
const DeclaraLayouts kLayoutsAoc{"AcompMens_AOC", {&kAoc10, &kAoc11, &kAoc12, &kAoc13, &kAoc14}};

// A law or decree number as its rows are matched: the text, trimmed.
QString numero(const db::Value& v)
{
    return v.toText().trimmed();
}

// The file of an entity that is not the municipality: "99" alone.
bool soMunicipio(MotorGeracao& e)
{
    if (e.sessao().EntidadeTipoUm)
        return true;
    e.GravaRegistro99();
    e.FinalizaArquivo();
    return false;
}

// The three kinds of change a law authorises, of the month's raises:
// '1' supplementary credit (a record of the budget law), '2' special credit
// (a record opened by the change, without initial allocation) and '3' the
// other changes (IE above 5).
const char* const kMovimentosDaLei =
    "  from DESALD ds "
    "  left join CADDECRETO c on c.DECRETO = ds.DECRETO "
    "  left join DESDIS dd on dd.FICHA = ds.FICHA "
    " where ds.DTLAN >= ? and ds.DTLAN < ? and ds.VALOR > 0 "
    "   and (ds.IE > 5 or (ds.IE <= 5 and dd.DOTAC is not null)) ";

struct Artigo {
    QString lei, tipo, descricao, valor;
};

} // namespace

void AcompMens_LAO(MotorGeracao& e)
{
    if (!e.IniciaArquivo(QStringLiteral("4.08 LAO - Lei de Alteração Orçamentária")) || !soMunicipio(e))
        return;
    const RemittanceSession& s = e.sessao();
    const PeriodoMes mes = periodoMes(s);
    const QString movimentos = QString::fromLatin1(kMovimentosDaLei);
    Consulta& q = e.AbreConsulta(QStringLiteral("select distinct c.LEI as NROLEIALTERACAO, c.DTLEI as DATALEIALTERACAO ") + movimentos +
                                     QStringLiteral(" order by 1, 2"),
                                 {mes.inicio, mes.fim});
    const auto [nroLei, dataLei] = q.indices("NROLEIALTERACAO", "DATALEIALTERACAO");

    // The articles of each law (its number and date): one per kind and text
    // of the decrees, with the amount they open.
    QHash<QString, std::vector<Artigo>> artigos;
    {
        db::ResultSet rs = e.AbreConsultaAux(
            QStringLiteral("select case when ds.IE > 5 then '3' when dd.DOTAC <> 0 then '1' else '2' end as TIPOLEIALTERACAO, "
                           "       c.LEI as NROLEIALTERACAO, c.DTLEI as DATALEIALTERACAO, c.HISTORICO as DESCRICAOARTIGO, "
                           "       coalesce(sum(ds.VALOR), 0) as VLAUTORIZADOALTERACAO ") +
                movimentos +
                QStringLiteral(" group by 1, 2, 3, 4 "
                               " order by 2, 3, 1, 4"),
            {mes.inicio, mes.fim});
        const auto [tipo, lei, data, historico, valor] =
            rs.columnIndexes("TIPOLEIALTERACAO", "NROLEIALTERACAO", "DATALEIALTERACAO", "DESCRICAOARTIGO", "VLAUTORIZADOALTERACAO");
        while (rs.next())
            artigos[numero(rs[lei]) + QChar(0x1f) + rs[data].toText()].push_back(
                {rs[lei].toText(), rs[tipo].toText(), textoLivre(rs[historico].toText(), 512), FormataNumero(2, valorDe(rs[valor]))});
    }

    // A law whose number differs only in blanks around it is written once.
    QSet<QString> escritas;
    while (!q.Eof()) {
        const QString lei = numero(q[nroLei]);
        const QString chaveLei = lei + QChar(0x1f) + q.texto(dataLei);
        if (!escritas.contains(chaveLei)) {
            escritas.insert(chaveLei);
            if (lei.isEmpty())
                e.RegistraErro(QStringLiteral("NÚMERO DA LEI"), QStringLiteral("INVÁLIDO OU NÃO INFORMADO."),
                               QStringLiteral("VERIFICAR EM: MÓDULO CONTAS - DESPESA - MANUTENÇÃO DE DOTAÇÃO"));
            e.GravaRegistro(kLao10, {QStringLiteral("10"), s.CodOrgao, q.texto(nroLei), q.texto(dataLei)});
            const auto a = artigos.constFind(chaveLei);
            if (a != artigos.cend())
                for (const Artigo& artigo : *a)
                    e.GravaRegistro(kLao11, {QStringLiteral("11"), artigo.lei, artigo.tipo, QStringLiteral("0"), artigo.descricao,
                                             artigo.valor});
        }
        e.ProximoRegistro();
    }
    if (e.linhasGravadas() == 0)
        e.GravaRegistro99();
    e.FinalizaArquivo();
}

namespace {

// Kind of change of a raise, by the record's initial allocation and credit
// and the movement's IE.
const char* const kTipoAlteracao =
    "case when dd.DOTAC <> 0 and ds.IE not in (8, 9) then '01' "
    "     when (dd.DOTAC = 0 and ds.IE not in (8, 9)) or (dd.CREDITO = 'ES' and ds.IE not in (8, 9)) then '02' "
    "     when dd.CREDITO = 'EX' then '04' "
    "     when ds.IE = 9 then '08' "
    "     when ds.IE = 8 then '09' "
    "     else '' end";

// Origin of the funds of a raise; a record without initial allocation
// counts its origin only when its credit is not extraordinary.
const char* const kOrigemRecurso =
    "case when dd.DOTAC > 0 and ds.IE = 3 then '01' "
    "     when dd.DOTAC > 0 and ds.IE = 2 then '02' "
    "     when dd.DOTAC > 0 and (ds.IE = 1 or ds.IE >= 8) then '03' "
    "     when dd.DOTAC > 0 and ds.IE = 4 then '04' "
    "     when dd.DOTAC = 0 and ds.IE = 3 and (dd.CREDITO is null or dd.CREDITO <> 'EX') then '01' "
    "     when dd.DOTAC = 0 and ds.IE = 2 and (dd.CREDITO is null or dd.CREDITO <> 'EX') then '02' "
    "     when dd.DOTAC = 0 and (ds.IE = 1 or ds.IE >= 8) and (dd.CREDITO is null or dd.CREDITO <> 'EX') then '03' "
    "     when dd.DOTAC = 0 and ds.IE = 4 and (dd.CREDITO is null or dd.CREDITO <> 'EX') then '04' "
    "     else '98' end";

// Rows of a decree, or of one kind of change of a decree: the values of one
// record, rendered.
using Linhas = QHash<QString, std::vector<QStringList>>;

// The month's raises of the decrees, with their records (bound: the month).
const char* const kAumentosDoMes =
    "  from DESALD ds "
    "  join CADDECRETO c on c.DECRETO = ds.DECRETO "
    "  left join DESDIS dd on dd.FICHA = ds.FICHA "
    " where ds.DTLAN >= ? and ds.DTLAN < ? and ds.VALOR > 0 ";

QString chaveTipo(const QString& decreto, const QString& tipo)
{
    return decreto + QChar(0x1f) + tipo;
}

// The month's raises of each decree by kind of change, with their sum.
Linhas tiposDosDecretos(MotorGeracao& e, const PeriodoMes& mes)
{
    Linhas h;
    db::ResultSet rs = e.AbreConsultaAux(QStringLiteral("select ds.DECRETO, %1 as TIPO, sum(ds.VALOR) as VALOR %2 "
                                                        " group by 1, 2 "
                                                        " order by 1, 2")
                                             .arg(QString::fromLatin1(kTipoAlteracao), QString::fromLatin1(kAumentosDoMes)),
                                         {mes.inicio, mes.fim});
    const auto [decreto, tipo, valor] = rs.columnIndexes("DECRETO", "TIPO", "VALOR");
    while (rs.next())
        h[numero(rs[decreto])].push_back({chave(rs[tipo]), FormataNumero(2, valorDe(rs[valor]))});
    return h;
}

// The month's raises of each decree and kind of change: the origins of
// their funds with the sum of each.
Linhas origensDosTipos(MotorGeracao& e, const PeriodoMes& mes)
{
    Linhas h;
    db::ResultSet rs = e.AbreConsultaAux(QStringLiteral("select ds.DECRETO, %1 as TIPO, %2 as ORIGEM, sum(ds.VALOR) as VALOR %3 "
                                                        " group by 1, 2, 3 "
                                                        " order by 1, 2, 3")
                                             .arg(QString::fromLatin1(kTipoAlteracao), QString::fromLatin1(kOrigemRecurso),
                                                  QString::fromLatin1(kAumentosDoMes)),
                                         {mes.inicio, mes.fim});
    const auto [decreto, tipo, origem, valor] = rs.columnIndexes("DECRETO", "TIPO", "ORIGEM", "VALOR");
    while (rs.next())
        h[chaveTipo(numero(rs[decreto]), chave(rs[tipo]))].push_back({chave(rs[origem]), FormataNumero(2, valorDe(rs[valor]))});
    return h;
}

// The laws that authorise the month's raises of each decree and kind.
Linhas leisDosTipos(MotorGeracao& e, const PeriodoMes& mes)
{
    Linhas h;
    db::ResultSet rs = e.AbreConsultaAux(QStringLiteral("select distinct ds.DECRETO, %1 as TIPO, c.LEI, c.DTLEI %2 "
                                                        " order by 1, 2, 3, 4")
                                             .arg(QString::fromLatin1(kTipoAlteracao), QString::fromLatin1(kAumentosDoMes)),
                                         {mes.inicio, mes.fim});
    const auto [decreto, tipo, lei, data] = rs.columnIndexes("DECRETO", "TIPO", "LEI", "DTLEI");
    while (rs.next())
        h[chaveTipo(numero(rs[decreto]), chave(rs[tipo]))].push_back({rs[lei].toText(), rs[data].toText()});
    return h;
}

// The allocations each decree raises ('1') or lowers ('2'), whatever the
// sign of its other movements, by the kind of change the movement reads as,
// budget classification and source; the amount always positive.
Linhas dotacoesDosDecretos(MotorGeracao& e, const PeriodoMes& mes)
{
    Linhas h;
    db::ResultSet rs = e.AbreConsultaAux(
        QStringLiteral("select ds.DECRETO, "
                       "       case when ds.VALOR > 0 then '1' else '2' end as TIPO, "
                       "       %1 as TIPOALTERACAO, "
                       "       dd.ORGAO || '0' || dd.UNIDADE as CODUNIDADE, "
                       "       dd.FUNCAO, dd.SUBFUNCAO, dd.PROGRAMA, dd.PROJATIV, "
                       "       tc.CATEGORIA || tc.GRUPO || tc.MODALIDADE || tc.ELEMENTO as NATUREZADESPESA, "
                       "       dd.FONGRUPO || dd.FONCODIGO as CODFONTERECURSOS, "
                       "       sum(ds.VALOR) as VLACRESCIMOREDUCAO "
                       "  from DESALD ds "
                       "  join DESDIS dd on dd.FICHA = ds.FICHA "
                       "  left join TABCATEC tc on tc.CATEGORIA = dd.CATEGORIA and tc.GRUPO = dd.GRUPO "
                       "        and tc.MODALIDADE = dd.MODALIDADE and tc.ELEMENTO = dd.ELEMENTO and tc.DESDOBRO = dd.DESDOBRO "
                       " where ds.DTLAN >= ? and ds.DTLAN < ? and ds.VALOR <> 0 "
                       " group by 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 "
                       " order by 1, 3, 2, 4, 5, 6, 7, 8, 9, 10")
            .arg(QString::fromLatin1(kTipoAlteracao)),
        {mes.inicio, mes.fim});
    const auto [decreto, tipo, tipoAlteracao, unidade, funcao, subfuncao, programa, acao, natureza, fonte, valor] =
        rs.columnIndexes("DECRETO", "TIPO", "TIPOALTERACAO", "CODUNIDADE", "FUNCAO", "SUBFUNCAO", "PROGRAMA", "PROJATIV",
                         "NATUREZADESPESA", "CODFONTERECURSOS", "VLACRESCIMOREDUCAO");
    while (rs.next()) {
        const QString t = chave(rs[tipo]);
        const Decimal v = valorDe(rs[valor]);
        h[numero(rs[decreto])].push_back({chave(rs[tipoAlteracao]), t, rs[unidade].toText(), rs[funcao].toText(),
                                          rs[subfuncao].toText(), rs[programa].toText(), rs[acao].toText(),
                                          rs[natureza].toText(), rs[fonte].toText(),
                                          FormataNumero(2, t == QLatin1String("2") ? -v : v)});
    }
    return h;
}

} // namespace

void AcompMens_AOC(MotorGeracao& e)
{
    if (!e.IniciaArquivo(QStringLiteral("4.09 AOC - Alterações Orçamentárias")) || !soMunicipio(e))
        return;
    const RemittanceSession& s = e.sessao();
    const PeriodoMes mes = periodoMes(s);
    // The decrees that raise an allocation in the month; one that only
    // lowers is not sent.
    Consulta& q = e.AbreConsulta(QStringLiteral("select distinct ds.DECRETO as NRODECRETO, c.DTLAN as DATADECRETO "
                                                "  from DESALD ds "
                                                "  join CADDECRETO c on c.DECRETO = ds.DECRETO "
                                                " where ds.DTLAN >= ? and ds.DTLAN < ? and ds.VALOR > 0 "
                                                " order by 1, 2 "),
                                 {mes.inicio, mes.fim});
    const auto [nroDecreto, dataDecreto] = q.indices("NRODECRETO", "DATADECRETO");
    const Linhas tipos = tiposDosDecretos(e, mes);
    const Linhas leis = leisDosTipos(e, mes);
    const Linhas origens = origensDosTipos(e, mes);
    const Linhas dotacoes = dotacoesDosDecretos(e, mes);
    const std::vector<QStringList> nenhuma;
    auto linhasDe = [&](const Linhas& h, const QString& k) -> const std::vector<QStringList>& {
        const auto it = h.constFind(k);
        return it == h.cend() ? nenhuma : *it;
    };

    // Each kind of change of a decree is a change of its own: its reduced
    // code is the decree number and the kind, and under its record 11 come
    // only its laws and the origins of its funds, so that the record 11
    // adds up its records 13.
    while (!q.Eof()) {
        const QString decreto = q.texto(nroDecreto);
        const QString chaveDecreto = numero(q[nroDecreto]);
        e.GravaRegistro(kAoc10, {QStringLiteral("10"), s.CodOrgao, decreto, q.texto(dataDecreto)});
        QHash<QString, QString> reduzidos;   // kind -> reduced code
        QString primeiro;
        for (const QStringList& t : linhasDe(tipos, chaveDecreto)) {
            const QString reduzido = chaveDecreto + t[0];
            reduzidos.insert(t[0], reduzido);
            if (primeiro.isEmpty())
                primeiro = reduzido;
            e.GravaRegistro(kAoc11, {QStringLiteral("11"), reduzido, decreto, t[0], t[1]});
            for (const QStringList& l : linhasDe(leis, chaveTipo(chaveDecreto, t[0])))
                e.GravaRegistro(kAoc12, {QStringLiteral("12"), reduzido, l[0], l[1], QString(), QString(), QString()});
            for (const QStringList& o : linhasDe(origens, chaveTipo(chaveDecreto, t[0])))
                e.GravaRegistro(kAoc13, {QStringLiteral("13"), reduzido, o[0], o[1]});
        }
        // An allocation goes under the change of its movement's kind; a
        // lowering of a kind the decree does not raise (the annulment that
        // funds a special credit) under the decree's first change.
        for (const QStringList& d : linhasDe(dotacoes, chaveDecreto))
            e.GravaRegistro(kAoc14, {QStringLiteral("14"), reduzidos.value(d[0], primeiro), QString(), d[1], s.CodOrgao, d[2], d[3],
                                     d[4], d[5], d[6], QStringLiteral(" "), d[7], d[8], d[9]});
        e.ProximoRegistro();
    }
    if (e.linhasGravadas() == 0)
        e.GravaRegistro99();
    e.FinalizaArquivo();
}

} // namespace sicom
