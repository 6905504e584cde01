// The data of the supplementary registries: the extra-budget types with the
// breakdowns the court asks for, the budget units, the classification and
// credit kind of the expense records, and the procurement registries (items
// of each process, its budget forecast and the phase responsibles).
//
// Written after the registers they refer to (types, extra-budget and expense
// records, processes, catalogue, persons).

#include "demo/model.h"
#include "demo/writer.h"

#include <map>
#include <set>

namespace sicom::demo {

namespace {

using db::Param;
using db::Params;

// Types 01/001 to 01/004 ask for a breakdown; the others of the quarter's
// registers keep "000".
void completeExtraTypes(Writer& w, const Model& m)
{
    const char* const breakdowns[] = {"RETENÇÃO DE SERVIDORES E PRESTADORES", "CONTRIBUIÇÃO DOS SERVIDORES",
                                      "RETENÇÃO NA FONTE", "RETENÇÃO DE PRESTADORES DE SERVIÇOS"};
    for (int sub = 1; sub <= 4; ++sub)
        w.execute(QStringLiteral("UPDATE TIPO_EXTRA SET CODDESDSUBTIPO = 1, DESCR_DESDOBRA = ? "
                                 "WHERE CODTIPO = 1 AND CODSUBTIPO = ?"),
                  {QString::fromUtf8(breakdowns[sub - 1]), sub});

    struct TypeDef { int tipo, sub, desd; const char* descr; const char* descrDesd; const char* tce; };
    const TypeDef types[] = {
        {2, 1, 0, "ANTECIPAÇÃO DE RECEITA ORÇAMENTÁRIA - ARO", nullptr, "0201"},
        {3, 1, 0, "ADIANTAMENTOS CONCEDIDOS", nullptr, "0301"},
        {4, 1, 1, "CÂMARA MUNICIPAL", "REPASSE DO DUODÉCIMO", "0401"},
        {4, 3, 1, "FMS", "REPASSE DE RECURSOS PRÓPRIOS", "0403"},
        {4, 3, 2, "FMS", "DEVOLUÇÃO DE SALDO DE REPASSE", "0403"},
        {5, 1, 0, "DEPÓSITOS DE TERCEIROS", nullptr, "0501"},
    };
    std::vector<ExtraType> novos;
    for (const TypeDef& t : types) {
        ExtraType e;
        e.codigo = int(m.extraTypes.size() + novos.size()) + 1;
        e.codTipo = t.tipo;
        e.codSubTipo = t.sub;
        e.codDesd = t.desd;
        e.descr = QString::fromUtf8(t.descr);
        e.descrDesd = t.descrDesd ? QString::fromUtf8(t.descrDesd) : QString();
        e.codigoTce = QString::fromUtf8(t.tce);
        novos.push_back(e);
    }
    w.insert(QStringLiteral("TIPO_EXTRA"),
             cols("CODIGO,CODTIPO,CODSUBTIPO,CODDESDSUBTIPO,DESCR_SUBTIPO,DESCR_DESDOBRA,CODIGO_TCE"), novos,
             [](const ExtraType& t) -> Params {
                 return {t.codigo, t.codTipo, t.codSubTipo, t.codDesd, t.descr, text(t.descrDesd), t.codigoTce};
             });

    // Records of the prefeitura with the new types: treasury debt, advances,
    // the transfers to the chamber and to the health fund, third-party deposits.
    struct RecordDef { int tipo; const char* nome; const char* balco; };
    const RecordDef records[] = {
        {novos[0].codigo, "ANTECIPAÇÃO DE RECEITA ORÇAMENTÁRIA", "212310100"},
        {novos[1].codigo, "ADIANTAMENTOS PARA VIAGENS", "113110101"},
        {novos[2].codigo, "REPASSE DO DUODÉCIMO À CÂMARA", "351210100"},
        {novos[3].codigo, "REPASSE AO FUNDO MUNICIPAL DE SAÚDE", "351220100"},
        {novos[4].codigo, "DEVOLUÇÕES DO FUNDO MUNICIPAL DE SAÚDE", "451220100"},
        {novos[5].codigo, "CAUÇÕES E DEPÓSITOS DE TERCEIROS", "218810201"},
    };
    int extra = 0;
    for (const ExtraRecord& r : m.extras)
        extra = std::max(extra, r.empresa == 1 ? r.extra : 0);
    std::vector<ExtraRecord> extras;
    for (const RecordDef& d : records) {
        ExtraRecord r;
        r.extra = ++extra;
        r.empresa = 1;
        r.tipo = d.tipo;
        r.nome = QString::fromUtf8(d.nome);
        r.balco = QString::fromUtf8(d.balco);
        extras.push_back(r);
    }
    w.insert(QStringLiteral("EXTRA"), cols("EXTRA,EMPRESA,NOME,BALCO,COD_TIPOEXTRA"), extras,
             [](const ExtraRecord& e) -> Params { return {e.extra, e.empresa, e.nome, e.balco, e.tipo}; });

    // Every record is described and tied to the ordinary resources; the one
    // without a type keeps no description.
    w.execute(QStringLiteral("UPDATE EXTRA SET VINGRUPO = 1, VINCODIGO = '00', "
                             "DESCRICAO = CASE WHEN COD_TIPOEXTRA IS NULL THEN NULL ELSE NOME || ' - ' || BALCO END"));
}

// The budget units of the expense records, and each record's functional
// code, nature, allocation and credit kind. Two records were opened during
// the year (a special and an extraordinary credit) and one keeps the
// prefeitura's unprocessed carried-over expense.
void completeExpenseRecords(Writer& w, const Model& m)
{
    std::map<QString, QString> units;
    int ficha = 0;
    for (const Ficha& f : m.fichas) {
        ficha = std::max(ficha, f.ficha);
        if (f.extra == QLatin1String("N"))
            units.emplace(f.poder + f.orgao + f.unidade, f.nome);
    }
    w.insert(QStringLiteral("TABUNIDADE"), cols("CODLO,PODER,ORGAO,UNIDADE,NOME"), units,
             [](const std::pair<const QString, QString>& u) -> Params {
                 return {u.first, u.first.left(2), u.first.mid(2, 2), u.first.mid(4, 2), u.second};
             });

    struct NewRecord { const char* credito; const char* codlo; const char* cfpro; const char* catec; int fonte; const char* balco; };
    const NewRecord records[] = {
        {"ES", "020205", "10.302.0009.1004", "4.4.90.52.00", 155, "622110000"},   // an ambulance, by special credit
        {"EX", "020206", "15.451.0010.2014", "3.3.90.39.00", 100, "622110000"},   // repairs after the floods
        {nullptr, "020206", nullptr, nullptr, 0, "321110101"},                    // carried-over expense
    };
    std::vector<Ficha> novas;
    for (const NewRecord& r : records) {
        Ficha f;
        f.ficha = ++ficha;
        f.empresa = 1;
        const QString codlo = QString::fromLatin1(r.codlo);
        f.poder = codlo.left(2);
        f.orgao = codlo.mid(2, 2);
        f.unidade = codlo.mid(4, 2);
        f.nome = units[codlo];
        f.balco = QString::fromLatin1(r.balco);
        f.extra = r.credito ? QStringLiteral("N") : QStringLiteral("S");
        f.rproc = r.credito ? QString() : QStringLiteral("N");
        if (r.cfpro) {
            const QStringList c = QString::fromLatin1(r.cfpro).split(QLatin1Char('.'));
            const QStringList n = QString::fromLatin1(r.catec).split(QLatin1Char('.'));
            f.funcao = c[0], f.subfuncao = c[1], f.programa = c[2], f.projativ = c[3];
            f.categoria = n[0], f.grupo = n[1], f.modalidade = n[2], f.elemento = n[3];
            f.fonGrupo = r.fonte / 100;
            f.fonCodigo = QStringLiteral("%1").arg(r.fonte % 100, 2, 10, QLatin1Char('0'));
        }
        novas.push_back(f);
    }
    w.insert(QStringLiteral("DESDIS"),
             cols("FICHA,EMPRESA,EXTRA,PODER,ORGAO,UNIDADE,CODLO,FUNCAO,SUBFUNCAO,PROGRAMA,PROJATIV,CATEGORIA,GRUPO,"
                  "MODALIDADE,ELEMENTO,FONGRUPO,FONCODIGO,BALCO,RPROC,NOME,VALOR,DOTAC"),
             novas, [](const Ficha& f) -> Params {
                 return {f.ficha, f.empresa, f.extra, f.poder, f.orgao, f.unidade, f.poder + f.orgao + f.unidade,
                         text(f.funcao), text(f.subfuncao), text(f.programa), text(f.projativ), text(f.categoria),
                         text(f.grupo), text(f.modalidade), text(f.elemento), key(f.fonGrupo), text(f.fonCodigo),
                         f.balco, text(f.rproc), f.nome, money(0), money(0)};
             });
    for (std::size_t i = 0; i < novas.size(); ++i)
        if (records[i].credito)
            w.execute(QStringLiteral("UPDATE DESDIS SET CREDITO = ? WHERE FICHA = ?"),
                      {QString::fromLatin1(records[i].credito), novas[i].ficha});

    // The budget law's records: the law's allocation, ordinary credit.
    w.execute(QStringLiteral("UPDATE DESDIS SET DOTAC = VALOR, CREDITO = 'OR' WHERE EXTRA = 'N' AND CREDITO IS NULL"));
    w.execute(QStringLiteral("UPDATE DESDIS SET CFPRO = FUNCAO || '.' || SUBFUNCAO || '.' || PROGRAMA || '.' || PROJATIV, "
                             "CATEC = CATEGORIA || '.' || GRUPO || '.' || MODALIDADE || '.' || ELEMENTO || '.' || "
                             "COALESCE(DESDOBRO, '00') WHERE EXTRA = 'N'"));
    // The health fund's records, and those of the education fund's sources.
    w.execute(QStringLiteral("UPDATE DESDIS SET FUNDO = CASE WHEN CODLO = '020205' THEN 1 ELSE 2 END "
                             "WHERE EXTRA = 'N' AND (CODLO = '020205' OR FONCODIGO IN ('18', '19'))"));
}

// What a process buys: the element of its expense and words of the catalogue
// items it lists.
struct Purchase { const char* inObject; const char* elemento; std::vector<const char*> items; };
const Purchase kPurchases[] = {
    {"COMBUSTÍVEIS", "30", {"ÓLEO DIESEL", "GASOLINA", "ETANOL"}},
    {"ALIMENTÍCIOS", "30", {"ARROZ", "FEIJÃO", "LEITE", "CARNE"}},
    {"MEDICAMENTOS", "30", {"DIPIRONA", "AMOXICILINA", "LOSARTANA"}},
    {"PAVIMENTAÇÃO", "51", {"CIMENTO", "AREIA", "BRITA"}},
    {"FROTA", "39", {"PNEU", "SERVIÇO DE MANUTENÇÃO"}},
    {"REPAROS", "39", {"CIMENTO", "TINTA"}},
    {"PEQUENO VALOR", "30", {"PAPEL A4", "CANETA", "GRAMPEADOR"}},
    {"", "39", {}},   // services without catalogue items
};

const Purchase& purchaseOf(const Process& p)
{
    for (const Purchase& k : kPurchases)
        if (p.discr.contains(QString::fromUtf8(k.inObject)))
            return k;
    return kPurchases[std::size(kPurchases) - 1];
}

struct Forecast { int numlic = 0; const Ficha* ficha = nullptr; std::int64_t valor = 0; };
struct PlannedItem { int numlic = 0, item = 0, ficha = 0; QString cadpro; };
struct PhaseResponsible { int fase = 0; QString codif; QDate ini, fim; };

// Each process foresees one expense record of its entity for what it buys,
// for the amount of its contracts (or an estimate), and its items are paid
// by that record.
void writeProcurement(Writer& w, const Model& m)
{
    std::map<int, std::int64_t> contracted;
    for (const Contract& c : m.contracts)
        contracted[c.numlic] += c.valor;
    Rng rng(20150401u);
    std::vector<Forecast> forecasts;
    std::vector<PlannedItem> items;
    for (const Process& p : m.processes) {
        const Purchase& k = purchaseOf(p);
        std::vector<const Ficha*> candidates;
        for (const Ficha& f : m.fichas)
            if (f.empresa == p.empresa && f.extra == QLatin1String("N") && f.elemento == QLatin1String(k.elemento))
                candidates.push_back(&f);
        if (candidates.empty())
            for (const Ficha& f : m.fichas)
                if (f.empresa == p.empresa && f.extra == QLatin1String("N") && !f.payroll)
                    candidates.push_back(&f);
        const Ficha* f = candidates[std::size_t(p.numlic) % candidates.size()];
        const auto c = contracted.find(p.numlic);
        forecasts.push_back({p.numlic, f, c != contracted.end() ? c->second : rng.amount(3000, 17000) / 100 * 100});
        int item = 0;
        std::set<QString> taken;
        for (const char* word : k.items)
            for (const CatalogItem& ci : m.catalog)
                if (ci.disc1.startsWith(QString::fromUtf8(word)) && taken.insert(ci.disc1).second) {
                    items.push_back({p.numlic, ++item, f->ficha, ci.cadpro});
                    break;
                }
    }
    w.insert(QStringLiteral("CADPROLIC"), cols("NUMLIC,ITEM,CADPRO,FICHA"), items,
             [](const PlannedItem& i) -> Params { return {i.numlic, i.item, i.cadpro, i.ficha}; });
    w.insert(QStringLiteral("CADPRO_FICHA_PREVISTA"), cols("NUMLIC,FICHA,ELEMENTO,DESDOBRO,VALOR"), forecasts,
             [](const Forecast& f) -> Params {
                 return {f.numlic, f.ficha->ficha, f.ficha->elemento, Param(), money(f.valor)};
             });

    // The prefeitura's phases 1 to 7 over the year, by the people registered
    // as natural persons; the price survey changed hands in July.
    std::vector<const Supplier*> people;
    for (const Supplier& s : m.suppliers)
        if (s.kind == SupplierKind::Responsavel)
            people.push_back(&s);
    const QDate inicio(m.ano, 1, 1), fim(m.ano, 12, 31), troca(m.ano, 7, 1);
    std::vector<PhaseResponsible> phases;
    for (int fase = 1; fase <= 7; ++fase) {
        const QString codif = people[std::size_t(fase - 1) % people.size()]->codif;
        if (fase == 3) {
            phases.push_back({fase, codif, inicio, troca.addDays(-1)});
            phases.push_back({fase, people[std::size_t(fase) % people.size()]->codif, troca, fim});
        } else {
            phases.push_back({fase, codif, inicio, fim});
        }
    }
    w.insert(QStringLiteral("TCEMG_RESPFASELIC"), cols("EMPRESA,FASE,CODIF,DTINI,DTFIM"), phases,
             [](const PhaseResponsible& r) -> Params { return {1, r.fase, r.codif, r.ini, r.fim}; });
}

} // namespace

void writeSupplementary(Writer& w, const Model& m)
{
    completeExtraTypes(w, m);
    completeExpenseRecords(w, m);
    writeProcurement(w, m);
}

} // namespace sicom::demo
