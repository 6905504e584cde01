// Adhesions, dispensations and contracts as the purchase and contracts
// modules keep them, completing what the registers and the procurement
// stages wrote:
// - the purchase parameters (items numbered by their grouped number), the
//   sessions of every process with bids, the survey of every process with
//   its items, the suppliers' quotes (the winner's marked) and its split per
//   expense record; the value of every awarded item; publication vehicles;
// - the price registrations by two lots become adhesions to another body's
//   registration (CARONA), with their registration documents, and the
//   prefeitura has a responsible for adhesions (phase 0);
// - the dispensations of the quarter get their justification, a winner per
//   item (by lot in one of them, two winners with their reasons), a survey
//   and a publication; one becomes an unenforceability and one a works
//   dispensation whose execution flag was left blank (the registers' works
//   dispensations are reported with the works, flag '1');
// - every contract gets its year, process, legal basis, kind, regime,
//   payment, fines, guarantee, signatory, publication, allocations (one
//   split in two) and signatures; January's first contract is of kind '04';
//   the additive terms are completed and older contracts get terms in
//   February and March, months in which no contract is signed;
// - one process, one truth: the chamber's February invitation takes the
//   number of the process of a prefeitura's contract of the quarter and
//   awards an item to that contractor; that process's first item is planned
//   by a cost centre whose power is not its organ, without expense record;
//   the contract's items and the prefeitura's February invitation are priced
//   with four decimals, and one of the contract's items has a unit of
//   measure that is not registered; an older contract gets an increase in
//   January, a reduction in February and an extension after its end in
//   March.
//
// Kept on purpose: a dispensation published without its vehicle, and a
// contract signed by a witness whose signature is not of type 'F'.

#include "demo/model.h"
#include "demo/writer.h"

#include <map>
#include <set>
#include <vector>

namespace sicom::demo {

namespace {

using db::Param;
using db::Params;

const QString kVeiculo = QStringLiteral("DIÁRIO OFICIAL DO MUNICÍPIO");

struct Item { int numlic = 0, item = 0; QString cadpro; };

class ContratosDemo {
public:
    ContratosDemo(Writer& w, const Model& m) : w_(w), m_(m), y_(m.ano) {}
    void run()
    {
        w_.insert(QStringLiteral("PARAMCOPRAS"), cols("ID,AGRUPACAO"), std::vector<int>{1},
                  [](int id) -> Params { return {id, "1"}; });
        phaseZero();
        dispensations();
        surveys();
        adhesions();
        contracts();
        oneProcessCases();
        termsOfOneContract();
        w_.execute(QStringLiteral("INSERT INTO CADLIC_SESSAO (NUMLIC, SESSAO) "
                                  "SELECT DISTINCT NUMLIC, SESSAO FROM CADPRO_PROPOSTA"));
        w_.execute(QStringLiteral("UPDATE CADPRO_FINAL f SET VATOF = (SELECT FIRST 1 c.VATO1 FROM CADPRO c "
                                  " WHERE c.NUMLIC = f.NUMLIC AND c.ITEM = f.ITEM AND c.CODIF = f.CODIF)"));
        w_.execute(QStringLiteral("UPDATE PUBLICLIC SET TIPOPUBL = ? WHERE TIPOPUBL IS NULL AND NUMLIC <> ?"), {kVeiculo, semVeiculo_});
    }

private:
    void phaseZero();
    void dispensations();
    void surveys();
    void adhesions();
    void oneProcessCases();
    void contracts();
    void termsOfOneContract();
    std::vector<const Supplier*> companies() const
    {
        std::vector<const Supplier*> v;
        for (const Supplier& s : m_.suppliers)
            if (s.codtip == QLatin1String("01") &&
                (s.kind == SupplierKind::Papelaria || s.kind == SupplierKind::Construcao || s.kind == SupplierKind::Informatica ||
                 s.kind == SupplierKind::Oficina) &&
                (!s.dtInserir.isValid() || s.dtInserir.year() < y_))
                v.push_back(&s);
        return v;
    }

    Writer& w_;
    const Model& m_;
    int y_;
    int semVeiculo_ = 0;
};

// The prefeitura's responsible for adhesions over the year.
void ContratosDemo::phaseZero()
{
    for (const Supplier& s : m_.suppliers)
        if (s.kind == SupplierKind::Responsavel) {
            w_.execute(QStringLiteral("INSERT INTO TCEMG_RESPFASELIC (EMPRESA, FASE, CODIF, DTINI, DTFIM) VALUES (1, 0, ?, ?, ?)"),
                       {s.codif, QDate(y_, 1, 1), QDate(y_, 12, 31)});
            return;
        }
}

void ContratosDemo::dispensations()
{
    // The contractor of each process with a contract.
    std::map<int, QString> contractor;
    for (const Contract& c : m_.contracts)
        contractor.emplace(c.numlic, c.codif);
    std::map<int, std::vector<Item>> items;
    for (db::ResultSet rs = w_.query(QStringLiteral("SELECT NUMLIC, ITEM, CADPRO FROM CADPROLIC ORDER BY NUMLIC, ITEM")); rs.next();)
        items[int(rs[0].toInt())].push_back({int(rs[0].toInt()), int(rs[1].toInt()), rs[2].toText()});
    const std::vector<const Supplier*> firms = companies();

    static const char* const justifications[] = {
        "VALOR ESTIMADO DENTRO DO LIMITE DE DISPENSA PARA COMPRAS E SERVIÇOS DE PEQUENO VALOR",
        "AQUISIÇÃO EVENTUAL E DE PEQUENO VALOR, SEM PREJUÍZO DO PARCELAMENTO DA DESPESA NO EXERCÍCIO",
    };
    static const char* const reasons[] = {
        "MENOR PREÇO ENTRE AS TRÊS PROPOSTAS APRESENTADAS",
        "ÚNICO FORNECEDOR COM PRONTA ENTREGA NO MUNICÍPIO",
        "PROPOSTA MAIS VANTAJOSA E REGULARIDADE FISCAL COMPROVADA",
    };
    int role = 0, n = 0;
    std::vector<std::vector<Param>> proposals, awards, participants, publications;
    for (const Process& p : m_.processes) {
        const bool direct = p.licit == QLatin1String("DISPENSA") || p.licit == QLatin1String("INEXIGIBILIDADE") ||
                            p.licit == QLatin1String("OBRA DISPENSA");
        const auto it = items.find(p.numlic);
        if (!direct || it == items.end() || it->second.empty())
            continue;
        ++n;
        QString licit = p.licit, execucao = p.execucaoObra, discr7 = QStringLiteral("Menor Preco - ITEM");
        bool byLot = false;
        // The roles of the prefeitura's own dispensations of the quarter.
        const bool quarter = p.dthom.year() == y_ && p.dthom.month() <= 3;
        if (quarter && p.empresa == 1 && p.licit == QLatin1String("DISPENSA") && !contractor.count(p.numlic)) {
            switch (role++) {
            case 0: byLot = true; break;
            case 1: licit = QStringLiteral("INEXIGIBILIDADE"); break;
            case 2: licit = QStringLiteral("OBRA DISPENSA"); execucao = QStringLiteral(" "); break;
            case 3: semVeiculo_ = p.numlic; break;
            default: break;
            }
        }
        if (byLot)
            discr7 = QStringLiteral("Menor Preco - GLOBAL");
        w_.execute(QStringLiteral("UPDATE CADLIC SET LICIT = ?, EXECUCAO_OBRA = ?, DISCR7 = ?, DETALHE = ?, DTORD = DATAE WHERE NUMLIC = ?"),
                   {licit, text(execucao), discr7, QString::fromUtf8(justifications[n % 2]), p.numlic});
        std::set<QString> winners;
        for (std::size_t i = 0; i < it->second.size(); ++i) {
            const Item& item = it->second[i];
            const auto c = contractor.find(p.numlic);
            QString codif = c != contractor.end() ? c->second : firms[std::size_t(p.numlic) % firms.size()]->codif;
            QString lote;
            if (byLot) {
                lote = QStringLiteral("LOTE%1").arg(int(i % 2) + 1, 4, 10, QLatin1Char('0'));
                if (i % 2 == 1)
                    codif = firms[std::size_t(p.numlic + 1) % firms.size()]->codif;
                w_.execute(QStringLiteral("UPDATE CADPROLIC SET LOTELIC = ? WHERE NUMLIC = ? AND ITEM = ?"), {lote, p.numlic, item.item});
            }
            proposals.push_back({p.numlic, 1, codif, item.item, text(lote)});
            awards.push_back({p.numlic, item.item, item.cadpro, codif});
            winners.insert(codif);
        }
        int k = n;
        for (const QString& codif : winners)
            participants.push_back({p.numlic, codif, QString::fromUtf8(reasons[k++ % 3])});
        publications.push_back({p.numlic, p.dthom.addDays(2)});
    }
    // Prices: the planned average price less a discount.
    w_.insert(QStringLiteral("CADPRO_PROPOSTA"), cols("NUMLIC,SESSAO,CODIF,ITEMP,LOTELIC"), proposals,
              [](const std::vector<Param>& r) -> Params { return {r.begin(), r.end()}; });
    w_.insert(QStringLiteral("PROLIC"), cols("NUMLIC,CODIF,OBS"), participants,
              [](const std::vector<Param>& r) -> Params { return {r.begin(), r.end()}; });
    w_.insert(QStringLiteral("PUBLICLIC"), cols("NUMLIC,DTPUB"), publications,
              [](const std::vector<Param>& r) -> Params { return {r.begin(), r.end()}; });
    for (const char* table : {"CADPRO", "CADPRO_FINAL"})
        w_.insert(QString::fromLatin1(table), cols("NUMLIC,ITEM,ITEMP,CADPRO,CODIF,ULT_SESSAO,SUBEM"), awards,
                  [](const std::vector<Param>& r) -> Params { return {r[0], r[1], r[1], r[2], r[3], 1, "1"}; });
    w_.execute(QStringLiteral(
        "UPDATE CADPRO c SET "
        " VAUN1 = (SELECT CAST(pl.VAMED1 * 0.95 AS NUMERIC(15,2)) FROM CADPROLIC pl WHERE pl.NUMLIC = c.NUMLIC AND pl.ITEM = c.ITEM), "
        " QUAN1 = (SELECT pl.QUAN1 FROM CADPROLIC pl WHERE pl.NUMLIC = c.NUMLIC AND pl.ITEM = c.ITEM) "
        "WHERE c.ULT_SESSAO = 1 AND c.VAUN1 IS NULL"));
    w_.execute(QStringLiteral("UPDATE CADPRO SET VATO1 = CAST(VAUN1 * QUAN1 AS NUMERIC(15,2)) WHERE ULT_SESSAO = 1 AND VATO1 IS NULL"));
    w_.execute(QStringLiteral("UPDATE CADPRO_PROPOSTA pp SET VAUN1 = (SELECT c.VAUN1 FROM CADPRO c WHERE c.NUMLIC = pp.NUMLIC "
                              " AND c.ITEM = pp.ITEMP AND c.CODIF = pp.CODIF) WHERE pp.SESSAO = 1 AND pp.VAUN1 IS NULL"));
    // A survey for each dispensation.
    w_.execute(QStringLiteral("INSERT INTO CADORC (NUMORC, NUMLIC, DTORC) "
                              "SELECT 'D' || LPAD(CAST(cl.NUMLIC AS VARCHAR(5)), 5, '0') || '/' || SUBSTRING(cl.PROCLIC FROM 8 FOR 2), cl.NUMLIC, cl.DATAE "
                              "  FROM CADLIC cl WHERE cl.LICIT IN ('DISPENSA', 'INEXIGIBILIDADE', 'OBRA DISPENSA') "
                              "   AND NOT EXISTS (SELECT 1 FROM CADORC o WHERE o.NUMLIC = cl.NUMLIC)"));
}

// Every survey: its items, the quotes of the bidders of the first session
// (the winner's marked) and its split per expense record.
void ContratosDemo::surveys()
{
    w_.execute(QStringLiteral("INSERT INTO ICADORC (NUMORC, ITEM, QTD) "
                              "SELECT o.NUMORC, pl.ITEM, pl.QUAN1 FROM CADORC o JOIN CADPROLIC pl ON pl.NUMLIC = o.NUMLIC"));
    w_.execute(QStringLiteral("INSERT INTO ICADORC_FIC (NUMORC, ITEM, FICHA, VALOR, QTD) "
                              "SELECT o.NUMORC, pl.ITEM, pl.FICHA, CAST(pl.VAMED1 * pl.QUAN1 AS NUMERIC(15,2)), pl.QUAN1 "
                              "  FROM CADORC o JOIN CADPROLIC pl ON pl.NUMLIC = o.NUMLIC WHERE pl.FICHA IS NOT NULL"));
    w_.execute(QStringLiteral("INSERT INTO VCADORC (NUMORC, ITEM, CODIF, VLRGANHOU, GANHOU) "
                              "SELECT o.NUMORC, f.ITEMP, f.CODIF, c.VAUN1, f.CODIF "
                              "  FROM CADORC o JOIN CADPRO_FINAL f ON f.NUMLIC = o.NUMLIC AND f.SUBEM = '1' "
                              "  JOIN CADPRO c ON c.NUMLIC = f.NUMLIC AND c.ITEM = f.ITEM AND c.CODIF = f.CODIF"));
    w_.execute(QStringLiteral("INSERT INTO VCADORC (NUMORC, ITEM, CODIF, VLRGANHOU, GANHOU) "
                              "SELECT o.NUMORC, f.ITEMP, pp.CODIF, pp.VAUN1, f.CODIF "
                              "  FROM CADORC o JOIN CADPRO_FINAL f ON f.NUMLIC = o.NUMLIC AND f.SUBEM = '1' "
                              "  JOIN CADPRO_PROPOSTA pp ON pp.NUMLIC = f.NUMLIC AND pp.SESSAO = 1 AND pp.ITEMP = f.ITEMP "
                              "   AND pp.CODIF <> f.CODIF"));
}

// The price registrations by two lots are adhesions to the registration of
// another body, valid for a year, with two registration documents.
void ContratosDemo::adhesions()
{
    std::vector<std::pair<int, QDate>> rp;
    for (db::ResultSet rs = w_.query(QStringLiteral(
             "SELECT cl.NUMLIC, cl.DTHOM FROM CADLIC cl WHERE cl.REGISTROPRECO = 'S' AND cl.EMPRESA = 1 "
             "   AND (SELECT COUNT(DISTINCT pl.LOTELIC) FROM CADPROLIC pl WHERE pl.NUMLIC = cl.NUMLIC) = 2 ORDER BY cl.NUMLIC"));
         rs.next();)
        rp.push_back({int(rs[0].toInt()), rs[1].toDate()});
    std::vector<std::vector<Param>> docs;
    for (const auto& [numlic, dthom] : rp) {
        w_.execute(QStringLiteral("UPDATE CADLIC SET CARONA = 'S', DTORD = DATAE WHERE NUMLIC = ?"), {numlic});
        docs.push_back({numlic, 1, dthom.addMonths(6), "N"});
        docs.push_back({numlic, 2, dthom.addYears(1), "S"});
    }
    w_.insert(QStringLiteral("REGPRECODOC"), cols("NUMLIC,DOCUM,DTPRAZO,ULTIMA"), docs,
              [](const std::vector<Param>& r) -> Params { return {r.begin(), r.end()}; });
}

// The cases where the files of one process must agree: a process number
// both entities use, a cost centre whose power is not its organ, prices with
// four decimals and an item whose unit is not registered.
void ContratosDemo::oneProcessCases()
{
    const QDate fevereiro(y_, 2, 1), marco(y_, 3, 1);
    // The prefeitura's first contract of the quarter whose items are
    // reported, on a competitive process in which the contractor won an item.
    int numlic = 0;
    QString proclic, codif;
    for (db::ResultSet rs = w_.query(
             QStringLiteral("SELECT FIRST 1 con.NUMLIC, cl.PROCLIC, con.CODIF FROM CONTRATOS con "
                            "  JOIN CADLIC cl ON cl.NUMLIC = con.NUMLIC "
                            " WHERE con.EMPRESA = 1 AND con.DTASSI >= ? AND con.DTASSI < ? "
                            "   AND COALESCE(con.TIPOCO, '') NOT IN ('04', '05') "
                            "   AND cl.LICIT NOT IN ('DISPENSA', 'INEXIGIBILIDADE', 'OBRA DISPENSA') "
                            "   AND EXISTS (SELECT 1 FROM CADPRO c WHERE c.NUMLIC = con.NUMLIC AND c.CODIF = con.CODIF AND c.SUBEM = '1') "
                            " ORDER BY con.CODIGO"),
             {QDate(y_, 1, 1), QDate(y_, 4, 1)});
         rs.next();) {
        numlic = int(rs[0].toInt());
        proclic = rs[1].toText();
        codif = rs[2].toText();
    }
    // The chamber's invitation homologated in February.
    int camara = 0;
    for (db::ResultSet rs = w_.query(QStringLiteral("SELECT FIRST 1 NUMLIC FROM CADLIC WHERE EMPRESA = 2 AND DTHOM >= ? AND DTHOM < ? "
                                                    "   AND LICIT = 'MAT / SERV - CONVITE' ORDER BY NUMLIC"),
                                     {fevereiro, marco});
         rs.next();)
        camara = int(rs[0].toInt());
    if (numlic && camara) {
        // Under the prefeitura's number, and its first item won by the
        // prefeitura's contractor.
        w_.execute(QStringLiteral("UPDATE CADLIC SET PROCLIC = ? WHERE NUMLIC = ?"), {proclic, camara});
        w_.execute(QStringLiteral("UPDATE CADLICITACAO SET PROCLIC = ? WHERE NUMLIC = ?"), {proclic, camara});
        w_.execute(QStringLiteral("UPDATE CADPRO_PROPOSTA p SET CODIF = ? WHERE p.NUMLIC = ? AND p.ITEMP = 1 AND p.SESSAO = 2 "
                                  "   AND p.CODIF = (SELECT c.CODIF FROM CADPRO c WHERE c.NUMLIC = p.NUMLIC AND c.ITEM = 1) "
                                  "   AND NOT EXISTS (SELECT 1 FROM CADPRO_PROPOSTA q WHERE q.NUMLIC = p.NUMLIC AND q.SESSAO = 2 "
                                  "                     AND q.ITEMP = 1 AND q.CODIF = ?)"),
                   {codif, camara, codif});
        for (const char* table : {"CADPRO", "CADPRO_FINAL"})
            w_.execute(QStringLiteral("UPDATE %1 SET CODIF = ? WHERE NUMLIC = ? AND ITEM = 1").arg(QLatin1String(table)), {codif, camara});
        w_.execute(QStringLiteral("INSERT INTO PROLIC (NUMLIC, CODIF) SELECT CAST(? AS INTEGER), CAST(? AS VARCHAR(10)) FROM RDB$DATABASE "
                                  " WHERE NOT EXISTS (SELECT 1 FROM PROLIC WHERE NUMLIC = ? AND CODIF = ?)"),
                   {camara, codif, camara, codif});
    }
    if (numlic) {
        // The process's first item asked by a cost centre of organ 09 in the
        // power and unit of its expense record, with no record of its own.
        std::int64_t centro = 0;
        for (db::ResultSet rs = w_.query(QStringLiteral("SELECT MAX(CODCCUSTO) + 1 FROM CENTROCUSTO")); rs.next();)
            centro = rs[0].toInt();
        w_.execute(QStringLiteral("INSERT INTO CENTROCUSTO (CODCCUSTO, EMPRESA, DESCR, PODER, ORGAO, UNIDADE) "
                                  "SELECT FIRST 1 CAST(? AS INTEGER), 1, 'ALMOXARIFADO CENTRAL', d.PODER, '09', d.UNIDADE "
                                  "  FROM CADPROLIC pl JOIN DESDIS d ON d.FICHA = pl.FICHA WHERE pl.NUMLIC = ? ORDER BY pl.ITEM"),
                   {centro, numlic});
        w_.execute(QStringLiteral("UPDATE CADPROLIC SET CODCCUSTO = ?, FICHA = NULL WHERE NUMLIC = ? "
                                  "   AND ITEM = (SELECT MIN(ITEM) FROM CADPROLIC WHERE NUMLIC = ?) "
                                  "   AND EXISTS (SELECT 1 FROM CENTROCUSTO WHERE CODCCUSTO = ?)"),
                   {centro, numlic, numlic, centro});
        // The contractor's items priced to the tenth of a centavo, the last
        // of a kit whose unit the catalogue does not register.
        w_.execute(QStringLiteral("INSERT INTO CADEST (CADPRO, DISC1, UNID1, DTAINSERE) "
                                  "VALUES ('999.001', 'KIT DE PRIMEIROS SOCORROS', 'KIT', ?)"),
                   {QDate(y_ - 1, 6, 1)});
        w_.execute(QStringLiteral("UPDATE CADPRO SET CADPRO = '999.001' WHERE NUMLIC = ? AND CODIF = ? "
                                  "   AND ITEM = (SELECT MAX(ITEM) FROM CADPRO WHERE NUMLIC = ? AND CODIF = ?)"),
                   {numlic, codif, numlic, codif});
        w_.execute(QStringLiteral("UPDATE CADPRO_FINAL f SET CADPRO = '999.001' WHERE f.NUMLIC = ? "
                                  "   AND EXISTS (SELECT 1 FROM CADPRO c WHERE c.NUMLIC = f.NUMLIC AND c.ITEM = f.ITEM "
                                  "                 AND c.CODIF = f.CODIF AND c.CADPRO = '999.001')"),
                   {numlic});
    }
    w_.execute(QStringLiteral("UPDATE CADPRO c SET VAUN1 = VAUN1 - 0.0051 "
                              " WHERE c.SUBEM = '1' AND c.VAUN1 > 1 AND (c.NUMLIC = ? OR c.NUMLIC = "
                              "   (SELECT FIRST 1 cl.NUMLIC FROM CADLIC cl WHERE cl.EMPRESA = 1 AND cl.DTHOM >= ? AND cl.DTHOM < ? "
                              "       AND cl.LICIT = 'MAT / SERV - CONVITE' ORDER BY cl.NUMLIC))"),
               {numlic, fevereiro, marco});
    w_.execute(QStringLiteral("UPDATE CADPRO SET VATO1 = CAST(VAUN1 * QUAN1 AS NUMERIC(15,2)) WHERE NUMLIC = ? OR NUMLIC = "
                              "   (SELECT FIRST 1 cl.NUMLIC FROM CADLIC cl WHERE cl.EMPRESA = 1 AND cl.DTHOM >= ? AND cl.DTHOM < ? "
                              "       AND cl.LICIT = 'MAT / SERV - CONVITE' ORDER BY cl.NUMLIC)"),
               {numlic, fevereiro, marco});
}

// An older contract of the prefeitura with one term in each month of the
// quarter: an increase in January, a reduction in February, and in March,
// after the end of its validity, an extension.
void ContratosDemo::termsOfOneContract()
{
    QString contrato;
    std::int64_t valor = 0;
    for (db::ResultSet rs = w_.query(
             QStringLiteral("SELECT FIRST 1 con.CODIGO, CAST(con.VALCON * 100 AS BIGINT) FROM CONTRATOS con "
                            " WHERE con.EMPRESA = 1 AND con.DTASSI < ? AND COALESCE(con.TIPOCO, '') NOT IN ('04', '05') "
                            "   AND NOT EXISTS (SELECT 1 FROM CONTRATOSADITAMENTO a WHERE a.CONTRATO = con.CODIGO) "
                            " ORDER BY con.CODIGO"),
             {QDate(y_, 1, 1)});
         rs.next();) {
        contrato = rs[0].toText();
        valor = rs[1].toInt();
    }
    if (contrato.isEmpty())
        return;
    const QDate fim(y_, 2, 27);
    w_.execute(QStringLiteral("UPDATE CONTRATOS SET VIGENF = ? WHERE CODIGO = ?"), {fim, contrato});
    struct Term { const char* termo; QDate data; std::int64_t valor; const char* descricao; const char* hist; QDate fim; };
    const Term terms[] = {
        {"01", detail::nextBusinessDay(QDate(y_, 1, 14)), valor / 5, "ACRÉSCIMO DE 20% DO OBJETO", "Acréscimo", fim},
        {"02", detail::nextBusinessDay(QDate(y_, 2, 11)), -(valor / 10), "SUPRESSÃO DE 10% DO OBJETO", "Diminuição", fim},
        {"03", detail::nextBusinessDay(QDate(y_, 3, 9)), 0, "PRORROGAÇÃO DO PRAZO DE VIGÊNCIA POR MAIS 12 MESES", "Prorrogação",
         fim.addYears(1)},
    };
    w_.insert(QStringLiteral("CONTRATOSADITAMENTO"), cols("CONTRATO,TERMO,DTLAN,VALOR,DESCRICAO,DATAENCERRAMENTO,DTPUBLICACAO,TIPOHIST"),
              std::vector<Term>(std::begin(terms), std::end(terms)), [&](const Term& t) -> Params {
                  return {contrato, t.termo, t.data, money(t.valor), QString::fromUtf8(t.descricao), t.fim, t.data.addDays(3),
                          QString::fromUtf8(t.hist)};
              });
}

void ContratosDemo::contracts()
{
    std::map<int, QString> proclic, licit;
    for (db::ResultSet rs = w_.query(QStringLiteral("SELECT NUMLIC, PROCLIC, LICIT FROM CADLIC")); rs.next();) {
        proclic[int(rs[0].toInt())] = rs[1].toText();
        licit[int(rs[0].toInt())] = rs[2].toText();
    }
    std::map<int, std::pair<int, std::int64_t>> forecast;   // numlic -> first record
    for (db::ResultSet rs = w_.query(QStringLiteral("SELECT NUMLIC, FICHA FROM CADPRO_FICHA_PREVISTA ORDER BY NUMLIC, FICHA")); rs.next();)
        forecast.emplace(int(rs[0].toInt()), std::pair<int, std::int64_t>{int(rs[1].toInt()), 0});
    std::map<int, const Ficha*> fichas;
    for (const Ficha& f : m_.fichas)
        fichas[f.ficha] = &f;
    std::map<QString, QString> partner;   // the first partner's CPF of a company
    for (db::ResultSet rs = w_.query(QStringLiteral(
             "SELECT s.CODIF, d.INSMF FROM DESFOR_SOCIOS s JOIN DESFOR d ON d.CODIF = s.CODIF_SOCIO ORDER BY s.CODIF, s.CODIF_SOCIO"));
         rs.next();)
        partner.emplace(rs[0].toText(), rs[1].toText());
    std::map<QString, const Supplier*> suppliers;
    for (const Supplier& s : m_.suppliers)
        suppliers[s.codif] = &s;

    struct Allocation { QString contrato, codlo, cfpro, catec; int ficha; std::int64_t valor; };
    struct Signature { QString contrato, cpf, tipo; };
    std::vector<Allocation> allocations;
    std::vector<Signature> signatures;
    bool kind04 = false, split = false, witness = false, twoSigners = false;
    static const char* const payments[] = {
        "MENSAL, ATÉ O 10º DIA ÚTIL DO MÊS SEGUINTE AO FORNECIMENTO, MEDIANTE NOTA FISCAL ATESTADA",
        "EM ATÉ 30 DIAS APÓS A MEDIÇÃO DOS SERVIÇOS EXECUTADOS",
    };
    for (const Contract& c : m_.contracts) {
        const Entity* ent = nullptr;
        for (const Entity& e : m_.entities)
            if (e.empresa == c.empresa)
                ent = &e;
        const QString l = licit[c.numlic];
        const bool obra = l.startsWith(QLatin1String("OBRA"));
        const QString flegal = l == QLatin1String("DISPENSA") || l == QLatin1String("INEXIGIBILIDADE") ? l : QStringLiteral("LICITAÇÃO");
        QString tipoco = obra ? QStringLiteral("01") : QStringLiteral("02");
        const bool thisQuarter = c.dtassi.year() == y_;
        if (!kind04 && thisQuarter && c.empresa == 1 && !obra) {
            tipoco = QStringLiteral("04");
            kind04 = true;
        }
        const int garantia = int(c.valor % 6);   // 0: none
        w_.execute(QStringLiteral("UPDATE CONTRATOS SET ANO = ?, PROCLIC = ?, FLEGAL = ?, MODALI = ?, TIPOCO = ?, OBJETI = ?, REGEXE = ?, "
                                  "FORPAG = ?, MULTA_RESCISORIA = ?, MULTA_INADIMPLENCIA = ?, GARANT = ?, RESPON = ?, RESPON_DOC = ?, "
                                  "DTPUBL = ?, VEICPUB = ? WHERE CODIGO = ?"),
                   {QString::number(c.dtassi.year()), proclic[c.numlic], flegal, flegal, tipoco, c.objeto,
                    obra ? "2" : "5", QString::fromUtf8(payments[obra ? 1 : 0]),
                    QStringLiteral("20% DO VALOR REMANESCENTE DO CONTRATO"),
                    QStringLiteral("0,5% POR DIA DE ATRASO, LIMITADA A 10% DO VALOR DO CONTRATO"),
                    garantia ? Param(QStringLiteral("0%1").arg(garantia)) : Param(), ent->gestor.nome, ent->gestor.cpf,
                    c.dtassi.addDays(3), kVeiculo, c.codigo});
        // The allocation of the process's forecast record.
        const auto f = forecast.find(c.numlic);
        const Ficha* ficha = f != forecast.end() ? fichas[f->second.first] : nullptr;
        if (ficha) {
            const QString codlo = ficha->poder + ficha->orgao + ficha->unidade;
            const QString cfpro = ficha->funcao + QLatin1Char('.') + ficha->subfuncao + QLatin1Char('.') + ficha->programa +
                                  QLatin1Char('.') + ficha->projativ;
            const QString catec = ficha->categoria + QLatin1Char('.') + ficha->grupo + QLatin1Char('.') + ficha->modalidade +
                                  QLatin1Char('.') + ficha->elemento + QStringLiteral(".00");
            if (!split && thisQuarter && c.empresa == 1) {
                split = true;
                allocations.push_back({c.codigo, codlo, cfpro, catec, ficha->ficha, c.valor * 60 / 100});
                allocations.push_back({c.codigo, codlo, cfpro, catec, ficha->ficha, c.valor - c.valor * 60 / 100});
            } else {
                allocations.push_back({c.codigo, codlo, cfpro, catec, ficha->ficha, c.valor});
            }
        }
        // The contractor's legal representative signs.
        const Supplier* s = suppliers[c.codif];
        const QString cpf = s && s->codtip == QLatin1String("02") ? s->insmf : partner[c.codif];
        signatures.push_back({c.codigo, cpf.isEmpty() ? ent->gestor.cpf : cpf, QStringLiteral("F")});
        if (thisQuarter && c.empresa == 1 && !twoSigners && s && s->codtip == QLatin1String("01")) {
            twoSigners = true;
            signatures.push_back({c.codigo, ent->ordenador.cpf, QStringLiteral("F")});
        } else if (thisQuarter && c.empresa == 1 && !witness && twoSigners) {
            witness = true;
            signatures.push_back({c.codigo, ent->contador.cpf, QStringLiteral("T")});
        }
    }
    w_.insert(QStringLiteral("CONTRATOS_DOTACAO"), cols("CONTRATO,CODLO,CFPRO,CATEC,FICHA,VALOR"), allocations,
              [](const Allocation& a) -> Params { return {a.contrato, a.codlo, a.cfpro, a.catec, a.ficha, money(a.valor)}; });
    w_.insert(QStringLiteral("CPFCONTRATOS"), cols("CONTRATO,CPF,TIPOASSINATURA"), signatures,
              [](const Signature& s) -> Params { return {s.contrato, s.cpf, s.tipo}; });

    // The terms the registers wrote (increases of a quarter of the value),
    // and terms of the older contracts in February and March: extensions of
    // a year, and a reduction.
    w_.execute(QStringLiteral("UPDATE CONTRATOSADITAMENTO a SET TIPOHIST = 'Acréscimo', DTPUBLICACAO = a.DTLAN + 3, "
                              "DATAENCERRAMENTO = (SELECT c.VIGENF FROM CONTRATOS c WHERE c.CODIGO = a.CONTRATO)"));
    struct Term { QString contrato, termo, descricao, hist; QDate data, fim; std::int64_t valor; };
    std::vector<Term> terms;
    std::set<QString> withTerm;
    for (db::ResultSet rs = w_.query(QStringLiteral("SELECT CONTRATO FROM CONTRATOSADITAMENTO")); rs.next();)
        withTerm.insert(rs[0].toText());
    int k = 0;
    for (const Contract& c : m_.contracts) {
        if (c.dtassi.year() == y_ || withTerm.count(c.codigo) || k++ % 2)
            continue;
        const QDate data = detail::nextBusinessDay(QDate(y_, 2 + (k / 2) % 2, 3 + (k * 5) % 20));
        if (k % 6 == 4)
            terms.push_back({c.codigo, QStringLiteral("01"), QStringLiteral("SUPRESSÃO DE 10% DO VALOR CONTRATADO"),
                             QStringLiteral("Diminuição"), data, c.dtven, -(c.valor / 10)});
        else
            terms.push_back({c.codigo, QStringLiteral("01"), QStringLiteral("PRORROGAÇÃO DO PRAZO DE VIGÊNCIA POR MAIS 12 MESES"),
                             QStringLiteral("Prorrogação"), data, c.dtven.addYears(1), 0});
    }
    w_.insert(QStringLiteral("CONTRATOSADITAMENTO"), cols("CONTRATO,TERMO,DTLAN,VALOR,DESCRICAO,DATAENCERRAMENTO,DTPUBLICACAO,TIPOHIST"),
              terms, [](const Term& t) -> Params {
                  return {t.contrato, t.termo, t.data, money(t.valor), t.descricao, t.fim, t.data.addDays(3), t.hist};
              });
}

} // namespace

void writeContractsAndDispensations(Writer& w, const Model& m)
{
    ContratosDemo(w, m).run();
}

} // namespace sicom::demo
