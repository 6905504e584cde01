// The PCASP classifier on real databases: a PCASP database built from db/
// and an accounting database whose client record says whether it uses the
// PCASP.

#include "pcasp/tpcasp.h"
#include "pcasp/tpcasp_data_kepl.h"
#include "support/support.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace sicom;
using namespace sicom::pcasp;

namespace {

// Routes each PCASP query to the first connection and each accounting query to the second, both
// through lePacote. It only holds references, so both connections must stay open while any object
// made by cria can still query. The suite's connections stay open until TearDownTestSuite.
class Acesso : public IPCASPDataAccess {
public:
    Acesso(db::Connection& pcasp, db::Connection& contabil) : pcasp_(pcasp), contabil_(contabil) {}
    PacoteDados ConsultaPCASP(const QString& sql, const db::Params& p) override { return lePacote(pcasp_, sql, p); }
    PacoteDados ConsultaContabil(const QString& sql, const db::Params& p) override { return lePacote(contabil_, sql, p); }
private:
    db::Connection& pcasp_;
    db::Connection& contabil_;
};

// Both databases are built once for the whole suite and shared by every test. Tests rewrite
// ESTADOS_PCASP and CADCLI in place, so each test sets the rows it depends on before it calls
// cria.
class Classificador : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The directory is created first because both database files are placed inside it.
        // TearDownTestSuite deletes in the reverse order for the same reason.
        dir_ = new test::TempDir;
        pcasp_ = new db::Connection(test::createDatabase(dir_->file(QStringLiteral("P.FDB")), {QStringLiteral("pcasp.sql")}));
        contabil_ = new db::Connection(test::createDatabase(dir_->file(QStringLiteral("C.FDB")), {QStringLiteral("accounting.sql")}));
        // CADCLI holds a single row. The PCASP column is the client flag that UtilizaPcasp reads.
        // One test changes it and puts back 'S' when it ends.
        contabil_->execute(QStringLiteral("INSERT INTO CADCLI (MEXER, EST, PCASP) VALUES ('2015', 'MG', 'S')"));
        const char* const grupo[] = {
            "INSERT INTO GRUPO (UF, ANO, EVENTO, GRUPO, CONTA, D_C) VALUES ('MG', '2014', '8.13-22', 1, '211000000', 'C')",
            "INSERT INTO GRUPO (UF, ANO, EVENTO, GRUPO, CONTA, D_C) VALUES ('MG', '2014', '8.13-22', 2, '212000000', 'D')",
            "INSERT INTO GRUPO (UF, ANO, EVENTO, GRUPO, CONTA, D_C) VALUES ('MG', '2014', '8.13-22', 3, '213000000', 'C')",
            "INSERT INTO GRUPO (UF, ANO, EVENTO, GRUPO, CONTA, D_C) VALUES ('MG', '2014', '8.13-22', 4, '111000000', 'C')",
            "INSERT INTO GRUPO (UF, ANO, EVENTO, GRUPO, CONTA, D_C) VALUES ('MG', '2015', '8.13-22', 1, '213000000', 'C')",
            "INSERT INTO GRUPO (UF, ANO, EVENTO, GRUPO, CONTA, D_C) VALUES ('MG', '2015', '8.13-22', 2, '214000000', 'D')",
            ("INSERT INTO TABCATEC (UF, ANO, CATEC, EMPENHO_DEBITO, EMPENHO_CREDITO, CONTA_VARIACAO, CONTA_COMPETEN) "
            "VALUES ('MG', '2015', '3390300700', '/*CONTA*/ LIKE ''62211%''', '/*CONTA*/ = ''622130000''', '331110100', '213110100')"),
            ("INSERT INTO TABRECEITA (UF, ANO, CODRE, FILTRO_VARIACAO, FILTRO_COMPETEN, CONTA_VARIACAO, CONTA_COMPETEN) "
            "VALUES ('MG', '2015', '11120200', '/*CONTA*/ LIKE ''4%''', NULL, '411120200', '112110000')"),
            "INSERT INTO ARQ_AUX (CODIGO, NOMEARQ, DADOS) VALUES (1, 'LEIAME.TXT', 'PLANO 2015')",
        };
        for (const char* s : grupo)
            pcasp_->execute(QString::fromUtf8(s));
    }
    static void TearDownTestSuite()
    {
        // The connections are closed before the directory that holds their files is deleted.
        delete pcasp_;
        delete contabil_;
        delete dir_;
    }

    // The state's row: its plan flag ('S', 'N') and first year; none without a flag.
    static void estado(const char* uf, const char* plano, const char* inicial = "2014", const char* receita = "N")
    {
        // The table is cleared first, so it ends with exactly one row, or with none when plano is
        // null. The parameters bind in this order: uf, receita into UTILIZA_RECEITA_PADRAO, plano
        // into UTILIZA_PLANO_PADRAO, and inicial into EXERC_INICIAL. The expense flag is fixed at
        // 'N'.
        pcasp_->execute(QStringLiteral("DELETE FROM ESTADOS_PCASP"));
        if (plano)
            pcasp_->execute(QStringLiteral("INSERT INTO ESTADOS_PCASP (UF, UTILIZA_RECEITA_PADRAO, UTILIZA_DESPESA_PADRAO, "
                                           "UTILIZA_PLANO_PADRAO, EXERC_INICIAL) VALUES (?, ?, 'N', ?, ?)"),
                            {uf, receita, plano, inicial});
    }
    // Builds a new classifier over the suite's databases. Tests call estado before cria for each
    // case, so the classifier sees that case's state row.
    static IPCASPPtr cria(const char* uf, const char* ano = "2015")
    {
        return TPCASP::Create(QString::fromLatin1(uf), QString::fromLatin1(ano), std::make_shared<Acesso>(*pcasp_, *contabil_));
    }

    static test::TempDir* dir_;
    static db::Connection* pcasp_;
    static db::Connection* contabil_;
};

// These stay null until SetUpTestSuite runs.
test::TempDir* Classificador::dir_ = nullptr;
db::Connection* Classificador::pcasp_ = nullptr;
db::Connection* Classificador::contabil_ = nullptr;

TEST_F(Classificador, ChartStateFollowsTheStandardSetWhenTheRowSaysSoOrBefore2014ForAFewStates)
{
    struct Caso { const char* uf; const char* ano; const char* plano; const char* receitaPadrao; const char* ufPlano; const char* ufReceita; };
    // "SP" in ufPlano or ufReceita means the standard set. For example, MG in 2015 with plan flag
    // 'S' gets the chart of SP but keeps MG for revenue. RR, PI and PB in 2013 take SP for both,
    // even with flag 'N' or with no row at all. PE in 2013 takes SP only for the chart. RR in 2014
    // keeps its own.
    const Caso casos[] = {
        {"MG", "2015", "N", "N", "MG", "MG"},
        {"MG", "2015", "S", "N", "SP", "MG"},
        {"MG", "2015", nullptr, "N", "MG", "MG"},
        {"MG", "2015", "N", "S", "MG", "SP"},
        {"RR", "2013", "N", "N", "SP", "SP"},
        {"PI", "2013", "N", "N", "SP", "SP"},
        {"PB", "2013", nullptr, "N", "SP", "SP"},
        {"PE", "2013", "N", "N", "SP", "PE"},   // the chart only
        {"RR", "2014", "N", "N", "RR", "RR"},
        {"MG", "2013", "N", "N", "MG", "MG"},
    };
    for (const Caso& c : casos) {
        estado(c.uf, c.plano, "2014", c.receitaPadrao);
        const IPCASPPtr p = cria(c.uf, c.ano);
        // Labels a failing case. The text "sem linha" marks the case where the state has no row.
        const std::string quem = std::string(c.uf) + " " + c.ano + " " + (c.plano ? c.plano : "sem linha");
        EXPECT_EQ(p->UFPlano().toStdString(), c.ufPlano) << quem;
        EXPECT_EQ(p->UFReceita().toStdString(), c.ufReceita) << quem;
        // UtilizaPlanoPadrao must be true exactly when the expected chart state is SP.
        EXPECT_EQ(p->UtilizaPlanoPadrao(), std::string(c.ufPlano) == "SP") << quem;
    }
}

TEST_F(Classificador, UsesThePcaspFromTheStatesFirstYearAndParaIn2014WhenTheDatabaseDoes)
{
    struct Caso { const char* uf; const char* ano; const char* inicial; const char* pcaspCliente; bool usa, estadual; };
    // The client flag and the state's first year decide the result. MG in 2013, before its first
    // year of 2014, does not use the PCASP. PA in 2014 uses it as the state's own only when the
    // client flag is 'S'. PR in 2015 uses it even with the client flag at 'N'.
    const Caso casos[] = {
        {"MG", "2015", "2014", "S", true, false},
        {"MG", "2015", "2015", "S", true, false},
        {"MG", "2013", "2014", "S", false, false},
        {"PA", "2014", "2016", "S", true, true},
        {"PA", "2014", "2016", "N", false, false},
        {"PR", "2015", "2015", "N", true, true},
        {"MG", "2015", nullptr, "S", false, false},   // the state has no row
    };
    for (const Caso& c : casos) {
        contabil_->execute(QStringLiteral("UPDATE CADCLI SET PCASP = ?"), {c.pcaspCliente});
        // When a first year is given, the row is written with plan flag 'N'. Without one, no row
        // is written.
        estado(c.uf, c.inicial ? "N" : nullptr, c.inicial ? c.inicial : "2014");
        const IPCASPPtr p = cria(c.uf, c.ano);
        EXPECT_EQ(p->UtilizaPcasp(), c.usa) << c.uf << " " << c.ano;
        EXPECT_EQ(p->UtilizaPcaspEstadual(), c.estadual) << c.uf << " " << c.ano;
    }
    // Puts back the value from SetUpTestSuite, because later tests share this database.
    contabil_->execute(QStringLiteral("UPDATE CADCLI SET PCASP = 'S'"));
}

TEST_F(Classificador, PerStateLengthsAndUnknownStates)
{
    estado("MG", "N");
    const std::pair<const char*, int> porEstado[] = {{"RO", 10}, {"RS", 10}, {"PR", 9}, {"TO", 11}, {"AL", 11},
                                                     {"MT", 8},  {"PA", 8},  {"AC", 8}, {"MG", 7},  {"SP", 7}};
    for (const auto& [uf, tamanho] : porEstado)
        EXPECT_EQ(cria(uf)->TamanhoPorEstado(), tamanho) << uf;

    const IPCASPPtr mg = cria("MG");
    // Every lookup goes through the MG object, so the state passed as the argument picks the
    // length, not the object's own state.
    const std::pair<const char*, int> subdesdobro[] = {{"MG", 2}, {"AL", 8}, {"TO", 8}, {"MT", 4}, {"PR", 4}, {"RO", 6}};
    for (const auto& [uf, tamanho] : subdesdobro)
        EXPECT_EQ(mg->TamanhoSubdesdobro(QString::fromLatin1(uf)), tamanho) << uf;

    // A code outside the federal units never reads past the per-state constants.
    EXPECT_THROW(mg->TamanhoSubdesdobro(QStringLiteral("XX")), EstadoDesconhecido);
    // An empty code is rejected the same way as an unknown one.
    EXPECT_THROW(mg->TamanhoSubdesdobro(QString()), EstadoDesconhecido);
    // The state code must be upper case: "mg" already fails in TPCASP::Create.
    EXPECT_THROW(cria("mg"), EstadoDesconhecido);
    EXPECT_EQ(posicaoEstado(QStringLiteral("AC")), int(ufAC));
    EXPECT_EQ(posicaoEstado(QStringLiteral("TO")), int(ufTO));
    // For a code outside the enumeration, posicaoEstado returns -1 instead of throwing.
    EXPECT_EQ(posicaoEstado(QStringLiteral("BR")), -1);
}

TEST(Catec, DottedAndCompactForms)
{
    struct Caso { const char* pontuado; TPCASPUF uf; const char* semEstado; const char* compacto; };
    const Caso casos[] = {
        {"3.3.90.30", ufMG, "3.3.90.30", "33903000"},
        {"3.3.90.30.07", ufMG, "3.3.90.30.07", "3390300700"},
        {"3.3.90.30.07.01", ufMG, "3.3.90.30.07.01", "3390300701"},
        {"3.3.90.30.07.01.02", ufMG, "3.3.90.30.07.0102", "339030070102"},
        {"3.3.90.30", ufPR, "3.3.90.30", "3390300000"},
        {"3.1.90.11.01", ufAL, "3.1.90.11.01", "3190110100000000"},
    };
    for (const Caso& c : casos) {
        const TCatec t(QString::fromLatin1(c.pontuado));
        EXPECT_EQ(t.ToString().toStdString(), c.semEstado) << c.pontuado;
        EXPECT_EQ(t.ToString(c.uf).toStdString(), c.compacto) << c.pontuado;
    }
    EXPECT_EQ(TCodre(QStringLiteral("1.1.1.2.02.00.00")).ToString(ufMG).toStdString(), "11120200");
    EXPECT_EQ(TCodre(QStringLiteral("1.1.1.2.02.00.00")).ToString(ufMT).toStdString(), "1112020000");
    EXPECT_EQ(TCodre(QStringLiteral("1.1.1.2.02.00.00")).ToString(ufAL).toStdString(), "1112020000");
}

TEST_F(Classificador, ColumnListsOfTheCurrentAccounts)
{
    estado("MG", "N");
    const IPCASPPtr mg = cria("MG");
    // Type 12 in the TCES format defaults a missing FONGRUPO to 1 and a missing FONCODIGO to '00'.
    EXPECT_EQ(mg->CamposContaCorrente(12, QStringLiteral("TCES")).toString().toStdString(),
              "CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CODRE, CAST(COALESCE(CONDIA_TCE.FONGRUPO,1) AS INTEGER) AS FONGRUPO, "
              "CAST(COALESCE(CONDIA_TCE.FONCODIGO,'00') AS VARCHAR(2)) AS FONCODIGO ");
    EXPECT_EQ(mg->CamposContaCorrente(0, QStringLiteral("S")).toString().toStdString(),
              "CONDIA_TCE.UG,CONDIA_TCE.BALCO, COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN) AS ISF ");
    // Format "A" returns a list of column names rather than a select text.
    EXPECT_EQ(mg->CamposContaCorrente(0, QStringLiteral("A")).toStringList(),
              (QStringList{QStringLiteral("UG"), QStringLiteral("BALCO"), QStringLiteral("ISF")}));

    // Nothing for a type, a format or a state without a list.
    const std::pair<int, const char*> nada[] = {{22, "TCES"}, {22, "TCEG"}, {0, "G"}, {0, "TCES"}, {10, "TCES"}, {12, "X"}};
    for (const auto& [tipo, formato] : nada)
        EXPECT_TRUE(mg->CamposContaCorrente(tipo, QString::fromLatin1(formato)).isNull()) << tipo << formato;

    // Every court list of MG is the select list without its aliases.
    for (int tipo = 11; tipo <= 21; ++tipo) {
        QString s = mg->CamposContaCorrente(tipo, QStringLiteral("TCES")).toString();
        const QString g = mg->CamposContaCorrente(tipo, QStringLiteral("TCEG")).toString();
        ASSERT_FALSE(s.isEmpty()) << tipo;
        s.remove(QRegularExpression(QStringLiteral("\\s+AS\\s+(FONGRUPO|FONCODIGO|ISF|TIPORECURSO)\\b")));
        EXPECT_EQ(s.simplified().remove(QLatin1Char(' ')), g.simplified().remove(QLatin1Char(' '))) << tipo;
    }
    // Outside the court's terms type 11 names the unit by CODLO, type 20 the document.
    const QString s11 = mg->CamposContaCorrente(11, QStringLiteral("S")).toString();
    EXPECT_TRUE(s11.contains(QStringLiteral("CONDIA_TCE.CODLO")) && !s11.contains(QStringLiteral("TABUNIDADE"))) << s11.toStdString();
    const QString g20 = mg->CamposContaCorrente(20, QStringLiteral("G")).toString();
    EXPECT_TRUE(g20.endsWith(QStringLiteral("CONDIA_TCE.FORN_TIPO, CONDIA_TCE.NDOC, CONDIA_TCE.ANO_DOC "))) << g20.toStdString();
    // Type 13 returns the same list in format G as in format TCEG.
    EXPECT_EQ(mg->CamposContaCorrente(13, QStringLiteral("G")), mg->CamposContaCorrente(13, QStringLiteral("TCEG")));

    // A chart that follows the standard set has no court lists.
    estado("MG", "S");
    // With plan flag 'S', MG has no court lists at all, not even for a type it lists under flag
    // 'N'.
    EXPECT_TRUE(cria("MG")->CamposContaCorrente(12, QStringLiteral("TCES")).isNull());
    // A state without a set of its own answers the type-independent entry.
    estado("GO", "N");
    // For GO, type 5 in format G returns one concatenated key expression rather than a column
    // list.
    EXPECT_EQ(cria("GO")->CamposContaCorrente(5, QStringLiteral("G")).toString().toStdString(),
              "CONDIA_TCE.UG||CONDIA_TCE.BALCO||COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN)");
}

TEST_F(Classificador, PairedAccountOfTheEventReadsThePreviousYear)
{
    estado("MG", "N");
    const IPCASPPtr mg = cria("MG");
    // Only the 2014 rows of event 8.13-22 for MG count. A credited account pairs with the account
    // of the next group, so 211000000 gives 212000000. A debited account, an account only present
    // in 2015 and an account with no row all give an empty string.
    const std::pair<const char*, const char*> casos[] = {
        {"211000000", "212000000"},   // credited: the next row
        {"212000000", ""},            // debited
        {"213000000", ""},            // the last row starting with 2 (the 1... row is not listed)
        {"214000000", ""},            // only in the current year
        {"299000000", ""},
    };
    for (const auto& [conta, par] : casos)
        EXPECT_EQ(mg->ContaPar813(QString::fromLatin1(conta)).toStdString(), par) << conta;
}

TEST_F(Classificador, ClassificationsAndAuxiliaryFilesReadThePcaspDatabase)
{
    estado("MG", "N");
    const IPCASPPtr mg = cria("MG");
    // The dotted code is matched against the compact TABCATEC code 3390300700, which is MG's form.
    const auto d = mg->ClassificaDespesa(QStringLiteral("3.3.90.30.07"));
    EXPECT_EQ(d->FiltroDebito().toStdString(), "BALCO LIKE '62211%'");
    EXPECT_EQ(d->FiltroCredito().toStdString(), "BALCO = '622130000'");
    EXPECT_EQ(d->ContaDebito().toStdString(), "331110100");
    EXPECT_EQ(d->ContaCredito().toStdString(), "213110100");
    // A code with no TABCATEC row gives empty filters instead of an error.
    EXPECT_TRUE(mg->ClassificaDespesa(QStringLiteral("3.3.90.39.99"))->FiltroDebito().isEmpty());

    const auto r = mg->ClassificaReceita(QStringLiteral("1.1.1.2.02.00.00"));
    EXPECT_EQ(r->FiltroVariacao().toStdString(), "BALCO LIKE '4%'");
    // A NULL filter column comes back as an empty string.
    EXPECT_TRUE(r->FiltroCompetencia().isEmpty());
    EXPECT_EQ(r->ContaVariacao().toStdString(), "411120200");
    EXPECT_EQ(r->ContaCompetencia().toStdString(), "112110000");

    // The name is matched without regard to case: "leiame.txt" finds LEIAME.TXT.
    EXPECT_EQ(mg->ArquivoAuxiliar(QStringLiteral("leiame.txt")).toString().toStdString(), "PLANO 2015");
    EXPECT_TRUE(mg->ArquivoAuxiliar(QStringLiteral("outro.txt")).isNull());
    // A name with a quote is a value, not SQL.
    EXPECT_TRUE(mg->ArquivoAuxiliar(QStringLiteral("x' or '1'='1")).isNull());
}

} // namespace
