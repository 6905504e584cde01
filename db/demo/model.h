#pragma once
// The demonstration data as plain rows in memory, before they are written.
// Amounts are in centavos. A zero integer key means NULL where the column is
// nullable (PKEMPA, NUMSUBA, FICHA_EXTRA, ...).

#include <QDate>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <random>
#include <vector>

namespace sicom::demo {

// Deterministic pseudo-random numbers: the Mersenne Twister's output is fixed
// by the standard, and every helper below derives from it by plain
// arithmetic, so a seed gives the same data with any compiler and library.
class Rng {
public:
    explicit Rng(std::uint32_t seed) : g_(seed) {}
    std::uint32_t next() { return std::uint32_t(g_()); }
    // Integer in [lo, hi].
    std::int64_t between(std::int64_t lo, std::int64_t hi)
    {
        const std::uint64_t span = std::uint64_t(hi - lo) + 1;
        const std::uint64_t r = (std::uint64_t(next()) << 32) | next();
        return lo + std::int64_t(r % span);
    }
    double unit() { return double(next()) / 4294967296.0; }   // [0, 1)
    bool chance(double p) { return unit() < p; }
    // Amount in centavos between lo and hi reais, spread evenly over the
    // orders of magnitude (small purchases are more frequent than large ones).
    std::int64_t amount(double loReais, double hiReais);
    template <class T> const T& pick(const std::vector<T>& v) { return v[std::size_t(between(0, std::int64_t(v.size()) - 1))]; }
    // Index chosen with the given weights.
    std::size_t weighted(const std::vector<int>& weights);
private:
    std::mt19937 g_;
};

struct Person {
    QString nome, cpf, rg, orgaoExp, endereco, bairro, cep, fone, email, filiacao;
};

// One person group of an entity (manager, authority, accountant, treasurer,
// expense authoriser, finance secretary) with its post and term of office.
struct EntityPerson {
    Person p;
    QString cargo;
    QDate inicio, fim;
};

struct Entity {
    int empresa = 0;
    QString nome, cgc, endereco, bairro, cep, fone, email, codAudesp, codigoOrg, codUnid;
    int tipo = 0;
    Person gestor, contador, tesoureiro, ordenador;
    QString cargoGestor, cargoOrdenador, crcContador, matrOrdenador;
    // The six person groups of the entities registry, all filled.
    EntityPerson grupoGestor, grupoAutoridade, grupoContador, grupoTesoureiro, grupoOrdenador, grupoFinancas;
};

struct Responsible {
    int empresa = 0, codigo = 0;
    QString tipoRelat, cargo, crc, ufCrc, provimento;
    Person p;
    QDate inicio, fim;
};

struct AuthPeriod {
    int codper = 0, empresa = 0;
    QDate inicio, fim;
    QString operacao, cpf, nome, cargo;
};

enum class SupplierKind {
    Posto, Alimentos, Farma, Papelaria, Construcao, Consultoria, Construtora, Oficina, Energia, Telecom,
    Informatica, Moveis, EntidadeSocial, Banco, Inss, Folha, Prestador, Servidor, Locador, Responsavel
};

struct Supplier {
    QString codif, nome, codtip, insmf, endereco, bairro, cidade, uf, cep, fone, email;
    QDate dtInserir, dtAlterar;
    SupplierKind kind = SupplierKind::Prestador;
};

struct Ficha {
    int ficha = 0, empresa = 0;
    QString extra = QStringLiteral("N");
    QString poder, orgao, unidade, funcao, subfuncao, programa, projativ;
    QString categoria, grupo, modalidade, elemento;   // nature of the allocation
    int fonGrupo = 0;                                  // 0: no source (NULL)
    QString fonCodigo;
    QString balco, rproc, nome;
    int fichaExtra = 0;
    std::int64_t valor = 0;
    int weight = 0;          // share of the month's ordinary commitments
    bool payroll = false;    // one global commitment a month (salaries, employer's contributions, debt)
    std::int64_t mensal = 0; // amount of that monthly commitment
    QString nomeUnidade;     // unit, as the descriptions name it
};

struct Account {
    int conta = 0, empresa = 0;
    QString balco, codigoTce, nome, banco, agencia, agenciaXml, dvAgencia, contaXml, dvConta, tipoAplic;
    int fonGrupo = 0;
    QString fonCodigo;
    QDate dtlan;
};

struct ExtraType { int codigo = 0, codTipo = 0, codSubTipo = 0, codDesd = 0; QString descr, descrDesd, codigoTce; };
struct ExtraRecord { int extra = 0, empresa = 0, tipo = 0; QString nome, balco; };

struct Process {
    int numlic = 0, empresa = 0;
    QString proclic, licit, discr, comp, execucaoObra;
    QDate datae, dthom;
};

struct Contract {
    QString codigo;
    int empresa = 0, numlic = 0;
    QString codif, objeto;
    QDate dtassi, dtini, dtven;
    std::int64_t valor = 0;
};
struct Amendment { QString contrato, termo, motivo; QDate data; std::int64_t valor = 0; };

// A DESPES row. ref is the index of the commitment a movement refers to.
struct Commitment {
    int pkemp = 0, nempg = 0, ficha = 0, empresa = 0;
    int ref = -1;
    QDate datae;
    QString tpem;
    std::int64_t vadem = 0;
    QString categoria, grupo, modalidade, elemento, desdobro, catec, codif, produ, contrato, fundlegal, licit, proclic;
    int numlic = 0;
    bool reforco = false;
    std::int64_t vapag = 0;
    QDate dtpag;
    int seq = 0;        // creation order, to break ties between rows of one day
};

// A DESLIQ row. commitment is an index into the commitments; annuls the index
// of the liquidation annulled (negative vadem).
struct Liquidation {
    int commitment = -1, numsub = 0, annuls = -1, numsuba = 0, codper = 0;
    QDate datae;
    std::int64_t vadem = 0;
    QString nota, historico;
    int seq = 0;
};

struct Order {
    int ordpg = 0, empresa = 0;
    QDate datae, dtpag;
    std::int64_t valor = 0;
    QString produ;   // empty: NULL
};

struct SubPayment {
    int commitment = -1, numsub = 0, numliq = 0, numsuba = 0;
    QDate dtpag;
    std::int64_t vapag = 0;
};
struct SubOrder { int ordpg = 0, commitment = -1, numsub = 0; QDate data; };
struct Withholding { int commitment = -1, numsub = 0, ficha = 0; std::int64_t valor = 0; QDate data; };
struct Apportionment {
    int codigo = 0, ordpg = 0, commitment = -1, numsub = 0, empresa = 0, conta = 0;
    QDate dtlan;
    std::int64_t valor = 0;
    QString cheqn;
    int tipoDoc = 0;   // 0: NULL
};
struct LedgerEntry {
    int nlanc = 0, conta = 0, ficha = 0, ordpg = 0;
    int ordcre = 0, ntransf = 0;   // receipt order (receitas.cpp, treasury.cpp), transfer (treasury.cpp)
    QDate dtlan;
    std::int64_t debit = 0, credi = 0;
    QString cheqn, historico;
    int seq = 0;
};

// Treasury (treasury.cpp): a receipt order (ORDCRE) holds the receipts of
// its revenue lines (RECEIT, receitas.cpp: one or several, on one or several
// lines) or, for a transfer received from another entity, none; a transfer between two accounts of an entity
// (TRANSFERENCIA). Each has its ledger lines.
struct ReceiptOrder { int ordcre = 0, empresa = 0, transfEntidade = 0; QDate dtlan; QString historico; };
struct Transfer { int ntransf = 0, origem = 0, destino = 0; QDate dtlan; std::int64_t valor = 0; QString historico; };

// A DESPES row of a commitment carried over from an earlier year, or of a
// reduction of one in the quarter (carryover.cpp). ref is the index of the
// carried-over row a reduction refers to.
struct CarriedOver {
    int pkemp = 0, nempg = 0, ficha = 0, anoResto = 0;
    int ref = -1;
    QDate datae;
    QString tpem, codloAnt, cfproAnt, catecAnt, codif, produ;
    std::int64_t vadem = 0;
};

// Economic classification of expense (TABCATEC of the accounting database).
struct Nature { QString categoria, grupo, modalidade, elemento, desdobro, nome, tipoCat; };

struct CatalogItem { QString cadpro, disc1, unid1, grupo; QDate dtInsere, dtAlt; };

// Budget revenue (receitas.cpp): the entity's revenue codes, the revenue
// records with their court codes and sources, the receipts booked on the
// treasury ledger and the updates of the estimate.
struct RevenueCode { QString codre, nomre; };   // an empty name is stored as NULL
struct RevenueRecord {
    int ficha = 0, empresa = 0;
    QString codre, codTce;
    int fonte = 0;          // 100: group 1, code "00"
};
struct Receipt {
    int codigo = 0, ordcre = 0, ficha = 0, fichaDeduz = 0, conta = 0;
    QDate dtlan;
    std::int64_t varec = 0;
};
struct EstimateChange { int codigo = 0, ficha = 0; QDate dtlan; std::int64_t valor = 0; QString historico; };

struct PlanProgramme { int codprog = 0; QString programa, nome, objetivo, tipoLanc; };
struct PlanAction { QString projativ, nome, indicador, unidade; };
struct PlanAllocation {
    int codigo = 0, codprog = 0, empresa = 0;
    QString projativ, poder, orgao, unidade, funcao, subfuncao, tipoLanc;
    std::int64_t meta[4] = {0, 0, 0, 0}, ano[4] = {0, 0, 0, 0};
};

struct Model {
    int ano = 0;
    QString municipio;
    int habitantes = 0;
    std::vector<Entity> entities;
    std::vector<Responsible> responsibles;
    std::vector<AuthPeriod> periods;
    std::vector<Supplier> suppliers;
    std::vector<ExtraType> extraTypes;
    std::vector<ExtraRecord> extras;
    std::vector<Nature> natures;
    std::vector<Ficha> fichas;
    std::vector<Account> accounts;
    std::vector<Process> processes;
    std::vector<Contract> contracts;
    std::vector<Amendment> amendments;
    std::vector<CatalogItem> catalog;
    std::vector<PlanProgramme> programmes;
    std::vector<PlanAction> actions;
    std::vector<PlanAllocation> allocations;
    // Movements, each list in the order of its keys.
    std::vector<Commitment> commitments;
    std::vector<Liquidation> liquidations;
    std::vector<Order> orders;
    std::vector<SubPayment> subPayments;
    std::vector<SubOrder> subOrders;
    std::vector<Withholding> withholdings;
    std::vector<Apportionment> apportionments;
    std::vector<LedgerEntry> ledger;
    // Budget revenue.
    std::vector<RevenueCode> revenueCodes;
    std::vector<RevenueRecord> revenueRecords;
    std::vector<Receipt> receipts;
    std::vector<EstimateChange> estimateChanges;
    // Treasury.
    std::vector<ReceiptOrder> receiptOrders;
    std::vector<Transfer> transfers;
    // Commitments carried over from earlier years.
    std::vector<CarriedOver> carriedOver;
};

// Builds the whole model of the year's first quarter.
Model buildModel(int escala, int ano);

namespace detail {
// The registers (entities, people, suppliers, budget, accounts, contracts,
// plan) and the quarter's movements, in that order, from one generator.
void addRegisters(Model& m, Rng& rng, int escala);
void addMovements(Model& m, Rng& rng, int escala);
// The budget revenue, booked on the revenue lines of the ledger (receitas.cpp).
void addRevenue(Model& m, int escala);
// The treasury of the quarter on the ledger of the revenue: receipt orders,
// transfers between accounts, the chamber's monthly transfer, bank fees and
// a payment in cash (treasury.cpp); numbers the ledger again.
void addTreasury(Model& m);
// Commitments carried over from earlier years and their reductions.
void addCarriedOver(Model& m, int escala);

// Working days of the municipality: no weekends, New Year, Carnival,
// Good Friday or Tiradentes.
bool isBusinessDay(const QDate& d);
QDate nextBusinessDay(QDate d);                  // d itself when it is one
QDate addBusinessDays(QDate d, int n);
QDate lastBusinessDay(int year, int month);
}

// Codes of the suppliers stored with a wrong or missing document.
QStringList badDocumentSuppliers();

// Document helpers (digits only in, formatted text out).
QString cpfFromBase(const QString& nineDigits);      // "123.456.789-09"
QString cnpjFromBase(const QString& twelveDigits);   // "12.345.678/0001-95"

} // namespace sicom::demo
