// IDE, BALANCETE and CONSID of the trial balance on small fixtures: the
// account totals, the breakdowns of the journal, and the snapshot that
// chains one month's closings to the next month's openings.

#include "support/gerador.h"

#include "engine/kinds.h"

#include <gtest/gtest.h>

#include <set>

using namespace sicom;

namespace {

// An account of the court's chart: its breakdown type "(14)" or none, its indicator.
struct Conta {
    const char* balco;
    // Breakdown type as the chart stores it, such as "(18)"; nullptr goes through ou and is stored
    // as NULL for an account with no breakdown.
    const char* especific;
    // Stored as IDENTIFICADOR_SUP_FINAN; the Detalhes chart gives "F", and the expected lines of
    // records 16, 17 and 22 carry it as their third field, while record 19 does not.
    const char* isf = nullptr;
    // Passed without ou, so it is never NULL; the tests give "S" only to an account that, though
    // it has movement, is neither written nor stored.
    const char* tipo = "A";
};

// A month's totals of an account.
struct Totais {
    const char* balco;
    // Two-digit month text: "00" holds the year's opening, and "13" and "14" together feed the
    // closing month 13, as the closing test's credit of 300 + 200 shows.
    const char* mes;
    // Amounts are decimal text, and a negative balance is a credit balance, so "-50" comes out as
    // "50,00;C".
    const char* inicial;
    const char* debito;
    const char* credito;
    const char* final;
    // The default 1 is the UG of the entity generated by default; the tests' rows with 2 never
    // reach entity 1's output.
    int ug = 1;
};

// A journal line; a null text is NULL.
struct Lancamento {
    const char* balco;
    const char* data;
    const char* debit;
    const char* credi;
    // Passed without ou, so 0, an opening entry of the year, is stored as 0 and not as NULL; 1
    // also opens the year, and the closing test gives its December 31 entry 30.
    int ie = 4;
    int ug = 1;
    const char* cdcatec = nullptr;
    const char* codlo = nullptr;
    const char* funcao = nullptr;
    const char* subfuncao = nullptr;
    const char* programa = nullptr;
    const char* projativ = nullptr;
    const char* acao = nullptr;
    // Goes through ou(int), so 0 means NULL; together with foncodigo it forms the three-digit
    // source of the breakdowns, so group 1 and code "18" give "118".
    int fongrupo = 0;
    const char* foncodigo = nullptr;
    const char* ndoc = nullptr;
    const char* anoDoc = nullptr;
    const char* isf = nullptr;
    // DESCON account number, with 0 meaning NULL; the bank breakdowns 17 and 22 reach their bank
    // account through it.
    int conta = 0;
    const char* fornIdent = nullptr;
    const char* codre = nullptr;
};

db::Param ou(const char* t) { return t ? db::Param(t) : db::Param(); }
// A zero becomes NULL as well, so no optional integer column can be given the value 0 through this
// overload.
db::Param ou(int n) { return n ? db::Param(n) : db::Param(); }

class Balancete : public ::testing::Test {
protected:
    void SetUp() override
    {
        inst_ = std::make_unique<test::Instalacao>(dir_.path());
        // Builds the chart database inside the installation's TABDEF folder; MG is set not to use
        // the standard chart, and the last test flips that setting to make generation fail.
        db::Connection p = test::createDatabase(inst_->root + QStringLiteral("TABDEF/TCE_PCASP.FDB"), {QStringLiteral("pcasp.sql")});
        p.execute(QStringLiteral("INSERT INTO ESTADOS_PCASP (UF, UTILIZA_PLANO_PADRAO, EXERC_INICIAL) VALUES ('MG', 'N', '2014')"));
        c_ = std::make_unique<db::Connection>(inst_->conecta());
        // Entity 2 is added so that tests can generate for an entity other than the default 1 and
        // check whose rows are read.
        c_->execute(QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CGC, CODAUDESP) "
                                   "VALUES (2, 'CAMARA MUNICIPAL DE SÃO JOÃO', 2, '01.612.092/0001-23', '1')"));
    }
    void TearDown() override
    {
        // Closes the connection at the end of each test, before the fixture's members, the
        // temporary directory among them, are destroyed.
        c_.reset();
    }

    void contas(std::initializer_list<Conta> lista)
    {
        // balco and tipo go in unwrapped, so neither may be null.
        for (const Conta& a : lista)
            c_->execute(QStringLiteral("INSERT INTO CONPLA_TCE (BALCO, ESPECIFIC, IDENTIFICADOR_SUP_FINAN, TIPO) VALUES (?, ?, ?, ?)"),
                        {a.balco, ou(a.especific), ou(a.isf), a.tipo});
    }
    void totais(std::initializer_list<Totais> lista)
    {
        // Every field goes in as given, so none of them may be null.
        for (const Totais& t : lista)
            c_->execute(QStringLiteral("INSERT INTO CONPLA_TCE_MES (BALCO, UG, MES, SALDO_INICIAL, DEBIT, CREDI, SALDO_FINAL) "
                                       "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                        {t.balco, t.ug, t.mes, t.inicial, t.debito, t.credito, t.final});
    }
    void diario(std::initializer_list<Lancamento> lista)
    {
        // The date text is parsed as ISO, so it must be written as YYYY-MM-DD; ug, ie, debit and
        // credi are never stored as NULL.
        for (const Lancamento& l : lista)
            c_->execute(QStringLiteral("INSERT INTO CONDIA_TCE (UG, BALCO, DATAE, IE, DEBIT, CREDI, CDCATEC, CODLO, CDFUNCAO, "
                                       "CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, CDACAO, FONGRUPO, FONCODIGO, NDOC, ANO_DOC, ISF, CONTA, "
                                       "FORN_IDENT, CODRE) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                        {l.ug, l.balco, QDate::fromString(QString::fromLatin1(l.data), Qt::ISODate), l.ie, l.debit, l.credi,
                         ou(l.cdcatec), ou(l.codlo), ou(l.funcao), ou(l.subfuncao), ou(l.programa), ou(l.projativ), ou(l.acao),
                         ou(l.fongrupo), ou(l.foncodigo), ou(l.ndoc), ou(l.anoDoc), ou(l.isf), ou(l.conta), ou(l.fornIdent),
                         ou(l.codre)});
    }

    test::SaidaGerador gera(const char* arquivo, int mes, int entidade = 1)
    {
        // Sets the run's kind to the accounting trial balance; the revenue test's REC run calls
        // geraArquivo directly, without this setting.
        return test::geraArquivo(*inst_, QString::fromLatin1(arquivo), mes, entidade,
                                 [](ParametrosExecucao& p) { p.tipo = BalanceteContabil; });
    }
    // Lines of a month as its generation stored them.
    struct Guardada {
        // Stored as CONTACORRENTE, with "00" marking the account's own line.
        const char* tipo;
        // Key text of the line: it starts with the account and ends in ";", as in
        // "821110100;118;".
        const char* detalhe;
        // Closing balance text, which is also stored as the opening balance.
        const char* final;
    };
    void guarda(int mes, std::initializer_list<Guardada> lista)
    {
        for (const Guardada& g : lista) {
            const QString detalhe = QString::fromLatin1(g.detalhe);
            // CONTACONTABIL is the detalhe up to its first ";", so "821110100;118;" gives
            // "821110100"; every row goes to entity 1 and the year 2015, with zero debit and
            // credit.
            c_->execute(QStringLiteral("INSERT INTO SICOM_MG_SALDOS (EMPRESA, MES, EXERCICIO, CONTACONTABIL, CONTACORRENTE, DETALHE, "
                                       "SALDOINICIAL, DEBIT, CREDIT, SALDOFINAL) VALUES (1, ?, 2015, ?, ?, ?, ?, 0, 0, ?)"),
                        {mes, detalhe.section(QLatin1Char(';'), 0, 0), g.tipo, detalhe, g.final, g.final});
        }
    }
    qint64 linhasGuardadas(int mes)
    {
        // Counts entity 1's rows for the month; COUNT(*) always yields one row, so a single next()
        // reaches the count.
        db::ResultSet rs = c_->query(QStringLiteral("SELECT COUNT(*) FROM SICOM_MG_SALDOS WHERE EMPRESA = 1 AND MES = ?"), {mes});
        rs.next();
        return rs[0].toInt();
    }

    // Declared first and destroyed last, so the connection and the installation are gone before
    // the directory they live in.
    test::TempDir dir_;
    std::unique_ptr<test::Instalacao> inst_;
    std::unique_ptr<db::Connection> c_;
};

TEST_F(Balancete, IdentificationNamesTheMunicipalityEvenForAnotherEntity)
{
    // Entity 2 has a CGC of its own, yet the expected identifier is a different one, because the
    // line names the municipality.
    test::confereArquivo(gera("IDE", 3, 2), {"01338;18301002000186;01;01;2015;03;05022015; ;"});
}

TEST_F(Balancete, ConsiderationsAreNinetyNineUnlessAnEntityZeroExists)
{
    // With no entity 0 the file holds only "99;"; once entity 0 exists, the expected list is
    // empty.
    test::confereArquivo(gera("CONSID", 1), {"99;"});
    c_->execute(QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO) VALUES (0, 'CONSOLIDADO', 1)"));
    test::confereArquivo(gera("CONSID", 1), {});
}

// Account totals only: openings, natures, the lines left out, the chain.
TEST_F(Balancete, AccountsOpenWithThePreviousMonthsStoredClosing)
{
    contas({{"111110100", nullptr}, {"112000000", nullptr}, {"113000000", nullptr}, {"211110100", nullptr}, {"212000000", nullptr},
            {"218000000", nullptr}, {"221000000", nullptr}, {"300000000", nullptr, nullptr, "S"}});
    totais({
        {"111110100", "00", "0", "0", "0", "1000"},
        {"111110100", "01", "1000", "300", "100", "1200"},
        {"111110100", "01", "5", "5", "5", "5", 2},       // the chamber's
        {"112000000", "01", "0", "10", "10", "0"},         // zero balances of class 1
        {"113000000", "01", "999999999", "0", "0", "999999999"},
        {"211110100", "01", "0", "0", "0", "0"},           // nothing at all: stored, not written
        {"212000000", "01", "0", "0", "20", "-20"},        // zero opening of class 2
        {"218000000", "00", "0", "0", "0", "500"},         // only the year's opening
        {"221000000", "01", "-50", "0", "0", "-50"},       // a credit balance
        {"300000000", "01", "0", "9", "0", "9"},           // not analytic
        {"111110100", "02", "7777", "50", "0", "7827"},
        {"113000000", "02", "0", "1", "0", "1"},
    });
    // Trace of 111110100 in January: opening 1000, debit 300, credit 100, closing 1200, all as
    // debits. The UG 2 row, the all-zero account, the '00'-only account and the non-analytic one
    // get no line, and a zero balance takes D in class 1 but C in class 2.
    test::confereArquivo(gera("BALANCETE", 1), {
        "10;111110100;1000,00;D;300,00;100,00;1200,00;D;",
        "10;112000000;0,00;D;10,00;10,00;0,00;D;",
        "10;113000000;999999999,00;D;0,00;0,00;999999999,00;D;",
        "10;212000000;0,00;C;0,00;20,00;20,00;C;",
        "10;221000000;50,00;C;0,00;0,00;50,00;C;",
    });
    // The six UG 1 accounts with January totals, other than 300000000, plus 218000000 make 7.
    EXPECT_EQ(linhasGuardadas(1), 7);   // the zero account and the '00'-only one are stored

    // February opens with January's stored closings, whatever its own totals say.
    test::confereArquivo(gera("BALANCETE", 2), {
        "10;111110100;1200,00;D;50,00;0,00;1250,00;D;",
        "10;113000000;999999999,00;D;1,00;0,00;1000000000,00;D;",
    });

    // A month needs the one before it: without January stored, February is
    // refused before anything is written, and so is April without March.
    const QByteArray fevereiro = gera("BALANCETE", 2).csv;
    // February opened 111110100 at January's stored 1200, not its own 7777 (1200 + 50 = 1250), and
    // 113000000 at 999999999 + 1; once January's rows are deleted, that chain is broken.
    c_->execute(QStringLiteral("DELETE FROM SICOM_MG_SALDOS WHERE MES = 1"));
    // Month 2 lacks the deleted January, and month 4 lacks March, which was never generated; each
    // message names the month that is missing.
    for (const auto& [mes, anterior] : {std::pair{2, "01"}, std::pair{4, "03"}}) {
        const test::SaidaGerador s = gera("BALANCETE", mes);
        EXPECT_EQ(s.resultado.estado, ResultadoExecucao::Recusado) << mes;
        EXPECT_EQ(s.resultado.mensagem.text.toStdString(),
                  std::string("O mês ") + anterior + "/2015 ainda não foi gerado para esta entidade; gere os meses em ordem.");
        EXPECT_EQ(s.resultado.controle.toStdString(), "mes");
        EXPECT_FALSE(s.existe);
    }
    // These are the 2 rows left by the February run above, for 111110100 and 113000000.
    EXPECT_EQ(linhasGuardadas(2), 2);   // February's lines are left as they were
    // The identification alone needs no earlier month.
    EXPECT_EQ(gera("IDE", 4).resultado.estado, ResultadoExecucao::Sucesso);

    // January regenerated while February is stored: February opened with the
    // former closings and must be generated again.
    const test::SaidaGerador janeiro = gera("BALANCETE", 1);
    // February is still stored from the former closings, so the January run ends with a warning
    // rather than plain success, naming 02 as both the first and the last month.
    EXPECT_EQ(janeiro.resultado.estado, ResultadoExecucao::ComAdvertencias);
    EXPECT_EQ(test::textosDoLog(janeiro),
              std::vector<std::string>{"MESES SEGUINTES | Os meses 02 a 02 foram gerados com os saldos anteriores e devem ser "
                                       "gerados novamente. | GERE NOVAMENTE, EM ORDEM, OS MESES 02 A 02 DESTA ENTIDADE."});
    // January's closings are the same as before, so the regenerated February matches, byte for
    // byte, the output kept earlier.
    EXPECT_EQ(gera("BALANCETE", 2).csv, fevereiro);
}

TEST_F(Balancete, ClosingMonthCarriesDecembersBreakdownsAndAddsTheClosingEntries)
{
    contas({{"111110100", nullptr}, {"821110100", "(18)"}});
    totais({
        {"111110100", "12", "1800", "400", "200", "2000"},
        {"111110100", "13", "0", "0", "300", "0"},
        {"111110100", "14", "0", "0", "200", "0"},
        {"821110100", "12", "-200", "0", "30", "-230"},
        {"821110100", "13", "0", "0", "10", "0"},
    });
    // The December 10 entry stays in December; the December 31 entry with IE 30 is the only
    // movement that month 13 shows for source 118.
    diario({
        {.balco = "821110100", .data = "2015-12-10", .debit = "0", .credi = "30", .fongrupo = 1, .foncodigo = "18"},
        {.balco = "821110100", .data = "2015-12-31", .debit = "0", .credi = "10", .ie = 30, .fongrupo = 1, .foncodigo = "18"},
    });
    // Without December stored the closing month is refused.
    const test::SaidaGerador recusado = gera("BALANCETE", 13);
    EXPECT_EQ(recusado.resultado.estado, ResultadoExecucao::Recusado);
    EXPECT_EQ(recusado.resultado.mensagem.text.toStdString(),
              "O mês 12/2015 ainda não foi gerado para esta entidade; gere os meses em ordem.");

    // Stored December closes 821110100 at -230, split into -200 for source 118 and -30 for source
    // 100; month 13 then takes 111110100 from 2000 to 2000 - 300 - 200 = 1500.
    guarda(12, {
        {"00", "111110100;", "2000"},
        {"00", "821110100;", "-230"},
        {"18", "821110100;118;", "-200"},
        {"18", "821110100;100;", "-30"},
    });
    // Source 118 has a closing entry; source 100, none: it is carried as December left it.
    test::confereArquivo(gera("BALANCETE", 13), {
        "10;111110100;2000,00;D;0,00;500,00;1500,00;D;",
        "10;821110100;230,00;C;0,00;10,00;240,00;C;",
        "18;821110100;100;30,00;C;0,00;0,00;30,00;C;",
        "18;821110100;118;200,00;C;0,00;10,00;210,00;C;",
    });
}

// Record 12 names each revenue by the nature REC writes for it: the digits
// of its court code, a deduction's eight digits after its identifier.
TEST_F(Balancete, RevenueBreakdownsNameTheNatureRecWrites)
{
    test::insere(*c_, "INSERT INTO RECTAB (CODRE, NOMRE) VALUES ",
                 {"('1112.02.00', 'IPTU')", "('1721.01.02', 'FPM')", "('9517.21.01.02', 'DEDUCAO FPM')", "('1990.99.00', 'OUTRAS')"});
    // The COD_TCE values cover the cases of the expected lines: plain digits, dotted digits, a
    // deduction's ten digits, and NULL.
    test::insere(*c_, "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, COD_TCE, EXTRA, FONGRUPO, FONCODIGO) VALUES ",
                 {"(1, 1, '1112.02.00', '11120200', 'N', 1, '00')", "(2, 1, '1721.01.02', '1721.01.02', 'N', 1, '00')",
                  "(3, 1, '9517.21.01.02', '9517210102', 'N', 1, '00')", "(4, 1, '1990.99.00', NULL, 'N', 1, '00')"});
    // Receipt 3 deducts 200 from ficha 2, the FPM, through FICHADEDUZ.
    test::insere(*c_, "INSERT INTO RECEIT (CODIGO, FICHA, FICHADEDUZ, DTLAN, VAREC) VALUES ",
                 {"(1, 1, NULL, '2015-01-10', 300)", "(2, 2, NULL, '2015-01-12', 1000)", "(3, 3, 2, '2015-01-12', -200)"});
    contas({{"621200000", "(12)"}});
    totais({{"621200000", "01", "0", "200", "1350", "-1150"}});
    // The deduction's debit of 200 lands on the FPM nature's breakdown: a credit of 1000 less a
    // debit of 200 leaves 800 C.
    diario({
        {.balco = "621200000", .data = "2015-01-10", .debit = "0", .credi = "300", .fongrupo = 1, .foncodigo = "00", .codre = "1112.02.00"},
        {.balco = "621200000", .data = "2015-01-12", .debit = "0", .credi = "1000", .fongrupo = 1, .foncodigo = "00", .codre = "1721.01.02"},
        {.balco = "621200000", .data = "2015-01-12", .debit = "200", .credi = "0", .fongrupo = 1, .foncodigo = "00", .codre = "9517.21.01.02"},
        {.balco = "621200000", .data = "2015-01-20", .debit = "0", .credi = "50", .fongrupo = 1, .foncodigo = "00", .codre = "1990.99.00"},
    });
    const test::SaidaGerador balancete = gera("BALANCETE", 1);
    test::confereArquivo(balancete, {
        "10;621200000;0,00;C;200,00;1350,00;1150,00;C;",
        "12;621200000;11120200;100;0,00;C;0,00;300,00;300,00;C;",
        "12;621200000;17210102;100;0,00;C;200,00;1000,00;800,00;C;",
        "12;621200000; ;100;0,00;C;0,00;50,00;50,00;C;",
    }, {{"CONTA 621200000 CONTA CORRENTE 12", "NATUREZA DA RECEITA NÃO INFORMADA", 4}});

    // REC for the same month, generated without the trial-balance setting.
    const test::SaidaGerador rec = test::geraArquivo(*inst_, QStringLiteral("REC"), 1, 1);
    std::set<std::string> naRec, noBalancete;
    // Field 5 of REC's records 10 is the nature that REC writes.
    for (const QString& l : rec.linhas)
        if (l.startsWith(QLatin1String("10;")))
            naRec.insert(l.section(QLatin1Char(';'), 5, 5).toStdString());
    // Field 2 of the records 12, with blanks skipped, so the line without a nature stays out of
    // the comparison.
    for (const QString& l : balancete.linhas)
        if (l.startsWith(QLatin1String("12;")) && !l.section(QLatin1Char(';'), 2, 2).trimmed().isEmpty())
            noBalancete.insert(l.section(QLatin1Char(';'), 2, 2).toStdString());
    EXPECT_EQ(naRec, (std::set<std::string>{"11120200", "17210102"}));
    // Both sets must hold the same natures; the deduction adds no nature of its own.
    EXPECT_EQ(noBalancete, naRec);
}

// The breakdowns of January and February, of the chosen entity only. The
// year's opening entries (IE 0 and 1) open the breakdowns of cash, banks,
// allocations and suppliers as the totals open the accounts.
class Detalhes : public Balancete {
protected:
    void SetUp() override
    {
        Balancete::SetUp();
        // Unit 020201 carries court code 02001, which appears in the expected allocation
        // breakdown.
        c_->execute(QStringLiteral("INSERT INTO TABUNIDADE (CODLO, PODER, ORGAO, UNIDADE, NOME, CODTCE) "
                                   "VALUES ('020201', '02', '02', '01', 'GABINETE DO PREFEITO', '02001')"));
        // A bank account with its court code, and one without (named by its number, as CTB names it).
        c_->execute(QStringLiteral("INSERT INTO DESCON (CONTA, EMPRESA, BALCO, CODIGO_TCE) VALUES (7, 1, '111110300', '1001')"));
        // In the expected lines, record 22 carries 1001 for account 7, and record 17 carries 8 for
        // this account.
        c_->execute(QStringLiteral("INSERT INTO DESCON (CONTA, EMPRESA, BALCO, CODIGO_TCE) VALUES (8, 1, '111111900', NULL)"));
        contas({{"111110100", "(16)", "F"}, {"111110300", "(22)", "F"}, {"111111900", "(17)", "F"}, {"213110100", "(19)", "F"},
                {"522130100", "(11)"}, {"631100000", "(14)"}, {"821110100", "(18)"}});
        totais({
            {"111110100", "01", "1500", "200", "0", "1700"},
            {"111110100", "02", "1700", "0", "0", "1700"},
            {"111110300", "01", "0", "40", "0", "40"},
            {"111110300", "02", "40", "0", "0", "40"},
            {"111111900", "01", "1000", "0", "0", "1000"},
            {"111111900", "02", "1000", "0", "0", "1000"},
            {"213110100", "01", "-100", "0", "500", "-600"},
            {"213110100", "02", "-600", "0", "0", "-600"},
            {"522130100", "01", "999", "150", "0", "1149"},
            {"522130100", "02", "1149", "0", "0", "1149"},
            {"631100000", "01", "0", "0", "80", "-80"},
            {"631100000", "02", "-80", "0", "0", "-80"},
            {"821110100", "01", "0", "0", "200", "-200"},
            {"821110100", "02", "-200", "0", "30", "-230"},
        });
        // The base allocation entry; each of the three copies below changes a single field.
        const Lancamento alocacao{.balco = "522130100", .data = "2015-01-10", .debit = "100", .credi = "0", .cdcatec = "3.3.90.30.07",
                                  .codlo = "020201", .funcao = "04", .subfuncao = "122", .programa = "0001", .projativ = "2001",
                                  .acao = "0001", .fongrupo = 1, .foncodigo = "00"};
        Lancamento outraAcao = alocacao, outraEntidade = alocacao, aberturaDoAno = alocacao;
        // A second action with the same classification merges into the same record 11, whose debit
        // becomes 100 + 50 = 150.
        outraAcao.acao = "0002";
        outraAcao.debit = "50";
        // UG 2's 70 must stay out of entity 1's breakdown.
        outraEntidade.ug = 2;
        outraEntidade.debit = "70";
        // IE 1 on January 1 supplies the opening of 999 instead of a debit, so the closing is 999
        // + 150 = 1149.
        aberturaDoAno.ie = 1;
        aberturaDoAno.data = "2015-01-01";
        aberturaDoAno.debit = "999";
        diario({alocacao, outraAcao, outraEntidade, aberturaDoAno});
        // The document number "12;3\r\n" comes out as "12,3 " in record 14. The supplier's IE 0
        // credit of 100 opens its breakdown and January adds 500, giving 600 C. The February entry
        // with no source shows up under source 100.
        diario({
            {.balco = "631100000", .data = "2015-01-12", .debit = "0", .credi = "80", .cdcatec = "3.3.90.39.99", .codlo = "020201",
             .funcao = "04", .subfuncao = "122", .programa = "0001", .fongrupo = 1, .foncodigo = "00", .ndoc = "12;3\r\n",
             .anoDoc = "2015"},
            {.balco = "821110100", .data = "2015-01-15", .debit = "0", .credi = "200", .fongrupo = 1, .foncodigo = "18"},
            {.balco = "821110100", .data = "2015-02-15", .debit = "0", .credi = "30"},
            {.balco = "213110100", .data = "2015-01-01", .debit = "0", .credi = "100", .ie = 0, .fornIdent = "12.345.678/0001-90"},
            {.balco = "213110100", .data = "2015-01-20", .debit = "0", .credi = "500", .fornIdent = "12.345.678/0001-90"},
            {.balco = "111110300", .data = "2015-01-25", .debit = "40", .credi = "0", .conta = 7},
            // Cash: its opening is no debit of January.
            {.balco = "111110100", .data = "2015-01-01", .debit = "1500", .credi = "0", .ie = 0, .fongrupo = 1, .foncodigo = "00"},
            {.balco = "111110100", .data = "2015-01-05", .debit = "200", .credi = "0", .fongrupo = 1, .foncodigo = "00"},
            // A dormant bank account: its opening is its only line of the year.
            {.balco = "111111900", .data = "2015-01-01", .debit = "1000", .credi = "0", .ie = 0, .fongrupo = 1, .foncodigo = "00",
             .conta = 8},
        });
    }
};

// January of the fixture: every breakdown adds up to its account.
const std::vector<const char*> kJaneiro = {
    "10;111110100;1500,00;D;200,00;0,00;1700,00;D;",
    "16;111110100;F;100;1500,00;D;200,00;0,00;1700,00;D;",
    "10;111110300;0,00;D;40,00;0,00;40,00;D;",
    "22;111110300;F;1001;0,00;D;40,00;0,00;40,00;D;",
    "10;111111900;1000,00;D;0,00;0,00;1000,00;D;",
    "17;111111900;F;8;100;1000,00;D;0,00;0,00;1000,00;D;",
    "10;213110100;100,00;C;0,00;500,00;600,00;C;",
    "19;213110100;12345678000190;100,00;C;0,00;500,00;600,00;C;",
    "10;522130100;999,00;D;150,00;0,00;1149,00;D;",
    "11;522130100;02;02001;04;122;0001;2001; ;339030;07;100;999,00;D;150,00;0,00;1149,00;D;",
    "10;631100000;0,00;C;0,00;80,00;80,00;C;",
    "14;631100000;02;02002;02001;04;122;0001;0000; ;339039;99;100;12,3 ;2015;0,00;C;0,00;80,00;80,00;C;",
    "10;821110100;0,00;C;0,00;200,00;200,00;C;",
    "18;821110100;118;0,00;C;0,00;200,00;200,00;C;",
};

TEST_F(Detalhes, JanuaryBreakdownsByTypeOpenWithTheYearsOpeningEntries)
{
    test::confereArquivo(gera("BALANCETE", 1), kJaneiro);

    // A January breakdown without an opening entry is stored without an opening.
    db::ResultSet rs = c_->query(QStringLiteral("SELECT SALDOINICIAL, SALDOFINAL FROM SICOM_MG_SALDOS WHERE MES = 1 AND CONTACORRENTE = '18'"));
    // Breakdown 18 has no IE 0 or 1 entry, so SALDOINICIAL stays NULL while SALDOFINAL holds -200.
    ASSERT_TRUE(rs.next());
    EXPECT_TRUE(rs[0].isNull());
    EXPECT_EQ(rs[1].toText().toStdString(), "-200");
}

TEST_F(Detalhes, FebruaryCarriesEveryBreakdownOfJanuary)
{
    // January must be stored first, or February is refused; January's closings of each breakdown
    // then become February's openings, and 821110100's sourceless 30 appears as a new breakdown
    // 100.
    ASSERT_EQ(gera("BALANCETE", 1).resultado.estado, ResultadoExecucao::Sucesso);
    // Whatever moved in January or not: openings, movement, a dormant
    // account (no line of February's journal).
    test::confereArquivo(gera("BALANCETE", 2), {
        "10;111110100;1700,00;D;0,00;0,00;1700,00;D;",
        "16;111110100;F;100;1700,00;D;0,00;0,00;1700,00;D;",
        "10;111110300;40,00;D;0,00;0,00;40,00;D;",
        "22;111110300;F;1001;40,00;D;0,00;0,00;40,00;D;",
        "10;111111900;1000,00;D;0,00;0,00;1000,00;D;",
        "17;111111900;F;8;100;1000,00;D;0,00;0,00;1000,00;D;",
        "10;213110100;600,00;C;0,00;0,00;600,00;C;",
        "19;213110100;12345678000190;600,00;C;0,00;0,00;600,00;C;",
        "10;522130100;1149,00;D;0,00;0,00;1149,00;D;",
        "11;522130100;02;02001;04;122;0001;2001; ;339030;07;100;1149,00;D;0,00;0,00;1149,00;D;",
        "10;631100000;80,00;C;0,00;0,00;80,00;C;",
        "14;631100000;02;02002;02001;04;122;0001;0000; ;339039;99;100;12,3 ;2015;80,00;C;0,00;0,00;80,00;C;",
        "10;821110100;200,00;C;0,00;30,00;230,00;C;",
        "18;821110100;100;0,00;C;0,00;30,00;30,00;C;",
        "18;821110100;118;200,00;C;0,00;0,00;200,00;C;",
    });
}

// A breakdown that does not add up to its account is an error at the
// account's line, naming both amounts.
TEST_F(Detalhes, ABreakdownThatDoesNotAddUpIsAnErrorAtItsAccount)
{
    // Without the supplier's IE 0 entry, its breakdown opens at 0 and closes at 0 + 500 = 500,
    // against the account's 600.
    c_->execute(QStringLiteral("DELETE FROM CONDIA_TCE WHERE BALCO = '213110100' AND IE = 0"));
    std::vector<const char*> linhas = kJaneiro;
    // Index 7 is the supplier's breakdown; it is checked before it is replaced.
    ASSERT_STREQ(linhas[7], "19;213110100;12345678000190;100,00;C;0,00;500,00;600,00;C;");
    linhas[7] = "19;213110100;12345678000190;0,00;C;0,00;500,00;500,00;C;";
    test::confereArquivo(gera("BALANCETE", 1), linhas,
                         {{"CONTA 213110100 CONTA CORRENTE 19", "SALDO DAS CONTAS CORRENTES DIFERE DO SALDO DA CONTA", 7}});
}

TEST_F(Detalhes, AChartWithoutListsStopsTheFileAndKeepsTheMonthsRows)
{
    ASSERT_EQ(gera("BALANCETE", 1).resultado.estado, ResultadoExecucao::Sucesso);
    const qint64 guardadas = linhasGuardadas(1);
    ASSERT_GT(guardadas, 0);

    // The state now follows the standard chart, which has no court lists.
    db::ConnectParams p;
    p.database = inst_->root + QStringLiteral("TABDEF/TCE_PCASP.FDB");
    // Opens the chart database separately, by path, to switch MG to the standard chart.
    db::Connection::open(p).execute(QStringLiteral("UPDATE ESTADOS_PCASP SET UTILIZA_PLANO_PADRAO = 'S'"));
    const test::SaidaGerador s = gera("BALANCETE", 1);
    // Generation now fails on breakdown 11 of 522130100, and no file is written.
    EXPECT_EQ(s.resultado.estado, ResultadoExecucao::Falhou);
    EXPECT_FALSE(s.existe);
    const std::string mensagem = s.resultado.mensagem.text.toStdString();
    EXPECT_NE(mensagem.find("conta corrente 11"), std::string::npos) << mensagem;
    EXPECT_NE(mensagem.find("522130100"), std::string::npos) << mensagem;
    // The failed run leaves January's stored rows untouched.
    EXPECT_EQ(linhasGuardadas(1), guardadas);
}

} // namespace
