/*
 * Builds a demonstration installation on disk from a generated Model. buildDemo checks the options
 * and refuses a folder that already holds either database. It then creates the accounting database
 * from embedded SQL scripts and fills it table by table through one Writer: registers first, then
 * the other sections, three passes of monthly movements, and finally the journal. It closes that
 * database before forced writes go back on, and creates a second database from scripts alone. The
 * CSV, the XML and the CP1252 kepl.ini are written only after both databases are done; database
 * files made during a failed load are removed.
 */
#include "demo/demo.h"

#include "data/fb.h"
#include "demo/model.h"
#include "demo/planejamento.h"
#include "demo/writer.h"
#include "format/cp1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <stdexcept>

namespace sicom::demo {

namespace {

using db::Param;
using db::Params;

// ------------------------------------------------------------ parameters

QString onlyDigits(const QString& s)
{
    // Keeps the digit characters in their order, e.g. "(31) 3333-4444" becomes "3133334444"; a
    // string without digits gives an empty string.
    QString out;
    for (QChar c : s)
        if (c.isDigit())
            out += c;
    return out;
}

// Scripts are read from the Qt resource tree under ":/db/" and decoded as UTF-8; a missing one
// throws instead of running nothing.
QString script(const QString& name)
{
    QFile f(QStringLiteral(":/db/") + name);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("script interno ausente: " + name.toStdString());
    return QString::fromUtf8(f.readAll());
}

// ---------------------------------------------------------------- registers

void writeRegisters(Writer& w, const Model& m)
{
    // front() needs at least one entity; the first one also supplies the CADCLI row and the
    // TABEMPRESA column list.
    const Entity& pm = m.entities.front();
    // A one-element vector lets tables with a single fixed row (CADCLI, PPA_CADASTRO) go through
    // the same insert call as the record lists.
    struct One {};
    const std::vector<One> one(1);
    w.insert(QStringLiteral("CADCLI"),
             cols("MEXER,CLNT1,CLNT2,CGC,ENDERE,BAIRRO,CIDADE,EST,CEP,FONE,HABITANTES,PCASP,BLOQBANCO"), one,
             [&](const One&) -> Params {
                 // The year goes in as text, while the state and both flags are fixed values.
                 return {QString::number(m.ano), pm.nome, QStringLiteral("SECRETARIA MUNICIPAL DE FAZENDA"), pm.cgc,
                         pm.endereco, pm.bairro, m.municipio, "MG", pm.cep, pm.fone, m.habitantes, "S", "N"};
             });

    // The entity with its six person groups, every field filled.
    auto entityRow = [&](const Entity& e, QStringList& columns) -> Params {
        // Each call replaces the column list and then the group loop appends to it, so columns and
        // v are rebuilt together and stay aligned.
        columns = cols("EMPRESA,NOME,TIPO,CGC,ENDERECO,BAIRRO,CEP,FONE,EMAIL_EMPRESA,CODAUDESP,CODIGO_ORG,COD_UNID,"
                       "CONTEMPLA_MG,PERC_MG,CRC_CONT,CRC_CONT_UF,MATR_ORDENA");
        // Entity 1 gets CONTEMPLA_MG "1" and PERC_MG money(2500); every other entity gets "2" and
        // money(0).
        Params v = {e.empresa, e.nome, e.tipo, e.cgc, e.endereco, e.bairro, e.cep, e.fone, text(e.email),
                    e.codAudesp, e.codigoOrg, e.codUnid, e.empresa == 1 ? "1" : "2", money(e.empresa == 1 ? 2500 : 0),
                    e.crcContador, "MG", e.matrOrdenador};
        // One person group: where its data lives in the entity, the suffix for most column names,
        // the term for the mandate columns, the name of its cargo column, and whether it has
        // city/UF and filiation columns.
        struct Group { const EntityPerson* g; const char* suffix; const char* term; const char* cargo; bool cityUf, filiation; };
        const Group groups[] = {
            {&e.grupoGestor, "GESTOR", "GESTOR", "CARGO_GESTOR", true, false},
            {&e.grupoAutoridade, "AUTORID", "AUTORIDADE", "CARGO_AUTORID", true, true},
            {&e.grupoContador, "CONT", "CONTADOR", "CARGO_CONTADOR", false, true},
            {&e.grupoTesoureiro, "TESOU", "TESOUREIRO", "CARGO_TESOU", false, true},
            {&e.grupoOrdenador, "ORDENA", "ORDENADOR", "CARGO_ORDENA", false, true},
            {&e.grupoFinancas, "FINAN", "FINANCAS", "CARGO_FINAN", false, true},
        };
        // Per group the order is NOME, CPF, RG, RG_EMISSOR, END, BAIRRO, optional CIDADE/UF, CEP,
        // FONE, optional FILIACAO, EMAIL, cargo, INIMANDATO, FIMMANDATO. That is 14 columns for
        // the gestor, 15 for the autoridade and 13 for each of the other four, so with the 17
        // fixed columns a row has 98.
        for (const Group& g : groups) {
            const Person& p = g.g->p;
            const QString s = QString::fromLatin1(g.suffix), t = QString::fromLatin1(g.term);
            // add pushes a name and a value in one step, which is what keeps the i-th column
            // matched to the i-th value.
            auto add = [&](const QString& column, const Param& value) {
                columns << column;
                v.push_back(value);
            };
            add(QStringLiteral("NOME_") + s, p.nome);
            add(QStringLiteral("CPF_") + s, p.cpf);
            add(QStringLiteral("RG_") + s, p.rg);
            add(QStringLiteral("RG_EMISSOR_") + s, p.orgaoExp);
            add(QStringLiteral("END_") + s, p.endereco);
            add(QStringLiteral("BAIRRO_") + s, p.bairro);
            // Only the gestor and autoridade groups get these columns, filled with the model's
            // municipality and "MG" rather than the person's own data.
            if (g.cityUf) {
                add(QStringLiteral("CIDADE_") + s, m.municipio);
                add(QStringLiteral("UF_") + s, "MG");
            }
            add(QStringLiteral("CEP_") + s, p.cep);
            add(QStringLiteral("FONE_") + s, p.fone);
            if (g.filiation)
                add(QStringLiteral("FILIACAO_") + s, text(p.filiacao));
            add(QStringLiteral("EMAIL_") + s, p.email);
            add(QString::fromLatin1(g.cargo), g.g->cargo);
            // Mandate columns use the long term (INIMANDATO_AUTORIDADE), while the others use the
            // short suffix (NOME_AUTORID).
            add(QStringLiteral("INIMANDATO_") + t, g.g->inicio);
            add(QStringLiteral("FIMMANDATO_") + t, g.g->fim);
        }
        return v;
    };
    // The column list depends only on the fixed groups table, so building it once from the first
    // entity serves every row; that first call's values are discarded.
    QStringList entityColumns;
    entityRow(pm, entityColumns);
    w.insert(QStringLiteral("TABEMPRESA"), entityColumns, m.entities, [&](const Entity& e) {
        // Each row rebuilds the same list, which is thrown away here.
        QStringList unused;
        return entityRow(e, unused);
    });

    // Fixed configuration parameters, one CONFIG_KEPL row each, in the order listed.
    struct Cfg { const char* modulo; const char* parametro; const char* descricao; const char* valor; const char* tipo; const char* validos; };
    const std::vector<Cfg> config = {
        {"CONTAS", "RESP_LIQ", "INFORMA O RESPONSÁVEL PELA LIQUIDAÇÃO EM CADA LIQUIDAÇÃO", "S", "S/N", "S;N"},
        {"CONTAS", "CONTROLA_CHEQUE", "CONTROLA A NUMERAÇÃO DOS CHEQUES POR CONTA", "S", "S/N", "S;N"},
        {"CONTAS", "EMPENHO_GLOBAL_MENSAL", "EMPENHA A FOLHA DE PAGAMENTO MÊS A MÊS", "S", "S/N", "S;N"},
        {"ORCAMENTO", "NIVEL_FONTE", "NÚMERO DE DÍGITOS DA FONTE DE RECURSOS", "3", "NUMERO", "2;3"},
        {"COMPRAS", "NUMERACAO_PROCESSO", "NUMERAÇÃO DOS PROCESSOS REINICIA A CADA ANO", "S", "S/N", "S;N"},
    };
    w.insert(QStringLiteral("CONFIG_KEPL"), cols("MODULO,PARAMETRO,DESCRICAO,VALOR,TIPO,VALORESVALIDOS"), config,
             [](const Cfg& c) -> Params { return {c.modulo, c.parametro, c.descricao, c.valor, c.tipo, c.validos}; });

    w.insert(QStringLiteral("RESPONSAVEIS"),
             cols("EMPRESA,CODIGO,NOME,CARGO,RG,ORGAO_EXP,CPF,ENDERECO,NUMERO,BAIRRO,MUNICIPIO,ESTADO,CEP,DDDFONE,"
                  "FONE,FILIACAO,DATA_INICIO,DATA_FIM,EMAIL,ATIVO,TIPO_RELAT,CRC,UF_CRC,PROVIMENTO,DATA_ALTERA"),
             m.responsibles, [&](const Responsible& r) -> Params {
                 // The phone's digits split into DDD and number: "(31) 3333-4444" gives DDD "31"
                 // and FONE "33334444". With a nine-digit number, "31999998888" keeps the last
                 // eight, "99998888". ENDERECO is the address up to its first comma and NUMERO
                 // everything after it, trimmed: "RUA A, 120" gives "RUA A" and "120". FILIACAO is
                 // cut to 40 characters, and DATA_ALTERA is 5 January of the model's year.
                 const QString fone = onlyDigits(r.p.fone);
                 return {r.empresa, r.codigo, r.p.nome, r.cargo, r.p.rg, r.p.orgaoExp, r.p.cpf,
                         r.p.endereco.section(QLatin1Char(','), 0, 0), r.p.endereco.section(QLatin1Char(','), 1).trimmed(),
                         r.p.bairro, m.municipio, "MG", onlyDigits(r.p.cep), fone.left(2), fone.mid(2).right(8),
                         text(r.p.filiacao.left(40)), r.inicio, r.fim, r.p.email, "S", r.tipoRelat, text(r.crc), text(r.ufCrc), r.provimento,
                         QDate(m.ano, 1, 5)};
             });

    w.insert(QStringLiteral("ORDENPER"), cols("CODPER,EMPRESA,PERINICI,PERFINAL,TIPO_OPERACAO,CPF,NOME,CARGO"), m.periods,
             [](const AuthPeriod& a) -> Params { return {a.codper, a.empresa, a.inicio, a.fim, a.operacao, a.cpf, a.nome, a.cargo}; });

    w.insert(QStringLiteral("DESFOR"),
             cols("CODIF,NOME,CODTIP,INSMF,ENDERECO,BAIRRO,CIDADE,UF,CEP,FONE,EMAIL,DT_INSERIR,DT_ALTERAR"), m.suppliers,
             [](const Supplier& s) -> Params {
                 return {s.codif, s.nome, s.codtip, text(s.insmf), s.endereco, s.bairro, s.cidade, s.uf, s.cep, s.fone,
                         text(s.email), date(s.dtInserir), date(s.dtAlterar)};
             });

    // Kinds of certificate: the usual ones, the labour one among them.
    const QStringList certificates = {QStringLiteral("CERTIDÃO NEGATIVA DE DÉBITOS MUNICIPAIS"),
                                      QStringLiteral("CERTIDÃO NEGATIVA DE DÉBITOS ESTADUAIS"),
                                      QStringLiteral("CERTIDÃO CONJUNTA DE DÉBITOS RELATIVOS A TRIBUTOS FEDERAIS"),
                                      QStringLiteral("CERTIDÃO NEGATIVA DE DÉBITOS TRABALHISTAS (CNDT)")};
    // cert is captured by reference and raised before use, so the certificate codes count up from
    // 1 with each row the lambda produces.
    int cert = 0;
    w.insert(QStringLiteral("DESFORCRC_PADRAO"), cols("CODIGO,DESCR"), certificates,
             [&](const QString& d) -> Params { return {++cert, d}; });

    w.insert(QStringLiteral("CADEST"), cols("CADPRO,DISC1,UNID1,GRUPO,DTAINSERE,DTAALT"), m.catalog,
             [](const CatalogItem& c) -> Params { return {c.cadpro, c.disc1, c.unid1, c.grupo, c.dtInsere, date(c.dtAlt)}; });

    w.insert(QStringLiteral("TABCATEC"), cols("CATEGORIA,GRUPO,MODALIDADE,ELEMENTO,DESDOBRO,CATEC,NOME,TIPO_CAT"), m.natures,
             [](const Nature& n) -> Params {
                 // CATEC joins the five parts with dots, e.g. "3","3","90","30","01" gives
                 // "3.3.90.30.01".
                 return {n.categoria, n.grupo, n.modalidade, n.elemento, n.desdobro,
                         QStringList{n.categoria, n.grupo, n.modalidade, n.elemento, n.desdobro}.join(QLatin1Char('.')),
                         n.nome, n.tipoCat};
             });

    w.insert(QStringLiteral("TIPO_EXTRA"),
             cols("CODIGO,CODTIPO,CODSUBTIPO,CODDESDSUBTIPO,DESCR_SUBTIPO,DESCR_DESDOBRA,CODIGO_TCE"), m.extraTypes,
             [](const ExtraType& t) -> Params {
                 return {t.codigo, t.codTipo, t.codSubTipo, t.codDesd, t.descr, text(t.descrDesd), t.codigoTce};
             });
    w.insert(QStringLiteral("EXTRA"), cols("EXTRA,EMPRESA,NOME,BALCO,COD_TIPOEXTRA"), m.extras,
             [](const ExtraRecord& e) -> Params { return {e.extra, e.empresa, e.nome, e.balco, key(e.tipo)}; });

    w.insert(QStringLiteral("DESDIS"),
             cols("FICHA,EMPRESA,EXTRA,PODER,ORGAO,UNIDADE,CODLO,FUNCAO,SUBFUNCAO,PROGRAMA,PROJATIV,CATEGORIA,GRUPO,"
                  "MODALIDADE,ELEMENTO,FONGRUPO,FONCODIGO,BALCO,RPROC,FICHA_EXTRA,NOME,VALOR"),
             m.fichas, [](const Ficha& f) -> Params {
                 return {f.ficha, f.empresa, f.extra, f.poder, f.orgao, f.unidade, f.poder + f.orgao + f.unidade,
                         text(f.funcao), text(f.subfuncao), text(f.programa), text(f.projativ), text(f.categoria),
                         text(f.grupo), text(f.modalidade), text(f.elemento), key(f.fonGrupo), text(f.fonCodigo),
                         f.balco, text(f.rproc), key(f.fichaExtra), f.nome, money(f.valor)};
             });

    w.insert(QStringLiteral("DESCON"),
             cols("CONTA,EMPRESA,BALCO,CODIGO_TCE,NOME_COMPLETO,BANCO,AGENCIA,AGENCIA_XML,DVAGENCIA_XML,CONTA_XML,"
                  "DV_CONTA_XML,TIPOAPLICMG,FONGRUPO,FONCODIGO,DTLAN"),
             m.accounts, [](const Account& a) -> Params {
                 return {a.conta, a.empresa, a.balco, text(a.codigoTce), a.nome, text(a.banco), text(a.agencia),
                         text(a.agenciaXml), text(a.dvAgencia), text(a.contaXml), text(a.dvConta), text(a.tipoAplic),
                         key(a.fonGrupo), text(a.fonCodigo), a.dtlan};
             });

    w.insert(QStringLiteral("CADLIC"), cols("NUMLIC,EMPRESA,PROCLIC,LICIT,DISCR,DATAE,DTHOM,COMP,EXECUCAO_OBRA"), m.processes,
             [](const Process& p) -> Params {
                 return {p.numlic, p.empresa, p.proclic, p.licit, p.discr, p.datae, p.dthom, p.comp, text(p.execucaoObra)};
             });
    // One CADLICITACAO row per process, with NUMLIC reused as NLICITACAO.
    w.insert(QStringLiteral("CADLICITACAO"), cols("NLICITACAO,NUMLIC,PROCLIC"), m.processes,
             [](const Process& p) -> Params { return {p.numlic, p.numlic, p.proclic}; });
    w.insert(QStringLiteral("CONTRATOS"), cols("CODIGO,EMPRESA,CODIF,NUMLIC,OBJETO,DTASSI,VIGENI,VIGENF,VALCON"), m.contracts,
             [](const Contract& c) -> Params {
                 return {c.codigo, c.empresa, c.codif, c.numlic, c.objeto, c.dtassi, c.dtini, c.dtven, money(c.valor)};
             });
    w.insert(QStringLiteral("CONTRATOSADITAMENTO"), cols("CONTRATO,TERMO,DTLAN,VALOR,DESCRICAO"), m.amendments,
             [](const Amendment& a) -> Params { return {a.contrato, a.termo, a.data, money(a.valor), a.motivo}; });

    // Multi-year plan 2014-2017.
    const QStringList units = {QStringLiteral("UN"), QStringLiteral("%"), QStringLiteral("M2"), QStringLiteral("KM"),
                               QStringLiteral("ALUNO")};
    // The map is built once. Each of the five units has a name in it; value() would give an empty
    // string for any unit not listed.
    w.insert(QStringLiteral("CADUNIMEDIDA"), cols("SIGLA,DESCRICAO"), units, [](const QString& s) -> Params {
        static const QMap<QString, QString> names = {{QStringLiteral("UN"), QStringLiteral("UNIDADE")},
                                                     {QStringLiteral("%"), QStringLiteral("PERCENTUAL")},
                                                     {QStringLiteral("M2"), QStringLiteral("METRO QUADRADO")},
                                                     {QStringLiteral("KM"), QStringLiteral("QUILÔMETRO")},
                                                     {QStringLiteral("ALUNO"), QStringLiteral("ALUNO ATENDIDO")}};
        return {s, names.value(s)};
    });
    w.insert(QStringLiteral("TABPROGRAMA"), cols("PROGRAMA,NOME,OBJETIVO"), m.programmes,
             [](const PlanProgramme& p) -> Params { return {p.programa, p.nome, p.objetivo}; });
    w.insert(QStringLiteral("TABPROJATIV"), cols("PROJATIV,NOME,INDICADOR,UNIDADE"), m.actions,
             [](const PlanAction& a) -> Params { return {a.projativ, a.nome, text(a.indicador), text(a.unidade)}; });
    // Single PPA row with fixed years, law number and dates; it does not follow m.ano.
    w.insert(QStringLiteral("PPA_CADASTRO"), cols("CODLEI,MODULO,ANOINI,ANOFIM,LEI,DTLEI,DTPUBL"), one,
             [](const One&) -> Params { return {1, "PPA", 2014, 2017, "1850", QDate(2013, 11, 28), QDate(2013, 12, 2)}; });
    // CODLEI 1 ties every programme to the single PPA_CADASTRO row written above.
    w.insert(QStringLiteral("PPA_PROGRAMA"), cols("CODPROG,CODLEI,PROGRAMA,TIPO_LANC"), m.programmes,
             [](const PlanProgramme& p) -> Params { return {p.codprog, 1, p.programa, p.tipoLanc}; });
    w.insert(QStringLiteral("PPA_ACOES"),
             cols("CODIGO,CODPROG,PROJATIV,EMPRESA,PODER,ORGAO,UNIDADE,FUNCAO,SUBFUNCAO,TIPO_LANC,META1,META2,META3,"
                  "META4,ANO1,ANO2,ANO3,ANO4"),
             m.allocations, [](const PlanAllocation& a) -> Params {
                 return {a.codigo, a.codprog, a.projativ, a.empresa, a.poder, a.orgao, a.unidade, a.funcao, a.subfuncao,
                         a.tipoLanc, money(a.meta[0]), money(a.meta[1]), money(a.meta[2]), money(a.meta[3]),
                         money(a.ano[0]), money(a.ano[1]), money(a.ano[2]), money(a.ano[3])};
             });
}

// ------------------------------------------------------------- movements

void writeMonth(Writer& w, const Model& m, int month)
{
    // Only the month is compared, not the year, so each call picks the records of one calendar
    // month.
    auto in = [month](const QDate& d) { return d.month() == month; };
    const auto& cs = m.commitments;
    // Turns an index into the commitment list into that commitment's PKEMP; the index must be
    // within range, since a negative one would wrap when cast to size_t.
    auto pk = [&](int index) { return cs[std::size_t(index)].pkemp; };

    // Each insert here scans the whole model list and passes a second lambda that tests the
    // record's date against month, so buildDemo's three calls go over each list three times.
    w.insert(QStringLiteral("DESPES"),
             cols("PKEMP,PKEMPA,NEMPG,FICHA,DATAE,TPEM,VADEM,CATEGORIA,GRUPO,MODALIDADE,ELEMENTO,DESDOBRO,CATEC,CODIF,"
                  "PRODU,CONTRATO,FUNDLEGAL,LICIT,PROCLIC,NUMLIC,REFORCO,VAPAG,DTPAG"),
             cs,
             [&](const Commitment& c) -> Params {
                 // PKEMPA is NULL when ref is negative and otherwise the referenced commitment's
                 // key; the reforco flag becomes "S" or "N".
                 return {c.pkemp, c.ref >= 0 ? Param(pk(c.ref)) : Param(), c.nempg, c.ficha, c.datae, c.tpem,
                         money(c.vadem), c.categoria, c.grupo, c.modalidade, c.elemento, c.desdobro, c.catec, c.codif,
                         c.produ, text(c.contrato), text(c.fundlegal), text(c.licit), text(c.proclic), key(c.numlic),
                         c.reforco ? "S" : "N", money(c.vapag), date(c.dtpag)};
             },
             [&](const Commitment& c) { return in(c.datae); });

    w.insert(QStringLiteral("DESLIQ"), cols("PKEMP,NUMSUB,NUMSUBA,DATAE,VADEM,CODPER,NOTAFISCAL,HISTORICO"), m.liquidations,
             [&](const Liquidation& l) -> Params {
                 return {pk(l.commitment), l.numsub, key(l.numsuba), l.datae, money(l.vadem), key(l.codper), text(l.nota),
                         l.historico};
             },
             [&](const Liquidation& l) { return in(l.datae); });

    // COMP is always "S" for payment orders, as it is for DESCSUB below.
    w.insert(QStringLiteral("ORDPAG"), cols("ORDPG,EMPRESA,DATAE,DTPAG,VALOR,PRODU,COMP"), m.orders,
             [](const Order& o) -> Params { return {o.ordpg, o.empresa, o.datae, o.dtpag, money(o.valor), text(o.produ), "S"}; },
             [&](const Order& o) { return in(o.datae); });

    w.insert(QStringLiteral("DESSUB"), cols("PKEMP,NUMSUB,NUMLIQ,NUMSUBA,DTPAG,VAPAG"), m.subPayments,
             [&](const SubPayment& s) -> Params {
                 return {pk(s.commitment), s.numsub, key(s.numliq), key(s.numsuba), s.dtpag, money(s.vapag)};
             },
             [&](const SubPayment& s) { return in(s.dtpag); });

    // SUBORD has no date column, yet rows are still tested on the record's own date.
    w.insert(QStringLiteral("SUBORD"), cols("ORDPG,PKEMP,NUMSUB"), m.subOrders,
             [&](const SubOrder& s) -> Params { return {s.ordpg, pk(s.commitment), s.numsub}; },
             [&](const SubOrder& s) { return in(s.data); });

    w.insert(QStringLiteral("DESCSUB"), cols("PKEMP,NUMSUB,FICHA,VALOR,COMP"), m.withholdings,
             [&](const Withholding& h) -> Params { return {pk(h.commitment), h.numsub, h.ficha, money(h.valor), "S"}; },
             [&](const Withholding& h) { return in(h.data); });

    w.insert(QStringLiteral("RATEIO_PAGAMENTO"),
             cols("CODIGO,ORDPG,PKEMP,NEMPG,NUMSUB,EMPRESA,CONTA,DTLAN,VALOR,CHEQN,TIPODOCFINAN"), m.apportionments,
             [&](const Apportionment& a) -> Params {
                 // The apportionment holds an index into the commitments, which supplies both
                 // PKEMP and NEMPG.
                 const Commitment& c = cs[std::size_t(a.commitment)];
                 // A part paid in cash has neither kind nor number of document (NULL).
                 return {a.codigo, a.ordpg, c.pkemp, c.nempg, a.numsub, a.empresa, a.conta, a.dtlan, money(a.valor),
                         a.tipoDoc == 0 && a.cheqn.isEmpty() ? Param() : Param(a.cheqn), key(a.tipoDoc)};
             },
             [&](const Apportionment& a) { return in(a.dtlan); });

    w.insert(QStringLiteral("ORDCAI"), cols("NLANC,CONTA,DTLAN,DEBIT,CREDI,FICHA,ORDPG,ORDCRE,NTRANSF,CHEQN,HISTORICO"), m.ledger,
             [](const LedgerEntry& e) -> Params {
                 return {e.nlanc, e.conta, e.dtlan, money(e.debit), money(e.credi), key(e.ficha), key(e.ordpg),
                         key(e.ordcre), key(e.ntransf), text(e.cheqn), e.historico};
             },
             [&](const LedgerEntry& e) { return in(e.dtlan); });
}

// ---------------------------------------------------------------- files

// The court's codes of a few municipalities; an installation brings the whole table.
const char* const kMunicipios[][2] = {
    {"1338", "ABADIA DOS DOURADOS"},
    {"1339", "ABAETÉ"},
    {"814", "BOA ESPERANÇA"},
    {"3563", "WENCESLAU BRAZ"},
};

// QSaveFile writes to a temporary file and replaces the target only on commit, so a failed open, a
// short write or a failed commit throws and leaves any earlier file as it was.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        throw std::runtime_error(("Não foi possível gravar o arquivo " + path + ": " + f.errorString()).toStdString());
}

// mkpath creates missing parent folders too and succeeds when the folder already exists.
void makeDir(const QString& path)
{
    if (!QDir().mkpath(path))
        throw std::runtime_error(("Não foi possível criar a pasta " + path).toStdString());
}

// A new database loaded with forced writes off: every commit of the load
// would otherwise wait for the disk. forcedWritesOn() puts them back.
db::Connection createDb(const QString& path, const QStringList& scripts)
{
    db::ConnectParams p;
    p.database = path;
    p.fallBackToLocalServer = false;
    p.forcedWrites = false;
    db::Connection c = db::Connection::create(p);
    // Scripts run in list order on the new database, before any rows are written.
    for (const QString& s : scripts)
        db::runScript(c, script(s));
    return c;
}

// Forced writes on again, as an installation keeps them, once the load is done
// and its connection closed.
void forcedWritesOn(const QString& path)
{
    // Opening with forcedWrites true and closing at once is the whole step; no statement runs on
    // the connection.
    db::ConnectParams p;
    p.database = path;
    p.fallBackToLocalServer = false;
    p.forcedWrites = true;
    db::Connection::open(p).close();
}

} // namespace

QStringList suppliersWithBadDocument()
{
    // Delegates to badDocumentSuppliers().
    return badDocumentSuppliers();
}

DemoSummary buildDemo(const DemoOptions& options, std::function<void(const QString&)> progress)
{
    // A null progress function is allowed; each step's message is then dropped.
    auto say = [&](const QString& s) {
        if (progress)
            progress(s);
    };
    // All options are checked before anything on disk is touched.
    if (options.dir.trimmed().isEmpty())
        throw std::runtime_error("Informe a pasta da instalação de demonstração.");
    if (options.escala < 1)
        throw std::runtime_error("A escala da demonstração deve ser 1 ou maior.");
    // Years outside 2000–2099 are refused; the year feeds folder and file names as four digits.
    if (options.ano < 2000 || options.ano > 2099)
        throw std::runtime_error("Exercício inválido para a demonstração: " + std::to_string(options.ano));

    const QString root = QDir(options.dir).absolutePath();
    const QString ano = QString::number(options.ano);
    DemoSummary out;
    out.keplIni = root + QStringLiteral("/kepl.ini");
    // With dir "C:/demo" and ano 2015 this is "C:/demo/ARQ2015/KEPL2015.FDB".
    out.accountingDb = root + QStringLiteral("/ARQ") + ano + QStringLiteral("/KEPL") + ano + QStringLiteral(".FDB");
    out.pcaspDb = root + QStringLiteral("/TABDEF/TCE_PCASP.FDB");
    // An existing database makes the build stop before any folder is made, so no database is ever
    // overwritten.
    for (const QString& f : {out.accountingDb, out.pcaspDb})
        if (QFileInfo::exists(f))
            throw std::runtime_error(("Já existe um banco de dados em " + f +
                                      ". A demonstração só é criada numa pasta sem bancos de dados.").toStdString());
    // The path with its trailing slash goes into kepl.ini in CP1252, so it is checked now rather
    // than failing after the databases are built.
    const QString keplPath = root + QLatin1Char('/');
    if (!isCp1252(keplPath))
        throw std::runtime_error(("O caminho " + keplPath + " tem caracteres que o kepl.ini não pode guardar.").toStdString());

    // Folders are made outside the try block and stay in place if the load fails.
    makeDir(root + QStringLiteral("/ARQ") + ano);
    makeDir(root + QStringLiteral("/TABDEF"));

    // Databases first: a failure leaves no half-built file behind.
    QStringList created;
    // Each path is added to created just before its database is made, so the catch deletes only
    // files this call may have created.
    try {
        say(QStringLiteral("Gerando os dados de demonstração (escala %1)...").arg(options.escala));
        // The model is built before any database exists, so a failure here leaves nothing to
        // remove.
        const Model m = buildModel(options.escala, options.ano);

        say(QStringLiteral("Criando ") + out.accountingDb);
        created << out.accountingDb;
        db::Connection acc = createDb(out.accountingDb, {QStringLiteral("accounting.sql"), QStringLiteral("accounting_procedures.sql"), QStringLiteral("grants.sql")});
        // out.rowsPerTable is given to the Writer used for the accounting database; the second
        // database gets no Writer.
        Writer w(acc, out.rowsPerTable);
        say(QStringLiteral("Gravando cadastros..."));
        writeRegisters(w, m);
        writeSupplementary(w, m);
        writeTreasury(w, m);
        writeRevenue(w, m);
        writeBudgetChanges(w, m, options.escala);
        writeProcurementStages(w, m, options.escala);
        writeCarriedOver(w, m);
        writeContractsAndDispensations(w, m);
        writePlanning(w, m);
        // Indexed by month - 1; months with no entry here are never passed to writeMonth.
        static const char* const months[] = {"janeiro", "fevereiro", "março"};
        for (int month = 1; month <= 3; ++month) {
            say(QStringLiteral("Gravando a execução de %1...").arg(QString::fromUtf8(months[month - 1])));
            writeMonth(w, m, month);
        }
        writeExtraBudget(w, m);
        writeInvoicesAndFleet(w, m, options.escala);
        say(QStringLiteral("Gravando o diário do exercício..."));
        writeJournal(w, m);
        // The connection is closed first, so forcedWritesOn opens the file with no other
        // connection of this process on it.
        acc.close();
        forcedWritesOn(out.accountingDb);

        say(QStringLiteral("Criando ") + out.pcaspDb);
        created << out.pcaspDb;
        db::Connection pcasp = createDb(out.pcaspDb, {QStringLiteral("pcasp.sql"), QStringLiteral("pcasp_seed.sql"), QStringLiteral("grants.sql")});
        // This database holds only what its scripts create; no rows are written through a Writer.
        pcasp.close();
        forcedWritesOn(out.pcaspDb);
    } catch (...) {
        // Removing a file that was never created simply fails; the original exception is then
        // rethrown unchanged.
        for (const QString& f : created)
            QFile::remove(f);
        throw;
    }

    // The municipality names go into the CSV as the bytes of their literals, with no CP1252
    // conversion.
    QByteArray csv = "codigo;nome\n";
    for (const auto& mun : kMunicipios)
        csv += QByteArray(mun[0]) + ';' + QByteArray(mun[1]) + '\n';
    writeFile(root + QStringLiteral("/TABDEF/municipios_tce_mg.csv"), csv);
    writeFile(root + QStringLiteral("/TABDEF/MG_Receita.xml"), courtRevenueTable());

    // Lines end in CRLF, and the base path keeps its trailing slash: root "C:/demo" and ano 2015
    // give "Caminho_Base_Dados=C:/demo/".
    const QString ini = QStringLiteral("[KEPL]\r\nAno=") + ano + QStringLiteral("\r\nCaminho_Base_Dados=") + keplPath +
                        QStringLiteral("\r\n");
    // A failure in these file writes leaves both finished databases in place, since the try block
    // has already ended.
    writeFile(out.keplIni, toCp1252(ini));
    say(QStringLiteral("Instalação de demonstração pronta em ") + root);
    return out;
}

} // namespace sicom::demo
