// The planning data of the demonstration municipality: the plan's law as a
// new law, an alteration law and the budget-guidelines law; the budget law's
// parameters, its expense lines (one per budget record) and the forecast of
// each revenue record (receitas.cpp writes the records) with the court's
// code of its revenue and the monthly forecast; the fiscal targets and risks
// of the guidelines law; the units that run a fund; and what the year added
// to the plan: the included programme's goals, a programme changed by the
// alteration law and a unit that the budget law did not have.
//
// Deliberate problems: the budget record without a source of funds keeps it
// in the budget (DSP), and one rubric of the budget is missing from the
// court's revenue table (REC).

#include "demo/planejamento.h"

#include "demo/model.h"
#include "demo/writer.h"
#include "format/cp1252.h"

#include <array>
#include <map>
#include <set>

namespace sicom::demo {

namespace {

using db::Param;
using db::Params;

// The court's names of the rubrics of the demonstration's revenue, as this
// demonstration words them. "1990.99.00" is left out: REC reports its name
// as missing.
const char* const kCourtTable[][2] = {
    {"1112.02.00", "IMPOSTO SOBRE A PROPRIEDADE PREDIAL E TERRITORIAL URBANA"},
    {"1112.08.00", "IMPOSTO SOBRE TRANSMISSÃO DE BENS IMÓVEIS INTER VIVOS"},
    {"1113.05.00", "IMPOSTO SOBRE SERVIÇOS DE QUALQUER NATUREZA"},
    {"1121.25.00", "TAXA DE FISCALIZAÇÃO DE LOCALIZAÇÃO, INSTALAÇÃO E FUNCIONAMENTO"},
    {"1122.90.00", "OUTRAS TAXAS PELA PRESTAÇÃO DE SERVIÇOS"},
    {"1325.01.00", "REMUNERAÇÃO DE DEPÓSITOS BANCÁRIOS"},
    {"1699.00.00", "OUTRAS RECEITAS DE SERVIÇOS"},
    {"1922.99.00", "OUTRAS RESTITUIÇÕES"},
    {"1721.01.00", "PARTICIPAÇÃO NA RECEITA DA UNIÃO"},
    {"1721.33.00", "TRANSFERÊNCIAS DE RECURSOS DO SISTEMA ÚNICO DE SAÚDE - SUS"},
    {"1721.34.00", "TRANSFERÊNCIAS DE RECURSOS DO FUNDO NACIONAL DE ASSISTÊNCIA SOCIAL"},
    {"1721.35.00", "TRANSFERÊNCIAS DE RECURSOS DO FUNDO NACIONAL DO DESENVOLVIMENTO DA EDUCAÇÃO"},
    {"1722.01.00", "PARTICIPAÇÃO NA RECEITA DOS ESTADOS"},
    {"1724.01.00", "TRANSFERÊNCIAS DE RECURSOS DO FUNDEB"},
    {"2421.99.00", "OUTRAS TRANSFERÊNCIAS DE CONVÊNIOS DA UNIÃO"},
    {"2471.99.00", "OUTRAS TRANSFERÊNCIAS DE CONVÊNIOS DOS ESTADOS"},
};

// The year's forecast spread over the months (the rest in December): the
// property tax mostly from February to April, the others evenly.
std::vector<std::int64_t> months(std::int64_t total, bool iptu)
{
    static const int even[12] = {8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 9, 11};
    static const int early[12] = {2, 20, 25, 20, 6, 5, 4, 4, 4, 4, 3, 3};
    std::vector<std::int64_t> v(12);
    std::int64_t rest = total;
    for (int i = 0; i < 11; ++i) {
        v[std::size_t(i)] = total * (iptu ? early[i] : even[i]) / 100;
        rest -= v[std::size_t(i)];
    }
    v[11] = rest;
    return v;
}

void writeLaws(Writer& w, const Model& m)
{
    // The plan's law is a new law; the guidelines law of the year; the law
    // that changed the plan in February.
    w.execute(QStringLiteral("UPDATE PPA_CADASTRO SET TIPO_LANC = 'NV' WHERE MODULO = 'PPA'"));
    struct Law { int codlei; const char* modulo; int anoIni, anoFim; const char* lei; QDate dtlei, dtpubl; const char* tipo; };
    const std::vector<Law> laws = {
        {2, "LDO", m.ano, m.ano, "1896", QDate(m.ano - 1, 6, 26), QDate(m.ano - 1, 6, 30), "NV"},
        {3, "ALT", m.ano, m.ano + 2, "1911", QDate(m.ano, 2, 10), QDate(m.ano, 2, 12), "AL"},
    };
    w.insert(QStringLiteral("PPA_CADASTRO"), cols("CODLEI,MODULO,ANOINI,ANOFIM,LEI,DTLEI,DTPUBL,TIPO_LANC"), laws,
             [](const Law& l) -> Params { return {l.codlei, l.modulo, l.anoIni, l.anoFim, l.lei, l.dtlei, l.dtpubl, l.tipo}; });

    struct One {};
    w.insert(QStringLiteral("PARAMORC"), cols("LEI,DTLEI,DTPUBLICACAO,DOTACAO,PERCE"), std::vector<One>(1),
             [&](const One&) -> Params { return {"1.902", QDate(m.ano - 1, 12, 10), QDate(m.ano - 1, 12, 12), "E", money(2000)}; });
}

// The budget law's expense lines: one per budget record of the law, its
// organ and unit in PODER and ORGAO.
void writeExpenseBudget(Writer& w, const Model& m)
{
    std::vector<const Ficha*> budget;
    for (const Ficha& f : m.fichas)
        if (f.extra == QLatin1String("N"))
            budget.push_back(&f);
    w.insert(QStringLiteral("DESORC"),
             cols("FICHA,EMPRESA,PODER,ORGAO,UNIDADE,FUNCAO,SUBFUNCAO,PROGRAMA,PROJATIV,CATEGORIA,GRUPO,MODALIDADE,"
                  "ELEMENTO,DESDOBRO,DOTAC,FONGRUPO,FONCODIGO"),
             budget, [](const Ficha* f) -> Params {
                 return {f->ficha, f->empresa, f->orgao, f->unidade, "00", f->funcao, f->subfuncao, f->programa, f->projativ,
                         f->categoria, f->grupo, f->modalidade, f->elemento, "00", money(f->valor), key(f->fonGrupo),
                         text(f->fonCodigo)};
             });
}

// The court's code a revenue is reported under, dotted, from the digits its
// records carry: "17210102" -> "1721.01.02"; a deduction keeps its two
// digits in front: "9517210102" -> "951721.01.02".
QString courtCode(const QString& codTce)
{
    const QString digits = QString(codTce).remove(QLatin1Char('.'));
    const QString nature = digits.right(8);
    return digits.left(digits.size() - 8) + nature.left(4) + QLatin1Char('.') + nature.mid(4, 2) + QLatin1Char('.') +
           nature.mid(6, 2);
}

// The budget law's revenue: each revenue record's forecast for the year, four
// times what it collected in the quarter in whole thousands of reais (a
// deduction's negative), with the court's code of its revenue code and the
// forecast of each code spread over the months.
//
// The budget balances: the forecasts are brought to the expense appropriated,
// so that the net forecast (deductions subtracted) equals it. Gives that
// total.
std::int64_t writeRevenueBudget(Writer& w, const Model& m)
{
    std::map<int, std::int64_t> quarter;
    for (const Receipt& r : m.receipts)
        quarter[r.ficha] += r.varec;
    struct Forecast { const RevenueRecord* record; std::int64_t totor; };
    std::vector<Forecast> forecasts;
    std::int64_t revenue = 0;
    for (const RevenueRecord& r : m.revenueRecords) {
        const std::int64_t year = quarter[r.ficha] * 4 / 100000 * 100000;
        forecasts.push_back({&r, year != 0 ? year : 100000});
        revenue += forecasts.back().totor;
    }
    std::int64_t expense = 0;
    for (const Ficha& f : m.fichas)
        if (f.extra == QLatin1String("N"))
            expense += f.valor;
    // Every forecast in proportion, in whole reais; the largest revenue of
    // the prefeitura takes what the rounding left.
    std::int64_t net = 0;
    Forecast* largest = nullptr;
    for (Forecast& f : forecasts) {
        if (revenue > 0)
            f.totor = std::int64_t(__int128(f.totor) * expense / revenue / 100 * 100);
        net += f.totor;
        if (f.record->empresa == 1 && !f.record->codTce.startsWith(QLatin1Char('9')) && (!largest || f.totor > largest->totor))
            largest = &f;
    }
    if (largest)
        largest->totor += expense - net;

    std::map<QString, std::int64_t> perCode;
    std::map<QString, QString> courtCodes;
    for (const Forecast& f : forecasts) {
        perCode[f.record->codre] += f.totor;
        courtCodes.emplace(f.record->codre, courtCode(f.record->codTce));
    }
    for (const auto& [codre, origem] : courtCodes)
        w.execute(QStringLiteral("UPDATE RECTAB SET CODRE_ORIGEM = ? WHERE CODRE = ?"), {origem, codre});
    w.insert(QStringLiteral("RECORC"), cols("FICHA,EMPRESA,CODRE,TOTOR,FONGRUPO,FONCODIGO"), forecasts,
             [](const Forecast& f) -> Params {
                 const RevenueRecord& r = *f.record;
                 return {r.ficha, r.empresa, r.codre, money(f.totor), r.fonte / 100,
                         QStringLiteral("%1").arg(r.fonte % 100, 2, 10, QLatin1Char('0'))};
             });
    w.insert(QStringLiteral("PREREC"),
             cols("CODRE,VJANEIRO,VFEVEREIRO,VMARCO,VABRIL,VMAIO,VJUNHO,VJULHO,VAGOSTO,VSETEMBRO,VOUTUBRO,VNOVEMBRO,VDEZEMBRO"),
             perCode, [](const std::pair<const QString, std::int64_t>& c) -> Params {
                 Params p{c.first};
                 for (std::int64_t v : months(c.second, c.first.startsWith(QLatin1String("1112.02"))))
                     p.push_back(money(v));
                 return p;
             });
    return expense;
}

// The annexes of the guidelines law: the eight fiscal targets for the year
// and the next two, and two fiscal risks with the measures against them. The
// year's total revenue and expense are the budget's (`budget`, in cents),
// the next years 5 % and 10 % more; the percentages are of the
// municipality's gross domestic product, with 3 decimals.
void writeGuidelines(Writer& w, const Model& m, std::int64_t budget)
{
    const std::int64_t growth[3] = {100, 105, 110};
    const std::int64_t gdp[3] = {175000000000, 182000000000, 189280000000};   // in cents
    struct Target { int cod; const char* esp; std::int64_t corrente[3]; };
    std::vector<Target> targets = {
        {1, "RECEITA TOTAL", {}},
        {2, "RECEITAS PRIMÁRIAS (I)", {}},
        {3, "DESPESA TOTAL", {}},
        {4, "DESPESAS PRIMÁRIAS (II)", {}},
        {5, "RESULTADO PRIMÁRIO (III) = (I - II)", {}},
        {6, "RESULTADO NOMINAL", {-22000000, -20000000, -18000000}},
        {7, "DÍVIDA PÚBLICA CONSOLIDADA", {285000000, 262000000, 240000000}},
        {8, "DÍVIDA CONSOLIDADA LÍQUIDA", {198000000, 176000000, 156000000}},
    };
    for (int a = 0; a < 3; ++a) {
        const std::int64_t total = budget * growth[a] / 100;
        targets[0].corrente[a] = total;
        targets[1].corrente[a] = total * 98 / 100;
        targets[2].corrente[a] = total;
        targets[3].corrente[a] = total * 97 / 100;
        targets[4].corrente[a] = targets[1].corrente[a] - targets[3].corrente[a];
    }
    // Constant prices: the current ones deflated by the expected inflation.
    const int deflator[3] = {10000, 9450, 8950};
    w.insert(QStringLiteral("LDO_META"), cols("COD,ANO,ESP,VCRRA,VCSTA,VPIBA,VCRRB,VCSTB,VPIBB,VCRRC,VCSTC,VPIBC,TOT"), targets,
             [&](const Target& t) -> Params {
                 auto constante = [&](int a) { return money(t.corrente[a] * deflator[a] / 10000); };
                 // Thousandths of a percent, rounded half away from zero.
                 auto pib = [&](int a) {
                     const std::int64_t x = t.corrente[a] * 200000 / gdp[a];
                     return db::Scaled{(x + (x < 0 ? -1 : 1)) / 2, -3};
                 };
                 return {t.cod, m.ano, t.esp, money(t.corrente[0]), constante(0), pib(0), money(t.corrente[1]), constante(1),
                         pib(1), money(t.corrente[2]), constante(2), pib(2), "N"};
             });

    struct Risk { int cod; const char* risco; std::int64_t valor; const char* providencia; };
    const Risk risks[] = {
        {1, "FRUSTRAÇÃO DA ARRECADAÇÃO DE TRANSFERÊNCIAS", 45000000,
         "LIMITAÇÃO DE EMPENHO E DE MOVIMENTAÇÃO FINANCEIRA"},
        {2, "DEMANDAS JUDICIAIS TRABALHISTAS E PRECATÓRIOS", 18000000, "UTILIZAÇÃO DA RESERVA DE CONTINGÊNCIA"},
    };
    w.insert(QStringLiteral("LDO_RISCOS"), cols("COD,ANO,DESC1,VANO1,DESC2,VANO2,TOT,TIPO"), risks,
             [&](const Risk& r) -> Params {
                 return {r.cod, m.ano, r.risco, money(r.valor), r.providencia, money(r.valor), "N", 1};
             });
}

// The units that run a fund carry its kind (1 to 4); the others none.
void writeFundUnits(Writer& w)
{
    const std::pair<const char*, int> funds[] = {{"020205", 1}, {"020207", 2}, {"020204", 3}};
    for (const auto& [codlo, kind] : funds)
        w.execute(QStringLiteral("UPDATE TABUNIDADE SET CODAUDESP = ? WHERE CODLO = ?"), {QString::number(kind), codlo});
}

// What the year added: the fund for children's rights, a unit the budget
// law did not have, with an expense record opened by a special credit; the
// goals of every programme (the included one among them); the programmes
// whose actions the alteration law changed.
void writeAdditions(Writer& w, const Model& m)
{
    w.execute(QStringLiteral("INSERT INTO TABUNIDADE (CODLO, PODER, ORGAO, UNIDADE, NOME, CODAUDESP) "
                             "VALUES ('020209', '02', '02', '09', 'FUNDO MUNICIPAL DOS DIREITOS DA CRIANÇA E DO ADOLESCENTE', '4')"));
    w.execute(QStringLiteral(
        "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, PODER, ORGAO, UNIDADE, CODLO, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, "
        "CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, FONGRUPO, FONCODIGO, BALCO, NOME, VALOR, DOTAC, CREDITO, CFPRO, CATEC) "
        "SELECT MAX(FICHA) + 1, 1, 'N', '02', '02', '09', '020209', '08', '243', '0012', '2012', '3', '3', '90', '39', "
        "1, '00', '622110000', 'FUNDO MUNICIPAL DOS DIREITOS DA CRIANÇA E DO ADOLESCENTE', 0, 0, 'ES', "
        "'08.243.0012.2012', '3.3.90.39.00' FROM DESDIS"));

    std::map<int, std::array<std::int64_t, 4>> goals;
    std::set<int> altered;
    for (const PlanAllocation& a : m.allocations) {
        auto& g = goals[a.codprog];
        for (int k = 0; k < 4; ++k)
            g[std::size_t(k)] += a.ano[k];
        if (a.tipoLanc == QLatin1String("AL"))
            altered.insert(a.codprog);
    }
    w.insert(QStringLiteral("PPA_METAS"), cols("CODPROG,CODLEI,ANO1,ANO2,ANO3,ANO4"), goals,
             [](const std::pair<const int, std::array<std::int64_t, 4>>& g) -> Params {
                 return {g.first, 1, money(g.second[0]), money(g.second[1]), money(g.second[2]), money(g.second[3])};
             });
    w.insert(QStringLiteral("PPA_PROGALT"), cols("CODPROG,CODLEI"), altered, [](int codprog) -> Params { return {codprog, 3}; });
}

} // namespace

void writePlanning(Writer& w, const Model& m)
{
    writeLaws(w, m);
    writeExpenseBudget(w, m);
    writeGuidelines(w, m, writeRevenueBudget(w, m));
    writeFundUnits(w);
    writeAdditions(w, m);
}

QByteArray courtRevenueTable()
{
    QString xml = QStringLiteral("<?xml version=\"1.0\" standalone=\"yes\"?>\r\n"
                                 "<DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
                                 "<FIELD attrname=\"codigo\" fieldtype=\"string\" WIDTH=\"12\"/>"
                                 "<FIELD attrname=\"descricao\" fieldtype=\"string\" WIDTH=\"200\"/>"
                                 "</FIELDS><PARAMS/></METADATA><ROWDATA>\r\n");
    for (const auto& row : kCourtTable)
        xml += QStringLiteral("<ROW codigo=\"%1\" descricao=\"%2\"/>\r\n")
                   .arg(QString::fromUtf8(row[0]), QString::fromUtf8(row[1]).toHtmlEscaped());
    xml += QStringLiteral("</ROWDATA></DATAPACKET>\r\n");
    return toCp1252(xml);
}

} // namespace sicom::demo
