// The procurement of the quarter as the purchase module keeps it: every
// process's details (number within the modality, session, criterion, terms,
// form of payment), its planned items with cost centre, lot, estimated price
// and quantity, the price survey, publications, participants, bids in two
// sessions and the awards of the last one, the commission that conducted it
// and the opinions on it; the partners, registrations and certificates of the
// companies; new and changed catalogue items of each month; and new
// processes homologated in each month (an auction by lot under a price
// registration regulated by a decree, an invitation with three bidders, a
// works process, one without award and, with the scale, more of the usual
// kinds; a chamber's invitation in February).
//
// The processes that the registers already hold (those of the contracts and
// the dispensations) are completed: a competitive one is won by the
// supplier of its contract.
//
// Kept on purpose: a February item without unit of measure, a member of the
// commission that judged March's works without start of validity, and the
// company that won January's works with a single partner who does not hold
// every kind of participation.

#include "demo/model.h"
#include "demo/writer.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <cmath>
#include <map>
#include <set>

namespace sicom::demo {

namespace {

using db::Param;
using db::Params;
using detail::addBusinessDays;
using detail::isBusinessDay;
using detail::nextBusinessDay;

// An amount with four decimals (unit prices, quantities).
Param quatroCasas(std::int64_t decimosMilesimos) { return Param(db::Scaled{decimosMilesimos, -4}); }

// Moves back to a business day first, then steps back `n` more business days. With n = 0 it
// returns `d` itself if `d` is a business day, otherwise the business day before it; with n = 1
// from a business day it returns the one before.
QDate subtractBusinessDays(QDate d, int n)
{
    // Snapping back first makes the count start from a business day, so a weekend or holiday `d`
    // never counts as one of the `n` steps.
    while (!isBusinessDay(d))
        d = d.addDays(-1);
    // Each step goes back one day and then keeps going back past non-business days, so every step
    // lands on a business day.
    for (int i = 0; i < n; ++i) {
        d = d.addDays(-1);
        while (!isBusinessDay(d))
            d = d.addDays(-1);
    }
    return d;
}

// `n` random decimal digits as text, with leading zeros kept; it is used for registration,
// CPF-base and certificate numbers. With n = 0 the result is empty.
QString digitsOf(Rng& rng, int n)
{
    QString s;
    for (int i = 0; i < n; ++i)
        s += QChar(u'0' + int(rng.between(0, 9)));
    return s;
}

// ------------------------------------------------------------- catalogue

// A family of catalogue items, the kind of supplier that sells it, the
// element of expense that pays it and the object of a process that buys it.
struct Family {
    // The opening words of every catalogue description in the family.
    const char* base;
    // The unit code given to every item of the family; `units()` writes these codes to
    // CADUNIMEDIDA.
    const char* unidade;
    // `eligible()` uses this kind to choose bidders, and `monthProcesses` uses it to choose a
    // family for a kind.
    SupplierKind kind;
    // The element passed to `fichaFor` when items of the family are planned; works use "51"
    // instead.
    const char* elemento;
    // The description given to each process that buys the family.
    const char* objeto;
    // Each item gets variant `k % size` and measure `(k / variants) % measures`, so every pair is
    // used once before a "MODELO" suffix is added.
    std::vector<const char*> variantes;
    std::vector<const char*> medidas;
};

// The order matters: an item's group is 10 plus the family's index, monthly items rotate through
// the array, and `family()` in `monthProcesses` picks among the families of a kind in this order.
const Family kFamilies[] = {
    {"CANETA ESFEROGRÁFICA", "UN", SupplierKind::Papelaria, "30", "AQUISIÇÃO DE MATERIAL DE EXPEDIENTE PARA AS SECRETARIAS MUNICIPAIS",
     {"AZUL", "PRETA", "VERMELHA", "VERDE"}, {"PONTA MÉDIA", "PONTA FINA", "CAIXA COM 50", "CAIXA COM 25"}},
    {"PASTA", "UN", SupplierKind::Papelaria, "30", "AQUISIÇÃO DE MATERIAL DE EXPEDIENTE PARA AS SECRETARIAS MUNICIPAIS",
     {"SUSPENSA", "CATÁLOGO", "COM ELÁSTICO", "AZ LOMBO LARGO"}, {"OFÍCIO", "A4", "PLÁSTICA", "PAPELÃO"}},
    {"TUBO PVC", "BR", SupplierKind::Construcao, "30", "AQUISIÇÃO DE MATERIAIS DE CONSTRUÇÃO PARA A MANUTENÇÃO DE PRÉDIOS PÚBLICOS",
     {"ESGOTO", "SOLDÁVEL", "ROSCÁVEL"}, {"20 MM", "25 MM", "32 MM", "40 MM", "50 MM", "100 MM"}},
    {"FIO DE COBRE FLEXÍVEL", "RL", SupplierKind::Construcao, "30", "AQUISIÇÃO DE MATERIAL ELÉTRICO PARA A ILUMINAÇÃO PÚBLICA",
     {"PRETO", "AZUL", "VERDE", "VERMELHO"}, {"1,5 MM2", "2,5 MM2", "4 MM2", "6 MM2", "10 MM2"}},
    {"ARROZ", "PCT", SupplierKind::Alimentos, "30", "AQUISIÇÃO DE GÊNEROS ALIMENTÍCIOS PARA A ALIMENTAÇÃO ESCOLAR",
     {"TIPO 1 AGULHINHA", "PARBOILIZADO", "INTEGRAL"}, {"1 KG", "2 KG", "5 KG"}},
    {"BISCOITO", "PCT", SupplierKind::Alimentos, "30", "AQUISIÇÃO DE GÊNEROS ALIMENTÍCIOS PARA A ALIMENTAÇÃO ESCOLAR",
     {"CREAM CRACKER", "MAISENA", "ÁGUA E SAL", "ROSQUINHA DE COCO"}, {"200 G", "400 G", "800 G"}},
    {"PARACETAMOL", "CP", SupplierKind::Farma, "30", "AQUISIÇÃO DE MEDICAMENTOS PARA A FARMÁCIA BÁSICA MUNICIPAL",
     {"COMPRIMIDO", "GOTAS", "SUSPENSÃO ORAL"}, {"200 MG", "500 MG", "750 MG"}},
    {"SERINGA DESCARTÁVEL", "UN", SupplierKind::Farma, "30", "AQUISIÇÃO DE MATERIAL HOSPITALAR PARA AS UNIDADES DE SAÚDE",
     {"SEM AGULHA", "COM AGULHA 25X7", "COM AGULHA 13X4,5"}, {"1 ML", "3 ML", "5 ML", "10 ML", "20 ML"}},
    {"FILTRO", "UN", SupplierKind::Oficina, "30", "AQUISIÇÃO DE PEÇAS PARA A MANUTENÇÃO DA FROTA MUNICIPAL",
     {"DE ÓLEO", "DE AR", "DE COMBUSTÍVEL", "SEPARADOR DE ÁGUA"}, {"CAMINHÃO", "ÔNIBUS", "PÁ CARREGADEIRA", "VEÍCULO LEVE"}},
    {"PASTILHA DE FREIO", "JG", SupplierKind::Oficina, "30", "AQUISIÇÃO DE PEÇAS PARA A MANUTENÇÃO DA FROTA MUNICIPAL",
     {"DIANTEIRA", "TRASEIRA"}, {"CAMINHÃO", "ÔNIBUS", "AMBULÂNCIA", "VEÍCULO LEVE", "MICRO-ÔNIBUS"}},
    {"MONITOR LED", "UN", SupplierKind::Informatica, "52", "AQUISIÇÃO DE EQUIPAMENTOS DE INFORMÁTICA",
     {"19 POLEGADAS", "21,5 POLEGADAS", "24 POLEGADAS"}, {"HDMI", "VGA E HDMI", "COM AJUSTE DE ALTURA"}},
    {"ARMÁRIO DE AÇO", "UN", SupplierKind::Moveis, "52", "AQUISIÇÃO DE MOBILIÁRIO PARA AS ESCOLAS MUNICIPAIS",
     {"2 PORTAS", "4 GAVETAS", "8 PORTAS ROUPEIRO"}, {"1,98 M", "1,60 M", "0,90 M"}},
};

// The works' items, in one lot.
const char* const kWorks[][2] = {
    {"SERVIÇO DE DEMOLIÇÃO DE ALVENARIA", "M3"}, {"SERVIÇO DE REBOCO DE PAREDES", "M2"},
    {"SERVIÇO DE PINTURA ACRÍLICA EM DUAS DEMÃOS", "M2"}, {"SERVIÇO DE TROCA DE TELHADO", "M2"},
    {"SERVIÇO DE PAVIMENTAÇÃO EM BLOQUETE", "M2"}, {"SERVIÇO DE DRENAGEM PLUVIAL", "M"},
};

// A catalogue row for CADEST. Rows of a family get codes "grupo.NNN", and works services get
// "090.NNN".
struct NewItem {
    // `unid1` is empty for the one February item cleared in `catalogue()`, and that item is then
    // left out of `byFamily_`.
    QString cadpro, disc1, unid1, grupo;
    // `altera` stays an invalid date when the item was not changed within the quarter.
    QDate insere, altera;
    const Family* family = nullptr;   // nullptr: a works service
};

// ------------------------------------------------------------- processes

struct Planned {
    // Position of the item within its process, starting at 1; it is also written as ITEM_AG.
    int item = 0;
    // `lote` is empty when the process is not divided into lots.
    QString cadpro, lote;
    // `ccusto` is 0 for a register item whose ficha is not found among the model's fichas.
    int ficha = 0, ccusto = 0;
    std::int64_t vamed = 0;      // 1/10000 of a real
    std::int64_t quan = 0;       // 1/10000 of a unit
};

// `sessao` is 1 or 2, `vaun` is in ten-thousandths of a real, and `lote` is empty unless the
// process is by lot.
struct Bid { int numlic = 0, sessao = 0; QString codif; int item = 0; QString lote; std::int64_t vaun = 0; };
// One row for each item of an awarded process, carrying the winning price and the full planned
// quantity, both in ten-thousandths.
struct Award { int numlic = 0, item = 0; QString cadpro, codif; std::int64_t vaun = 0, quan = 0; };

// A process with everything the purchase module keeps about it.
struct Lic {
    // `empresa` 2 is the chamber: its processes get commission 4 and a different responsible for
    // the legal opinion.
    int numlic = 0, empresa = 0;
    bool novo = false;           // written here (not one of the registers')
    // `especie` is "1" for works and "2" otherwise; `micro` is "0" for works and "1" or "2"
    // otherwise (see `completeDetails`).
    QString proclic, licit, discr, discr7, numpro, decreto, prazoTp, formaPag, micro, especie;
    // Set only on the price-registration auctions; it is written as "S" or "N".
    bool rp = false;
    // Read together with `prazoTp`: months when it is "M", days when it is "D".
    int prazo = 12;
    // `decreto`, `dtDecreto` and `dtPubDecreto` stay empty or invalid except on price
    // registrations.
    QDate datae, dtreal, dthom, dtadj, dtDecreto, dtPubDecreto;
    // Code of the commission linked in LICITCOMISS. March's works process gets commission 3 as a
    // second link.
    int comissao = 0;
};

// `parecer` is "J" for the legal opinion and "T" for the engineer's; `doc` holds the responsible's
// INSMF.
struct Opinion { int numlic = 0; QDate data; QString parecer, resp, doc, tipoDoc; };
struct Publication { int numlic = 0; QDate data; };
// `numorc` combines the process number with the two-digit year of the notice (see `conduct`).
struct Survey { QString numorc; int numlic = 0; QDate data; };
struct Participant { int numlic = 0; QString codif; };
struct LotRow { int numlic = 0; QString lote, descricao; };
struct Forecast { int numlic = 0, ficha = 0; QString elemento; std::int64_t valor = 0; };

// `codcomiss` links the member to one of the four commissions built in `commissions()`.
struct Member { int codcomiss = 0; QString cpf, nome, cargo, cargoTp; };
// `ini` is invalid for commission 3, the special works commission; `fim` is its end of validity.
struct Commission { int codcomiss = 0, empresa = 0; QString descr, tipo, portaria; QDate data, ini, fim; };

// `codif` is the company and `socio` is the partner's own supplier code. Every partner of one
// company shares `numreg` and `junta`.
struct Partner { QString codif, socio, cargo, numreg; QDate junta; };
// `fim` is invalid for the CVM registration, which has no end of validity.
struct Certificate { QString codif, descr, numero; QDate emissao, fim; };

// Lot number zero-padded to four digits: 3 becomes "LOTE0003".
QString lotCode(int n) { return QStringLiteral("LOTE%1").arg(n, 4, 10, QLatin1Char('0')); }

// Gathers every row in member vectors while the stages run and writes most of them in `flush()`.
// Some methods write right away, so `run()` fixes the order of the calls.
class Stages {
public:
    // The generator starts from a constant seed, so its draws do not depend on the clock. `y_` is
    // the model's year.
    Stages(Writer& w, const Model& m, int escala) : w_(w), m_(m), escala_(escala), rng_(20150412u), y_(m.ano) {}
    void run();

private:
    void costCentres();
    void units();
    void catalogue();
    void commissions();
    void existingProcesses();
    void monthProcesses(int month);
    void companies();
    void phaseResponsibles();
    void flush();

    // A process of the quarter with its items bought from `family` (or works).
    Lic& newProcess(int empresa, const QString& licit, const QString& discr7, const QDate& dthom, const QString& objeto);
    // Returns the items and also records them in `plannedOf_`, `lots_` and `forecasts_`.
    std::vector<Planned> planItems(const Lic& l, const Family* family, int count, int lots);
    // Bidders, bids, awards, publications, survey, commission and opinions.
    void conduct(Lic& l, std::vector<Planned>& items, std::vector<const Supplier*> bidders, bool byLot, bool awarded,
                 const Supplier* onlyWinner = nullptr);
    // Suppliers of `kind` registered by `until`, without the suppliers that have bad documents.
    std::vector<const Supplier*> eligible(SupplierKind kind, const QDate& until) const;
    // Picks a non-extra, non-payroll ficha with `fonGrupo` for the entity, preferring the given
    // element. It returns nullptr when there is none.
    const Ficha* fichaFor(int empresa, const QString& elemento) const;
    // `at()` throws for a budget unit that has no centre; only units of fichas whose `extra` is
    // "N" get one.
    int ccustoOf(const Ficha& f) const { return ccusto_.at(f.poder + f.orgao + f.unidade); }
    QString nextProclic(const QDate& d);
    QString nextNumpro(const QString& licit, int year);
    // The index wraps modulo the number of responsibles, so any `i` works as long as at least one
    // responsible exists.
    const Supplier& person(int i) const { return *people_[std::size_t(i) % people_.size()]; }

    Writer& w_;
    const Model& m_;
    // Multiplies the monthly catalogue items and the extra processes of each month. At 0, only the
    // fixed processes and 6 items a month are produced.
    int escala_;
    Rng rng_;
    int y_;
    // The highest process number used so far; each new process takes the next one.
    int numlic_ = 0;
    // The last PROCLIC sequence used in each year, so the new processes continue after the
    // register's own ones.
    std::map<int, int> seqByYear_;
    // The last NUMPRO sequence for each (modality, year) pair.
    std::map<std::pair<QString, int>, int> numproSeq_;
    std::map<QString, int> ccusto_;   // CODLO -> CODCCUSTO
    std::vector<const Supplier*> people_;
    // The whole catalogue in insertion order: older items, then the items of each month, then the
    // works services.
    std::vector<NewItem> items_;
    std::map<const Family*, std::vector<QString>> byFamily_;   // codes of the catalogue items of a family
    // Codes of the works services, in the order of `kWorks`.
    std::vector<QString> works_;
    // The highest numeric supplier code; the partners created in `companies()` take the numbers
    // after it.
    int nextCodif_ = 0;

    // `newProcess` returns a reference to the last element, and that reference stays valid only
    // until the next push. Each caller finishes with its `Lic&` before the next process is
    // created.
    std::vector<Lic> lics_;
    std::vector<Planned> plannedNew_;
    // Only the items of new processes; register items are updated in place in CADPROLIC.
    std::vector<std::pair<int, Planned>> plannedOf_;   // (numlic, item) of the new processes
    std::vector<Bid> bids_;
    std::vector<Award> awards_;
    std::vector<Opinion> opinions_;
    std::vector<Publication> publications_;
    std::vector<Survey> surveys_;
    std::vector<Participant> participants_;
    std::vector<LotRow> lots_;
    std::vector<Forecast> forecasts_;
    // Pairs of (process number, commission code); a process may appear twice.
    std::vector<std::pair<int, int>> licitComiss_;
    std::vector<Commission> commissions_;
    std::vector<Member> members_;
    std::set<QString> winners_;
    // Set by January's works in `monthProcesses` and read in `companies()`, so `companies()` must
    // run after the months.
    QString badPartnersCompany_;
};

// Seeds the counters from the model, then runs the stages. Cost centres come before any planning
// because `ccustoOf` reads them; the catalogue comes before the months because they plan from it;
// `flush` writes the processes; `companies` runs after the months because it needs January's works
// winner.
void Stages::run()
{
    for (const Supplier& s : m_.suppliers)
        if (s.kind == SupplierKind::Responsavel)
            people_.push_back(&s);
    // Non-numeric codes convert to 0, so they do not raise the maximum.
    for (const Supplier& s : m_.suppliers)
        nextCodif_ = std::max(nextCodif_, s.codif.toInt());
    for (const Lic& l : lics_)
        numlic_ = std::max(numlic_, l.numlic);
    // PROCLIC reads as a six-digit sequence, a slash and a two-digit year: "000012/.." raises that
    // year's sequence to at least 12, so the next new process of that year gets 13.
    for (const Process& p : m_.processes) {
        numlic_ = std::max(numlic_, p.numlic);
        const int yy = p.proclic.mid(7, 2).toInt() + 2000;
        seqByYear_[yy] = std::max(seqByYear_[yy], p.proclic.left(6).toInt());
    }
    costCentres();
    units();
    catalogue();
    commissions();
    existingProcesses();
    for (int month = 1; month <= 3; ++month)
        monthProcesses(month);
    flush();
    companies();
    phaseResponsibles();
}

// One cost centre per budget unit of each entity.
void Stages::costCentres()
{
    // `codlo` is the concatenation of poder, orgao and unidade, and it is also the key of
    // `ccusto_`.
    struct Centre { int codigo, empresa; QString codlo, nome; };
    std::vector<Centre> centres;
    for (const Ficha& f : m_.fichas) {
        const QString codlo = f.poder + f.orgao + f.unidade;
        // Only fichas whose `extra` is "N" get a centre, and only the first ficha of each unit
        // does, which gives the centre its name.
        if (f.extra != QLatin1String("N") || ccusto_.count(codlo))
            continue;
        // Centres are numbered from 1 in the order the units first appear.
        const int codigo = int(centres.size()) + 1;
        ccusto_[codlo] = codigo;
        centres.push_back({codigo, f.empresa, codlo, f.nome});
    }
    // The key is split back into fields of two characters each, which assumes each part of `codlo`
    // is two characters long.
    w_.insert(QStringLiteral("CENTROCUSTO"), cols("CODCCUSTO,EMPRESA,DESCR,PODER,ORGAO,UNIDADE"), centres,
              [](const Centre& c) -> Params { return {c.codigo, c.empresa, c.nome, c.codlo.left(2), c.codlo.mid(2, 2), c.codlo.mid(4, 2)}; });
}

// The units of the catalogue, each with the court's code.
void Stages::units()
{
    // Each row holds the abbreviation, the description and the court's code.
    const char* const known[][3] = {
        {"UN", "UNIDADE", "1"},  {"RESMA", "RESMA", "2"}, {"CX", "CAIXA", "3"},        {"L", "LITRO", "4"},
        {"PCT", "PACOTE", "5"},  {"KG", "QUILOGRAMA", "6"}, {"CP", "COMPRIMIDO", "7"},  {"CAP", "CÁPSULA", "8"},
        {"SC", "SACO", "9"},     {"M3", "METRO CÚBICO", "10"}, {"MIL", "MILHEIRO", "11"}, {"LT", "LATA", "12"},
        {"H", "HORA", "13"},     {"BR", "BARRA", "14"},   {"RL", "ROLO", "15"},         {"JG", "JOGO", "16"},
        {"M2", "METRO QUADRADO", "17"}, {"M", "METRO", "18"},
    };
    // Abbreviations the database already has; those only get their court code updated.
    std::set<QString> existing;
    for (db::ResultSet rs = w_.query(QStringLiteral("SELECT SIGLA FROM CADUNIMEDIDA")); rs.next();)
        existing.insert(rs[0].toText());
    std::vector<std::array<QString, 3>> novas;
    for (const auto& u : known) {
        const QString sigla = QString::fromUtf8(u[0]);
        // Existing units are updated right away, and missing ones are inserted together below.
        if (existing.count(sigla))
            w_.execute(QStringLiteral("UPDATE CADUNIMEDIDA SET TCEMT_COD = ? WHERE SIGLA = ?"), {QString::fromUtf8(u[2]), sigla});
        else
            novas.push_back({sigla, QString::fromUtf8(u[1]), QString::fromUtf8(u[2])});
    }
    w_.insert(QStringLiteral("CADUNIMEDIDA"), cols("SIGLA,DESCRICAO,TCEMT_COD"), novas,
              [](const std::array<QString, 3>& u) -> Params { return {u[0], u[1], u[2]}; });
}

// The catalogue of each family: items registered in earlier years (some
// changed during the quarter) and items registered in each month of the
// quarter (some changed later in it).
void Stages::catalogue()
{
    // Items per month: 6 at scale 0, 46 at scale 1.
    const int perMonth = 6 + 40 * escala_;
    const int older = 8;   // per family
    // Counter per family, so every family numbers its items from 0 across the older and the
    // monthly items.
    std::map<const Family*, int> next;
    auto add = [&](const Family& f, const QDate& insere) {
        const int k = next[&f]++;
        const int nv = int(f.variantes.size()), nm = int(f.medidas.size());
        NewItem it;
        it.family = &f;
        // The variant changes fastest. For PASTA (4 variants, 4 measures), k = 5 gives variant 1
        // and measure 1, i.e. "PASTA CATÁLOGO - A4".
        it.disc1 = QString::fromUtf8(f.base) + QLatin1Char(' ') + QString::fromUtf8(f.variantes[std::size_t(k % nv)]) +
                   QStringLiteral(" - ") + QString::fromUtf8(f.medidas[std::size_t((k / nv) % nm)]);
        // Once every pair has been used, the descriptions would repeat, so a model number is
        // added: for PASTA, k = 16 gives "MODELO 2".
        if (k >= nv * nm)
            it.disc1 += QStringLiteral(" - MODELO ") + QString::number(k / (nv * nm) + 1);
        it.unid1 = QString::fromUtf8(f.unidade);
        // Group is 10 plus the family's index, padded to three digits: the first family is "010"
        // and the twelfth is "021".
        it.grupo = QStringLiteral("%1").arg(10 + int(&f - std::begin(kFamilies)), 3, 10, QLatin1Char('0'));
        // The item code is the group plus k + 1 padded to three digits, e.g. "010.001" for the
        // first pen.
        it.cadpro = it.grupo + QLatin1Char('.') + QStringLiteral("%1").arg(k + 1, 3, 10, QLatin1Char('0'));
        it.insere = insere;
        items_.push_back(it);
        // Returns an index rather than a reference because `items_` can reallocate on the next
        // push.
        return items_.size() - 1;
    };
    for (const Family& f : kFamilies)
        for (int i = 0; i < older; ++i) {
            // Older items get an insertion day up to 1400 days after a fixed starting day, so all
            // of them come before the quarter.
            const std::size_t at = add(f, QDate(2011, 2, 1).addDays(rng_.between(0, 1400)));
            // About one in five older items is changed on a business day in one of the quarter's
            // first three months (days 1–26).
            if (rng_.chance(0.2))
                items_[at].altera = nextBusinessDay(QDate(y_, int(rng_.between(1, 3)), int(rng_.between(1, 26))));
        }
    // Index of the first item of each month. Slot 0 is not used, so months index it directly.
    std::size_t firstOf[4] = {};
    for (int month = 1; month <= 3; ++month) {
        firstOf[month] = items_.size();
        for (int i = 0; i < perMonth; ++i) {
            // The family rotates with `i + month` modulo 12, so each month starts its run at a
            // different family.
            const Family& f = kFamilies[std::size_t(i + month) % std::size(kFamilies)];
            const std::size_t at = add(f, nextBusinessDay(QDate(y_, month, 1).addDays(rng_.between(0, 24))));
            // A change is kept only when it still falls within the quarter; later changes are
            // dropped.
            const QDate altera = items_[at].insere.addDays(rng_.between(3, 40));
            if (rng_.chance(0.15) && altera.year() == y_ && altera.month() <= 3)
                items_[at].altera = altera;
        }
    }
    // Inserted and corrected in the same month; registered without unit (kept).
    items_[firstOf[1]].altera = items_[firstOf[1]].insere.addDays(1);
    // The third item of February loses its unit; `perMonth` is always at least 6, so that index
    // exists. Without a unit it is left out of `byFamily_` and no process plans it.
    items_[firstOf[2] + 2].unid1.clear();
    // Any change drawn for that item is removed, so it stays without a unit.
    items_[firstOf[2] + 2].altera = QDate();
    // The services the works buy.
    for (std::size_t i = 0; i < std::size(kWorks); ++i) {
        NewItem it;
        it.disc1 = QString::fromUtf8(kWorks[i][0]);
        it.unid1 = QString::fromUtf8(kWorks[i][1]);
        it.grupo = QStringLiteral("090");
        it.cadpro = QStringLiteral("090.%1").arg(int(i) + 1, 3, 10, QLatin1Char('0'));
        it.insere = QDate(2013, 3, 4).addDays(int(i) * 17);
        works_.push_back(it.cadpro);
        items_.push_back(it);
    }
    // The catalogue is written at once; `planItems` later reads `items_` only to check insertion
    // dates.
    w_.insert(QStringLiteral("CADEST"), cols("CADPRO,DISC1,UNID1,GRUPO,DTAINSERE,DTAALT"), items_,
              [](const NewItem& c) -> Params { return {c.cadpro, c.disc1, text(c.unid1), c.grupo, c.insere, date(c.altera)}; });
    // Works services (no family) and the item without a unit are left out of the codes of every
    // family.
    for (const NewItem& it : items_)
        if (it.family && !it.unid1.isEmpty())
            byFamily_[it.family].push_back(it.cadpro);
}

// The prefeitura's permanent commission and auction team, appointed for two
// years; March's special commission for works, whose start of validity was
// not typed; the chamber's commission.
void Stages::commissions()
{
    // The permanent commission and the auction team run from the second day of last year to the
    // end of this year.
    const QDate ini(y_ - 1, 1, 2), fim(y_, 12, 31);
    // Commission 3 is appointed by a February act but has no start of validity; commission 4
    // belongs to `empresa` 2.
    commissions_ = {
        {1, 1, QStringLiteral("COMISSÃO PERMANENTE DE LICITAÇÃO"), QStringLiteral("P"), QStringLiteral("01/") + QString::number(y_ - 1), ini, ini, fim},
        {2, 1, QStringLiteral("EQUIPE DE APOIO DO PREGÃO"), QStringLiteral("E"), QStringLiteral("02/") + QString::number(y_ - 1), ini, ini, fim},
        {3, 1, QStringLiteral("COMISSÃO ESPECIAL DE RECEBIMENTO DE OBRAS"), QStringLiteral("E"), QStringLiteral("31/") + QString::number(y_),
         QDate(y_, 2, 27), QDate(), QDate(y_, 6, 30)},
        {4, 2, QStringLiteral("COMISSÃO PERMANENTE DE LICITAÇÃO DA CÂMARA"), QStringLiteral("P"), QStringLiteral("04/") + QString::number(y_),
         QDate(y_, 1, 5), QDate(y_, 1, 5), QDate(y_, 12, 31)},
    };
    // The first column is the commission code; each row pairs with the name at the same index
    // below.
    const char* const roles[][3] = {
        {"1", "Presidente", "Servidor Efetivo"}, {"1", "Secretario", "Servidor Efetivo"}, {"1", "Membro", "Cargo Comissão"},
        {"2", "Pregoeiro", "Servidor Efetivo"},  {"2", "Membro", "Servidor Efetivo"},     {"2", "Membro", "Emprego Temporário"},
        {"3", "Servidor Designado", "Servidor Efetivo"},
        {"4", "Presidente", "Servidor Efetivo"}, {"4", "Secretario", "Agente Político"},  {"4", "Membro", "Servidor Efetivo"},
    };
    static const char* const names[] = {"MARLENE APARECIDA RESENDE", "JOSÉ CARLOS FONSECA", "ADRIANA MOREIRA CAMPOS",
                                        "LUCIANO BORGES QUEIROZ", "TEREZINHA DIAS ROCHA", "WAGNER LIMA FARIA",
                                        "ROGÉRIO PIMENTA MACHADO", "SANDRA CUNHA MEIRELES", "GERALDO ASSUNÇÃO BRANDÃO",
                                        "DÉBORA GUIMARÃES NUNES"};
    // Each member gets a CPF built from nine random digits.
    for (std::size_t i = 0; i < std::size(roles); ++i)
        members_.push_back({QString::fromLatin1(roles[i][0]).toInt(), cpfFromBase(digitsOf(rng_, 9)), QString::fromUtf8(names[i]),
                            QString::fromUtf8(roles[i][1]), QString::fromUtf8(roles[i][2])});
}

// One pass over the fichas: an element match returns at once, and otherwise the first eligible
// ficha seen is kept as the fallback.
const Ficha* Stages::fichaFor(int empresa, const QString& elemento) const
{
    const Ficha* any = nullptr;
    for (const Ficha& f : m_.fichas) {
        if (f.empresa != empresa || f.extra != QLatin1String("N") || f.payroll)
            continue;
        if (f.elemento == elemento && f.fonGrupo)
            return &f;
        if (!any && f.fonGrupo)
            any = &f;
    }
    // nullptr when the entity has no eligible ficha; `planItems` dereferences the result, so each
    // planning entity needs one.
    return any;
}

// Suppliers with no insertion date count as registered from the start.
std::vector<const Supplier*> Stages::eligible(SupplierKind kind, const QDate& until) const
{
    const QStringList bad = badDocumentSuppliers();
    std::vector<const Supplier*> v;
    for (const Supplier& s : m_.suppliers)
        if (s.kind == kind && !bad.contains(s.codif) && (!s.dtInserir.isValid() || s.dtInserir <= until))
            v.push_back(&s);
    return v;
}

// The year's counter goes up first, so a year first seen here starts at 1; sequence 13 gives
// "000013/" plus the two-digit year.
QString Stages::nextProclic(const QDate& d)
{
    const int seq = ++seqByYear_[d.year()];
    return QStringLiteral("%1/%2").arg(seq, 6, 10, QLatin1Char('0')).arg(d.year() % 100, 2, 10, QLatin1Char('0'));
}

// Numbered per modality and year: the third "PREGÃO PRESENCIAL" of a year gets "003/" plus the
// four-digit year.
QString Stages::nextNumpro(const QString& licit, int year)
{
    const int n = ++numproSeq_[{licit, year}];
    return QStringLiteral("%1/%2").arg(n, 3, 10, QLatin1Char('0')).arg(year);
}

// The details of a process whose dates are known: session eight to ten
// working days after the notice, adjudication the day before homologation.
void completeDetails(Lic& l, Rng& rng)
{
    // Works are told apart by the "OBRA" prefix of the modality; that decides `especie`, the term,
    // the payment and `micro`.
    const bool obra = l.licit.startsWith(QLatin1String("OBRA"));
    l.especie = obra ? QStringLiteral("1") : QStringLiteral("2");
    l.prazoTp = obra || rng.chance(0.8) ? QStringLiteral("M") : QStringLiteral("D");
    // Works run 3 to 8 months; other processes run 12 months or 15 to 60 days, depending on
    // `prazoTp`.
    l.prazo = obra ? int(rng.between(3, 8)) : (l.prazoTp == QLatin1String("M") ? 12 : int(rng.between(15, 60)));
    static const char* const payments[] = {
        "ATÉ 30 DIAS APÓS A ENTREGA, MEDIANTE NOTA FISCAL ATESTADA",
        "MENSAL, CONFORME AS ENTREGAS DO PERÍODO",
        "EM PARCELA ÚNICA, ATÉ 15 DIAS APÓS O RECEBIMENTO DEFINITIVO",
    };
    l.formaPag = obra ? QStringLiteral("POR MEDIÇÃO MENSAL DOS SERVIÇOS EXECUTADOS, ATÉ 30 DIAS APÓS A MEDIÇÃO")
                      : QString::fromUtf8(payments[rng.between(0, 2)]);
    l.micro = obra ? QStringLiteral("0") : (rng.chance(0.3) ? QStringLiteral("1") : QStringLiteral("2"));
    // The session may lie at most a third of the notice-to-homologation span after the notice:
    // with 21 days between them, gap is 7 and the session falls 7 business days after the notice
    // instead of 8–10.
    const int gap = std::max(1, int(l.datae.daysTo(l.dthom) / 3));
    l.dtreal = addBusinessDays(l.datae, int(std::min<qint64>(rng.between(8, 10), gap)));
    // A session reaching the homologation is pulled back to the business day before it.
    if (l.dtreal >= l.dthom)
        l.dtreal = subtractBusinessDays(l.dthom, 1);
    // Adjudication is the business day before homologation; if that falls before the session, it
    // moves to the homologation day itself.
    l.dtadj = subtractBusinessDays(l.dthom, 1);
    if (l.dtadj < l.dtreal)
        l.dtadj = l.dthom;
}

// The processes of the registers: details for all of them; the stages of
// the competitive ones, won by the supplier of their contract.
void Stages::existingProcesses()
{
    // The register's planned items, grouped by process in item order.
    std::map<int, std::vector<Planned>> planned;
    for (db::ResultSet rs = w_.query(QStringLiteral("SELECT NUMLIC, ITEM, CADPRO, FICHA FROM CADPROLIC ORDER BY NUMLIC, ITEM")); rs.next();) {
        Planned p;
        p.item = int(rs[1].toInt());
        p.cadpro = rs[2].toText();
        p.ficha = int(rs[3].toInt());
        planned[int(rs[0].toInt())].push_back(p);
    }
    // `emplace` keeps the first contract of each process if several share its number.
    std::map<int, const Contract*> contracts;
    for (const Contract& c : m_.contracts)
        contracts.emplace(c.numlic, &c);

    for (const Process& p : m_.processes) {
        Lic l;
        l.numlic = p.numlic;
        l.empresa = p.empresa;
        l.proclic = p.proclic;
        l.licit = p.licit;
        l.discr = p.discr;
        l.datae = p.datae;
        l.dthom = p.dthom;
        // NUMPRO counters run per modality and notice year; register processes take their numbers
        // before the new ones.
        l.numpro = nextNumpro(l.licit, p.datae.year());
        l.discr7 = QStringLiteral("Menor Preco - ITEM");
        // The chamber always gets commission 4; the prefeitura's auctions get the auction team (2)
        // and its other modalities the permanent commission (1).
        l.comissao = l.empresa == 2 ? 4 : (l.licit.startsWith(QLatin1String("PREGÃO")) ? 2 : 1);
        completeDetails(l, rng_);

        std::vector<Planned>& items = planned[p.numlic];
        const auto c = contracts.find(p.numlic);
        // Dispensations and inexigibilities get only their details and prices; they have no
        // bidding stages.
        const bool competitive = !l.licit.contains(QLatin1String("DISPENSA")) && !l.licit.contains(QLatin1String("INEXIGIBILIDADE"));
        for (Planned& it : items) {
            const Ficha* f = nullptr;
            // The search does not stop at the first match, so the last ficha with that number
            // wins.
            for (const Ficha& x : m_.fichas)
                if (x.ficha == it.ficha)
                    f = &x;
            it.ccusto = f ? ccustoOf(*f) : 0;
            it.vamed = rng_.amount(2, 400) * 100;
            it.quan = 10000 * rng_.between(10, 400);
            // The contract's amount shared by the items.
            if (c != contracts.end() && !items.empty()) {
                // The contract's value is split evenly among the items. The quantity is that share
                // divided by the estimated price, kept in whole units and at least 1: a share of
                // 1,000,000 at a price of 40,000 gives 25 units, stored as 250,000.
                const std::int64_t share = c->second->valor * 100 / std::int64_t(items.size());
                it.quan = std::max<std::int64_t>(1, share / std::max<std::int64_t>(it.vamed, 1)) * 10000;
            }
            // Register items are updated in place; ITEM_AG repeats the item number.
            w_.execute(QStringLiteral("UPDATE CADPROLIC SET ITEM_AG = ?, CODCCUSTO = ?, VAMED1 = ?, QUAN1 = ? WHERE NUMLIC = ? AND ITEM = ?"),
                       {it.item, key(it.ccusto), quatroCasas(it.vamed), quatroCasas(it.quan), p.numlic, it.item});
        }
        // Only competitive processes with a contract and planned items get stages, and the
        // contract's supplier is passed as the forced winner.
        if (competitive && c != contracts.end() && !items.empty()) {
            const Supplier* winner = nullptr;
            for (const Supplier& s : m_.suppliers)
                if (s.codif == c->second->codif)
                    winner = &s;
            // The winner comes first; up to two other suppliers of its kind, registered by the
            // notice, complete at most three bidders.
            std::vector<const Supplier*> bidders = {winner};
            for (const Supplier* s : eligible(winner->kind, l.datae))
                if (s != winner && bidders.size() < 3)
                    bidders.push_back(s);
            // Conducted by item and awarded, with every item going to the contract's supplier.
            conduct(l, items, bidders, false, true, winner);
        }
        lics_.push_back(l);
    }
}

// Numbered after the highest process so far. The notice is 16 to 28 business days before
// homologation, and PROCLIC uses the notice's year.
Lic& Stages::newProcess(int empresa, const QString& licit, const QString& discr7, const QDate& dthom, const QString& objeto)
{
    Lic l;
    l.numlic = ++numlic_;
    l.empresa = empresa;
    l.novo = true;
    l.licit = licit;
    l.discr = objeto;
    l.discr7 = discr7;
    l.dthom = dthom;
    // The notice date must be set before `nextProclic` and `nextNumpro`, because both take their
    // year from it.
    l.datae = subtractBusinessDays(dthom, int(rng_.between(16, 28)));
    l.proclic = nextProclic(l.datae);
    l.numpro = nextNumpro(licit, l.datae.year());
    l.comissao = empresa == 2 ? 4 : (licit.startsWith(QLatin1String("PREGÃO")) ? 2 : 1);
    completeDetails(l, rng_);
    lics_.push_back(l);
    // The reference points into `lics_` and is valid until the next process is pushed.
    return lics_.back();
}

// `count` items of the family (or works services), spread over `lots` lots
// (none when 0), paid by a record of the entity for the family's element.
std::vector<Planned> Stages::planItems(const Lic& l, const Family* family, int count, int lots)
{
    // Works services are paid under element "51"; families use their own element.
    const Ficha* f = fichaFor(l.empresa, QString::fromLatin1(family ? family->elemento : "51"));
    // A copy, so the filtering below leaves `byFamily_` and `works_` unchanged.
    std::vector<QString> codes = family ? byFamily_[family] : works_;
    // Items registered by the time of the notice.
    std::vector<QString> available;
    // Keeps the codes, in their order, whose item was registered by the notice date.
    for (const QString& code : codes)
        for (const NewItem& it : items_)
            if (it.cadpro == code && it.insere <= l.datae)
                available.push_back(code);
    // With nothing registered yet, a family falls back to its first code and works to all their
    // services.
    if (available.empty())
        available = family ? std::vector<QString>{codes.front()} : works_;
    std::vector<Planned> v;
    std::set<QString> taken;
    // Items are taken from a random start and wrap around, so consecutive processes of one family
    // buy different items.
    const std::size_t start = std::size_t(rng_.between(0, std::int64_t(available.size()) - 1));
    // Stops at `count` or after one pass over the available codes, so a process can get fewer
    // items than asked.
    for (std::size_t i = 0; int(v.size()) < count && i < available.size(); ++i) {
        const QString& code = available[(start + i) % available.size()];
        // `taken` skips a code that appears twice, so no code is planned twice in a process.
        if (!taken.insert(code).second)
            continue;
        Planned p;
        p.item = int(v.size()) + 1;
        p.cadpro = code;
        p.ficha = f->ficha;
        p.ccusto = ccustoOf(*f);
        p.vamed = (family ? rng_.amount(1.5, 900) : rng_.amount(20, 180)) * 100;
        p.quan = 10000 * (family ? rng_.between(5, 600) : rng_.between(80, 1500));
        // Items go round-robin over the lots: 7 items in 3 lots put items 1, 4, 7 in LOTE0001, 2
        // and 5 in LOTE0002, and 3 and 6 in LOTE0003.
        if (lots > 0)
            p.lote = lotCode(int(v.size()) % lots + 1);
        v.push_back(p);
    }
    for (const Planned& p : v)
        plannedOf_.push_back({l.numlic, p});
    // One row per lot, described by its number and at most the first 150 characters of the object.
    if (lots > 0)
        for (int n = 1; n <= lots; ++n)
            lots_.push_back({l.numlic, lotCode(n), QStringLiteral("LOTE %1 - ").arg(n) + l.discr.left(150)});
    std::int64_t total = 0;
    for (const Planned& p : v)
        total += p.vamed / 100 * p.quan / 10000;
    // The forecast is rounded down to whole reais, still in centavos: 6170 becomes 6100.
    forecasts_.push_back({l.numlic, f->ficha, f->elemento, total / 100 * 100});
    return v;
}

// Session 1: every bidder offers every item; session 2 (the bids of the
// auction, the negotiation of the others): the best offer of each item or
// lot and the runner-up. The best of session 2 wins.
void Stages::conduct(Lic& l, std::vector<Planned>& items, std::vector<const Supplier*> bidders, bool byLot, bool awarded,
                     const Supplier* onlyWinner)
{
    // Every bidder is a participant, including bidders of a process with no award.
    for (const Supplier* s : bidders)
        participants_.push_back({l.numlic, s->codif});
    // Keyed by lot code when `byLot` is set and by item number otherwise, so all items of a lot
    // share one winner.
    std::map<QString, std::pair<const Supplier*, const Supplier*>> best;   // item or lot -> winner, runner-up
    auto keyOf = [&](const Planned& p) { return byLot ? p.lote : QString::number(p.item); };
    for (const Planned& p : items) {
        const QString k = keyOf(p);
        if (best.count(k))
            continue;
        // The winner is forced when `onlyWinner` is given and drawn from the bidders otherwise.
        const Supplier* w = onlyWinner ? onlyWinner : bidders[std::size_t(rng_.between(0, std::int64_t(bidders.size()) - 1))];
        // The runner-up is the first bidder, or the second when the first won. With a single
        // bidder, 1 % 1 picks index 0 again, the runner-up equals the winner, and no second offer
        // is made.
        const Supplier* r = bidders[0] == w ? bidders[1 % bidders.size()] : bidders[0];
        best[k] = {w, r};
    }
    for (const Planned& p : items) {
        for (const Supplier* s : bidders)
            bids_.push_back({l.numlic, 1, s->codif, p.item, p.lote, p.vamed / 100 * (100 + rng_.between(-8, 12))});
        // Without an award, only the session-1 bids are written, along with the publications,
        // survey, commission and opinions.
        if (!awarded)
            continue;
        const auto& [winner, runner] = best[keyOf(p)];
        // The winning price is 88% to 96% of the estimate, cut to whole centavos: 123,400 at 91%
        // gives 1234 × 91 = 112,294, then /100 × 100 = 112,200.
        const std::int64_t price = p.vamed / 100 * (88 + rng_.between(0, 8)) / 100 * 100;   // whole centavos
        bids_.push_back({l.numlic, 2, winner->codif, p.item, p.lote, price});
        // The runner-up bids 2% above the winner.
        if (runner != winner)
            bids_.push_back({l.numlic, 2, runner->codif, p.item, p.lote, price + price / 50});
        // The whole planned quantity goes to the winner at the session-2 price.
        awards_.push_back({l.numlic, p.item, p.cadpro, winner->codif, price, p.quan});
        winners_.insert(winner->codif);
    }
    // Two publications, one and two business days after the notice.
    publications_.push_back({l.numlic, addBusinessDays(l.datae, 1)});
    publications_.push_back({l.numlic, addBusinessDays(l.datae, 2)});
    // The survey number is the process number in five digits plus the two-digit year of the
    // notice; the survey takes place 5 to 15 business days before the notice.
    surveys_.push_back({QStringLiteral("%1/%2").arg(l.numlic, 5, 10, QLatin1Char('0')).arg(l.datae.year() % 100, 2, 10, QLatin1Char('0')),
                        l.numlic, subtractBusinessDays(l.datae, int(rng_.between(5, 15)))});
    licitComiss_.push_back({l.numlic, l.comissao});
    // The legal opinion on the notice; the engineer's on a works' budget.
    const Supplier& advogado = person(l.empresa == 2 ? 5 : 2);
    // The legal opinion is dated the business day before the notice.
    opinions_.push_back({l.numlic, subtractBusinessDays(l.datae, 1), QStringLiteral("J"), advogado.nome, advogado.insmf, QStringLiteral("C")});
    // Only works (`especie` "1") get the engineer's opinion, three business days before the
    // notice.
    if (l.especie == QLatin1String("1")) {
        const Supplier& engenheiro = person(6);
        opinions_.push_back({l.numlic, subtractBusinessDays(l.datae, 3), QStringLiteral("T"), engenheiro.nome, engenheiro.insmf,
                             QStringLiteral("C")});
    }
}

// The processes homologated in a month of the quarter.
void Stages::monthProcesses(int month)
{
    // The given day of the month, or the next business day when it is not one.
    auto day = [&](int d) { return nextBusinessDay(QDate(y_, month, d)); };
    // Up to `n` suppliers, taken in wrapping order from a random start. When the kind has no
    // supplier registered by `until`, the stationers bid instead.
    auto bidders = [&](SupplierKind kind, const QDate& until, std::size_t n) {
        std::vector<const Supplier*> all = eligible(kind, until), v;
        if (all.empty())   // a kind without suppliers yet: the stationers bid
            all = eligible(SupplierKind::Papelaria, until);
        const std::size_t start = std::size_t(rng_.between(0, std::int64_t(all.size()) - 1));
        for (std::size_t i = 0; i < all.size() && v.size() < n; ++i)
            v.push_back(all[(start + i) % all.size()]);
        return v;
    };
    // Cycles through the families of a kind in array order: for Alimentos, month 1 gives BISCOITO
    // and month 2 gives ARROZ.
    auto family = [&](SupplierKind kind, int i) {
        std::vector<const Family*> v;
        for (const Family& f : kFamilies)
            if (f.kind == kind)
                v.push_back(&f);
        return v[std::size_t(i) % v.size()];
    };

    // The auction by lot under a price registration, with the month's decree.
    {
        // Homologated on the ninth (or the next business day).
        const Family* f = family(SupplierKind::Alimentos, month);
        Lic& l = newProcess(1, QStringLiteral("PREGÃO PRESENCIAL"), QStringLiteral("Menor Preco - GLOBAL"), day(9),
                            QStringLiteral("REGISTRO DE PREÇOS PARA ") + QString::fromUtf8(f->objeto));
        l.rp = true;
        // The decree number is 10 plus the month in three digits, then the year: January gives
        // "011/" plus the year.
        l.decreto = QStringLiteral("%1/%2").arg(10 + month, 3, 10, QLatin1Char('0')).arg(y_);
        // The decree is dated the third of the month and published the next business day.
        l.dtDecreto = day(3);
        l.dtPubDecreto = addBusinessDays(l.dtDecreto, 1);
        // Seven items over three lots, and four bidders competing per lot.
        std::vector<Planned> items = planItems(l, f, 7, 3);
        conduct(l, items, bidders(f->kind, l.datae, 4), true, true);
    }
    // The invitation with three bidders, by item.
    {
        // The invitation buys the other stationery family from the auction's, with three bidders
        // and no lots.
        const Family* f = family(SupplierKind::Papelaria, month);
        Lic& l = newProcess(1, QStringLiteral("MAT / SERV - CONVITE"), QStringLiteral("Menor Preco - ITEM"), day(12),
                            QString::fromUtf8(f->objeto));
        std::vector<Planned> items = planItems(l, f, 4, 0);
        conduct(l, items, bidders(f->kind, l.datae, 3), false, true);
    }
    // Works in one lot; March's were received by the special commission.
    {
        // Homologated around the sixteenth; the object depends on the month.
        Lic& l = newProcess(1, QStringLiteral("OBRA TOMADA"), QStringLiteral("Menor Preco - GLOBAL"), day(16),
                            month == 1 ? QStringLiteral("REFORMA DA ESCOLA MUNICIPAL SÃO VICENTE")
                                       : (month == 2 ? QStringLiteral("PAVIMENTAÇÃO EM BLOQUETE DA RUA DAS FLORES")
                                                     : QStringLiteral("CONSTRUÇÃO DA DRENAGEM PLUVIAL DO BAIRRO BOA VISTA")));
        // Four works services in a single lot.
        std::vector<Planned> items = planItems(l, nullptr, 4, 1);
        const std::vector<const Supplier*> b = bidders(SupplierKind::Construtora, l.datae, 3);
        // The first bidder is forced as winner, so it takes every item of the lot.
        conduct(l, items, b, true, true, b[0]);
        // January's winner is the company `companies()` gives a single partner with the managing
        // role.
        if (month == 1)
            badPartnersCompany_ = b[0]->codif;
        // March's works get the special commission as well as the permanent one linked in
        // `conduct`.
        if (month == 3)
            licitComiss_.push_back({l.numlic, 3});
    }
    // An auction with no acceptable offer: homologated, nothing awarded.
    {
        const Family* f = family(SupplierKind::Oficina, month);
        Lic& l = newProcess(1, QStringLiteral("PREGÃO PRESENCIAL"), QStringLiteral("Menor Preco - ITEM"), day(20),
                            QString::fromUtf8(f->objeto));
        std::vector<Planned> items = planItems(l, f, 3, 0);
        // Offers are recorded in session 1 but nothing is awarded.
        conduct(l, items, bidders(f->kind, l.datae, 3), false, false);
    }
    // The chamber's invitation.
    if (month == 2) {
        // Index 1 among the stationery families is PASTA. The chamber's process gets commission 4
        // and its own legal responsible.
        const Family* f = family(SupplierKind::Papelaria, 1);
        Lic& l = newProcess(2, QStringLiteral("MAT / SERV - CONVITE"), QStringLiteral("Menor Preco - ITEM"), day(18),
                            QStringLiteral("AQUISIÇÃO DE MATERIAL DE EXPEDIENTE PARA A CÂMARA MUNICIPAL"));
        std::vector<Planned> items = planItems(l, f, 3, 0);
        conduct(l, items, bidders(f->kind, l.datae, 3), false, true);
    }
    // With the scale, more of the usual kinds over the month.
    const SupplierKind kinds[] = {SupplierKind::Alimentos, SupplierKind::Papelaria, SupplierKind::Farma, SupplierKind::Construcao,
                                  SupplierKind::Oficina, SupplierKind::Informatica, SupplierKind::Moveis};
    // Eight extra processes per month per scale step. The kind rotates over the seven kinds with
    // `i + month`, and the family index advances once per seven processes.
    for (int i = 0; i < 8 * escala_; ++i) {
        const SupplierKind kind = kinds[std::size_t(i + month) % std::size(kinds)];
        const Family* f = family(kind, i / int(std::size(kinds)));
        // Each extra process is homologated on a business day between the 2nd and the 26th.
        const QDate dthom = day(int(rng_.between(2, 26)));
        // The modality cycles auction, invitation, price taking, price registration.
        switch (i % 4) {
        case 0: {   // an auction by item
            Lic& l = newProcess(1, QStringLiteral("PREGÃO PRESENCIAL"), QStringLiteral("Menor Preco - ITEM"), dthom, QString::fromUtf8(f->objeto));
            std::vector<Planned> items = planItems(l, f, int(rng_.between(4, 12)), 0);
            conduct(l, items, bidders(kind, l.datae, 4), false, true);
            break;
        }
        case 1: {   // an invitation
            Lic& l = newProcess(1, QStringLiteral("MAT / SERV - CONVITE"), QStringLiteral("Menor Preco - ITEM"), dthom, QString::fromUtf8(f->objeto));
            std::vector<Planned> items = planItems(l, f, int(rng_.between(3, 6)), 0);
            conduct(l, items, bidders(kind, l.datae, 3), false, true);
            break;
        }
        case 2: {   // a price taking
            Lic& l = newProcess(1, QStringLiteral("MAT / SERV - TOMADA"), QStringLiteral("Menor Preco - ITEM"), dthom, QString::fromUtf8(f->objeto));
            std::vector<Planned> items = planItems(l, f, int(rng_.between(5, 10)), 0);
            conduct(l, items, bidders(kind, l.datae, 3), false, true);
            break;
        }
        // Uses the same decree numbering as the month's fixed registration, spread over two lots.
        default: {  // a price registration by lot under the month's decree
            Lic& l = newProcess(1, QStringLiteral("PREGÃO PRESENCIAL"), QStringLiteral("Menor Preco - GLOBAL"), dthom,
                                QStringLiteral("REGISTRO DE PREÇOS PARA ") + QString::fromUtf8(f->objeto));
            l.rp = true;
            l.decreto = QStringLiteral("%1/%2").arg(10 + month, 3, 10, QLatin1Char('0')).arg(y_);
            l.dtDecreto = day(3);
            l.dtPubDecreto = addBusinessDays(l.dtDecreto, 1);
            std::vector<Planned> items = planItems(l, f, int(rng_.between(6, 12)), 2);
            conduct(l, items, bidders(kind, l.datae, 4), true, true);
            break;
        }
        }
    }
}

// Register processes get their details as updates, while new ones are inserted whole along with
// every collected row. Everything after CADLIC refers to processes by number.
void Stages::flush()
{
    std::vector<const Lic*> novos;
    for (const Lic& l : lics_) {
        if (l.novo) {
            novos.push_back(&l);
            continue;
        }
        // DTENV receives the session date too.
        w_.execute(QStringLiteral("UPDATE CADLIC SET NUMPRO = ?, REGISTROPRECO = ?, DTREAL = ?, DISCR7 = ?, ESPECIETCE = ?, "
                                  "PRAZOEXTP = ?, PRAZOEX = ?, DISCR9 = ?, MICROEMPRESA = ?, DTENV = ?, DTADJ = ? WHERE NUMLIC = ?"),
                   {l.numpro, l.rp ? "S" : "N", l.dtreal, l.discr7, l.especie, l.prazoTp, l.prazo, l.formaPag, l.micro, l.dtreal,
                    l.dtadj, l.numlic});
    }
    // New processes are inserted with COMP "3".
    w_.insert(QStringLiteral("CADLIC"),
              cols("NUMLIC,EMPRESA,PROCLIC,LICIT,DISCR,DATAE,DTHOM,COMP,NUMPRO,REGISTROPRECO,DTREAL,DISCR7,ESPECIETCE,PRAZOEXTP,"
                   "PRAZOEX,DISCR9,MICROEMPRESA,DECRETO,DTDECRETO,DTPUBDECRETO,DTENV,DTADJ"),
              novos, [](const Lic* l) -> Params {
                  return {l->numlic, l->empresa, l->proclic, l->licit, l->discr, l->datae, l->dthom, "3", l->numpro,
                          l->rp ? "S" : "N", l->dtreal, l->discr7, l->especie, l->prazoTp, l->prazo, l->formaPag, l->micro,
                          text(l->decreto), date(l->dtDecreto), date(l->dtPubDecreto), l->dtreal, l->dtadj};
              });
    // For new processes, NLICITACAO repeats the process number.
    w_.insert(QStringLiteral("CADLICITACAO"), cols("NLICITACAO,NUMLIC,PROCLIC"), novos,
              [](const Lic* l) -> Params { return {l->numlic, l->numlic, l->proclic}; });
    // Only the new processes' items go here; register items were updated in `existingProcesses`.
    w_.insert(QStringLiteral("CADPROLIC"), cols("NUMLIC,ITEM,CADPRO,FICHA,ITEM_AG,CODCCUSTO,LOTELIC,VAMED1,QUAN1"), plannedOf_,
              [](const std::pair<int, Planned>& x) -> Params {
                  const Planned& p = x.second;
                  return {x.first, p.item, p.cadpro, p.ficha, p.item, p.ccusto, text(p.lote), quatroCasas(p.vamed), quatroCasas(p.quan)};
              });
    w_.insert(QStringLiteral("CADPRO_FICHA_PREVISTA"), cols("NUMLIC,FICHA,ELEMENTO,VALOR"), forecasts_,
              [](const Forecast& f) -> Params { return {f.numlic, f.ficha, f.elemento, money(f.valor)}; });
    w_.insert(QStringLiteral("CADLOTELIC"), cols("NUMLIC,LOTELIC,DESCRICAO"), lots_,
              [](const LotRow& l) -> Params { return {l.numlic, l.lote, l.descricao}; });
    w_.insert(QStringLiteral("CADORC"), cols("NUMORC,NUMLIC,DTORC"), surveys_,
              [](const Survey& s) -> Params { return {s.numorc, s.numlic, s.data}; });
    w_.insert(QStringLiteral("PUBLICLIC"), cols("NUMLIC,DTPUB"), publications_,
              [](const Publication& p) -> Params { return {p.numlic, p.data}; });
    w_.insert(QStringLiteral("PROLIC"), cols("NUMLIC,CODIF"), participants_,
              [](const Participant& p) -> Params { return {p.numlic, p.codif}; });
    w_.insert(QStringLiteral("CADPRO_PROPOSTA"), cols("NUMLIC,SESSAO,CODIF,ITEMP,LOTELIC,VAUN1"), bids_,
              [](const Bid& b) -> Params { return {b.numlic, b.sessao, b.codif, b.item, text(b.lote), quatroCasas(b.vaun)}; });
    // The last session is always 2, and VATO1 is the award total in centavos.
    w_.insert(QStringLiteral("CADPRO"), cols("NUMLIC,ITEM,ITEMP,CADPRO,CODIF,ULT_SESSAO,SUBEM,VAUN1,VATO1,QUAN1"), awards_,
              [](const Award& a) -> Params {
                  // The same arithmetic as the forecast: 112,200 for 20 units (200,000) gives 1122
                  // × 200000 / 10000 = 22,440 centavos.
                  const std::int64_t total = (a.vaun / 100) * a.quan / 10000;   // centavos
                  return {a.numlic, a.item, a.item, a.cadpro, a.codif, 2, "1", quatroCasas(a.vaun), money(total), quatroCasas(a.quan)};
              });
    // Mirrors each award with the same keys, without prices.
    w_.insert(QStringLiteral("CADPRO_FINAL"), cols("NUMLIC,ITEM,ITEMP,CADPRO,CODIF,ULT_SESSAO,SUBEM"), awards_,
              [](const Award& a) -> Params { return {a.numlic, a.item, a.item, a.cadpro, a.codif, 2, "1"}; });
    w_.insert(QStringLiteral("COMISSAO"), cols("CODCOMISS,EMPRESA,DESCR,TIPO,PORTARIA,DATA,DT_INI_PI,DT_FIM_PI"), commissions_,
              [](const Commission& c) -> Params {
                  return {c.codcomiss, c.empresa, c.descr, c.tipo, c.portaria, c.data, date(c.ini), date(c.fim)};
              });
    w_.insert(QStringLiteral("MEMBROS"), cols("CODCOMISS,CPF,NOME,CARGO,CARGOTP"), members_,
              [](const Member& m) -> Params { return {m.codcomiss, m.cpf, m.nome, m.cargo, m.cargoTp}; });
    w_.insert(QStringLiteral("LICITCOMISS"), cols("NUMLIC,CODCOMISS"), licitComiss_,
              [](const std::pair<int, int>& x) -> Params { return {x.first, x.second}; });
    w_.insert(QStringLiteral("PARECERLIC"), cols("NUMLIC,PARECERDT,PARECER,PARECERRESP,PARECERRESPDOC,PARECERRESPTPDOC"), opinions_,
              [](const Opinion& o) -> Params { return {o.numlic, o.data, o.parecer, o.resp, o.doc, o.tipoDoc}; });
}

// The trade name of a company: its name without the legal form.
QString tradeName(QString nome)
{
    for (const char* suffix : {" - EPP", " - ME", " EIRELI", " LTDA", " S.A."})
        if (nome.endsWith(QLatin1String(suffix)))
            nome.chop(qsizetype(std::strlen(suffix)));
    for (const char* suffix : {" EIRELI", " LTDA"})
        if (nome.endsWith(QLatin1String(suffix)))
            nome.chop(qsizetype(std::strlen(suffix)));
    return nome;
}

// Every company: trade name, state registration, partners registered as
// persons with the company's registration at the commercial board, and the
// certificates it presented (renewed ones twice).
void Stages::companies()
{
    // Partners are new person suppliers, inserted into DESFOR after the loop.
    std::vector<Supplier> partners;
    std::vector<Partner> links;
    std::vector<Certificate> certs;
    for (const Supplier& s : m_.suppliers) {
        // Only companies (type "01") get a trade name, partners and certificates.
        if (s.codtip != QLatin1String("01"))
            continue;
        // A state registration in groups of 3, 3, 3 and 4 random digits.
        const QString inest = QStringLiteral("%1.%2.%3.%4").arg(digitsOf(rng_, 3), digitsOf(rng_, 3), digitsOf(rng_, 3), digitsOf(rng_, 4));
        w_.execute(QStringLiteral("UPDATE DESFOR SET NOM_FANT = ?, INEST = ? WHERE CODIF = ?"), {tradeName(s.nome), inest, s.codif});

        // January's works winner, any EIRELI, and about a quarter of the rest get a single
        // partner.
        const bool single = s.codif == badPartnersCompany_ || s.nome.contains(QLatin1String("EIRELI")) || rng_.chance(0.25);
        const int n = single ? 1 : int(rng_.between(2, 3));
        // Board registration between 1995 and two years before the model's year; capping the day
        // at 28 keeps the date valid in every month.
        const QDate junta = QDate(int(rng_.between(1995, y_ - 2)), int(rng_.between(1, 12)), int(rng_.between(1, 28)));
        // One registration number per company, shared by all its partners.
        const QString numreg = QStringLiteral("312") + digitsOf(rng_, 8);
        for (int i = 0; i < n; ++i) {
            Supplier p;
            // Partners take new codes after the highest existing one.
            p.codif = QString::number(++nextCodif_);
            static const char* const first[] = {"JOÃO", "MARIA", "ANTÔNIO", "ANA", "CARLOS", "FERNANDA", "PAULO", "JULIANA",
                                                 "MARCOS", "LÚCIA", "RAFAEL", "CAMILA", "SÉRGIO", "PATRÍCIA"};
            static const char* const last[] = {"SILVA", "SANTOS", "OLIVEIRA", "SOUZA", "FERREIRA", "ALVES", "PEREIRA",
                                               "RIBEIRO", "CARVALHO", "ALMEIDA", "RESENDE", "FARIA", "CAMPOS", "FONSECA"};
            p.nome = QString::fromUtf8(first[rng_.between(0, std::size(first) - 1)]) + QLatin1Char(' ') +
                     QString::fromUtf8(last[rng_.between(0, std::size(last) - 1)]) + QLatin1Char(' ') +
                     QString::fromUtf8(last[rng_.between(0, std::size(last) - 1)]);
            p.codtip = QStringLiteral("02");
            p.insmf = cpfFromBase(digitsOf(rng_, 9));
            p.cidade = s.cidade;
            p.uf = s.uf;
            p.cep = s.cep;
            // Registered as suppliers some time before the model's year.
            p.dtInserir = QDate(int(rng_.between(2009, y_ - 1)), int(rng_.between(1, 12)), int(rng_.between(1, 28)));
            partners.push_back(p);
            // One partner holds every kind of participation ('3'); of two or
            // three, the first is the managing partner ('1'), the others '2'.
            QString cargo = single ? QStringLiteral("3") : (i == 0 ? QStringLiteral("1") : QStringLiteral("2"));
            // The kept company's single partner gets '1' instead of '3'.
            if (s.codif == badPartnersCompany_)
                cargo = QStringLiteral("1");
            links.push_back({s.codif, p.codif, cargo, numreg, junta});
        }
        // The certificates hang off a base day between the start of the previous year's tenth
        // month and about a hundred days later.
        const QDate base = QDate(y_ - 1, 10, 1).addDays(rng_.between(0, 100));
        // About three in ten companies also hold an earlier INSS certificate that ends on the base
        // day, so the renewal makes two.
        if (rng_.chance(0.3))
            certs.push_back({s.codif, QStringLiteral("CERTIDÃO DE REGULARIDADE DO INSS (INSS)"), QStringLiteral("INSS-") + digitsOf(rng_, 8),
                             base.addDays(-180), base});
        certs.push_back({s.codif, QStringLiteral("CERTIDÃO DE REGULARIDADE DO INSS (INSS)"), QStringLiteral("INSS-") + digitsOf(rng_, 8),
                         base, base.addDays(180)});
        // The FGTS certificate is valid for only 30 days, starting 20 days after the base.
        certs.push_back({s.codif, QStringLiteral("CERTIDÃO DE REGULARIDADE DO FGTS (FGTS)"), QStringLiteral("FGTS-") + digitsOf(rng_, 10),
                         base.addDays(20), base.addDays(50)});
        // The labour certificate's number carries the previous year; it is valid for 180 days.
        certs.push_back({s.codif, QStringLiteral("CERTIDÃO NEGATIVA DE DÉBITOS TRABALHISTAS (CNDT)"), digitsOf(rng_, 8) + QStringLiteral("/") +
                                                                                                          QString::number(y_ - 1),
                         base.addDays(5), base.addDays(185)});
        // Only names with "S.A." get a CVM registration, with no end of validity.
        if (s.nome.contains(QLatin1String("S.A.")))
            certs.push_back({s.codif, QStringLiteral("COMISSÃO DE VALORES MOBILIÁRIOS (CVM)"), QStringLiteral("CVM-") + digitsOf(rng_, 5),
                             QDate(2005, 6, 1).addDays(rng_.between(0, 2000)), QDate()});
    }
    w_.insert(QStringLiteral("DESFOR"), cols("CODIF,NOME,CODTIP,INSMF,CIDADE,UF,CEP,DT_INSERIR"), partners,
              [](const Supplier& p) -> Params { return {p.codif, p.nome, p.codtip, p.insmf, p.cidade, p.uf, p.cep, p.dtInserir}; });
    w_.insert(QStringLiteral("DESFOR_SOCIOS"), cols("CODIF,CODIF_SOCIO,CARGOSOCIO,DT_JUNTACOMER,NUMREGISTRO"), links,
              [](const Partner& p) -> Params { return {p.codif, p.socio, p.cargo, p.junta, p.numreg}; });
    w_.insert(QStringLiteral("DESFORCRC"), cols("CODIF,DESCCERTIDAO,DOCNUMCRC,DATAEMICRC,DATAFIM"), certs,
              [](const Certificate& c) -> Params { return {c.codif, c.descr, c.numero, c.emissao, date(c.fim)}; });
}

// The chamber's phase responsibles for the year (the prefeitura's come with
// the supplementary registries).
void Stages::phaseResponsibles()
{
    // Phases 1, 2 and 4 to 7 (no phase 3), each held by the responsible at `fase + 3`, wrapped by
    // `person()`, for the whole year for entity 2.
    struct Row { int fase; QString codif; };
    std::vector<Row> rows;
    for (int fase : {1, 2, 4, 5, 6, 7})
        rows.push_back({fase, person(fase + 3).codif});
    w_.insert(QStringLiteral("TCEMG_RESPFASELIC"), cols("EMPRESA,FASE,CODIF,DTINI,DTFIM"), rows,
              [&](const Row& r) -> Params { return {2, r.fase, r.codif, QDate(y_, 1, 2), QDate(y_, 12, 31)}; });
}

} // namespace

// Builds the stages on a temporary and runs them once; all the writing goes through `w`.
void writeProcurementStages(Writer& w, const Model& m, int escala)
{
    Stages(w, m, escala).run();
}

} // namespace sicom::demo
