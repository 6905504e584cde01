/*
 * Tests the session helpers that turn raw entity and period data into fixed remittance text. They
 * check two-digit entity codes, the first and last dates of a reference month, the ddMMyyyy
 * generation date, organ type codes with their error texts, and the test-environment defaults of a
 * new RemittanceSession. Month dates come both from the free function and from a session whose
 * year is set first.
 */
#include "engine/session.h"

#include "format/errors.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <QTimeZone>

using namespace sicom;

namespace {

QString u8(const char* texto) { return QString::fromUtf8(texto); }

} // namespace

// Digits are kept and every other character dropped, then the last two digits are kept and
// zero-filled on the left: "123" gives "23", "1.000" gives "1000" and so "00", and an empty or
// blank text gives "00".
TEST(SessionTest, TwoDigitCodesOfTheEntity)
{
    const struct {
        const char* texto;
        const char* esperado;
    } cases[] = {
        {"7", "07"}, {"", "00"}, {"   ", "00"}, {"02", "02"}, {" 1 2 ", "12"},
        {"123", "23"}, {"A-5", "05"}, {"1.000", "00"}, {"ÓRGÃO 3", "03"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CodigoDoisDigitos(u8(c.texto)), c.esperado) << c.texto;
}

// The last day follows the Gregorian rule: 2000 has 29 days in February, 2100 has 28. Month "13"
// is not refused, so its dates carry 13 and day 31.
TEST(SessionTest, MonthDates)
{
    const struct {
        const char* mes;
        const char* ano;
        const char* inicial;
        const char* final;
    } cases[] = {
        {"01", "2015", "01/01/2015", "31/01/2015"},
        {"02", "2015", "01/02/2015", "28/02/2015"},
        {"02", "2016", "01/02/2016", "29/02/2016"},
        {"02", "2000", "01/02/2000", "29/02/2000"},
        {"02", "2100", "01/02/2100", "28/02/2100"},
        {"04", "2016", "01/04/2016", "30/04/2016"},
        {"11", "2016", "01/11/2016", "30/11/2016"},
        {"12", "2016", "01/12/2016", "31/12/2016"},
        {"13", "2015", "01/13/2015", "31/13/2015"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.mes) + "/" + c.ano);
        const DatasMes d = datasDoMes(c.mes, c.ano);
        EXPECT_EQ(d.DataInicialMes, c.inicial);
        EXPECT_EQ(d.DataFinalMes, c.final);
    }
    // A year that is not a number raises ConversionError instead of producing a date.
    EXPECT_THROW(datasDoMes("02", "ab"), ConversionError);

    // The year is set before the month because the session's dates come out for the 2016 held in
    // AnoExercicio.
    RemittanceSession s;
    s.AnoExercicio = "2016";
    s.defineMesReferencia("13");
    EXPECT_EQ(s.MesReferencia, "13");
    EXPECT_EQ(s.DataInicialMes, "01/13/2016");
    EXPECT_EQ(s.DataFinalMes, "31/13/2016");
}

TEST(SessionTest, GenerationDateIsBrazilianWhateverTheLocale)
{
    // The default locale is saved and set back at the end, so later tests in the process do not
    // run under the English default set here.
    const QLocale anterior;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const struct {
        QDateTime momento;
        const char* esperado;
    } cases[] = {
        {QDateTime(QDate(2016, 3, 9), QTime(23, 59, 59)), "09032016"},
        {QDateTime(QDate(2015, 12, 31), QTime(0, 0)), "31122015"},
        {QDateTime(QDate(2024, 2, 29), QTime(12, 0), QTimeZone::utc()), "29022024"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DataGeracaoDe(c.momento), c.esperado);
    QLocale::setDefault(anterior);
}

TEST(SessionTest, OrganTypeCodes)
{
    const struct {
        int tipo;
        const char* codigo;
    } cases[] = {
        {1, "02"}, {2, "01"}, {3, "02"}, {4, "04"}, {5, "03"}, {6, "04"}, {7, "08"},
        {8, "05"}, {9, "09"}, {10, "07"}, {0, "00"}, {11, "00"}, {-1, "00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tipo);
        // The out flag is true only when a real code comes back, and 0, 11 and -1 give "00". The
        // overload without the flag gives the same code.
        bool informado = false;
        EXPECT_EQ(CodigoTipoOrgao(c.tipo, &informado), c.codigo);
        EXPECT_EQ(informado, QString(c.codigo) != "00");
        EXPECT_EQ(CodigoTipoOrgao(c.tipo), c.codigo);
    }

    // The resolution text ends with two blanks before the entity name passed in.
    const TextosErro e = erroTipoOrgao(u8("CÂMARA MUNICIPAL"));
    EXPECT_EQ(e.campo, u8("TIPO DO ORGÃO"));
    EXPECT_EQ(e.problema, u8("NÃO INFORMADO."));
    EXPECT_EQ(e.resolucao, u8("INFORMAR NO MÓDULO CONTAS - PARÂMETROS GERAIS - ENTIDADES CONTABEIS - ABA DADOS DA "
                              "ENTIDADE. ENTIDADE:  CÂMARA MUNICIPAL"));
}

TEST(SessionTest, TestEnvironmentDefaults)
{
    // A default-built session has test generation switched off and TipoLRF zero. Both CNPJ and CPF
    // for tests start empty.
    const RemittanceSession s;
    EXPECT_FALSE(s.VbGerarEmAmbienteTeste);
    EXPECT_EQ(s.VsCodigoMunicioParaTeste, "F0043");
    EXPECT_EQ(s.VsCodOrgao1ParaTeste, "01");
    EXPECT_EQ(s.VsTipoOrgao1ParaTeste, "02");
    EXPECT_EQ(s.VsCodOrgao2ParaTeste, "02");
    EXPECT_EQ(s.VsTipoOrgao2ParaTeste, "01");
    EXPECT_EQ(s.VsCodUnidadeParaTeste, "01000");
    EXPECT_TRUE(s.VsCnpjMunicipioParaTeste.isEmpty());
    EXPECT_TRUE(s.VsCpfParaTeste.isEmpty());
    EXPECT_EQ(s.TipoLRF, 0);
}
