#pragma once
// The run values every generator reads, and the pure derivations that turn
// the generation screen's choices and the entity row into them.

#include <QDateTime>
#include <QString>

namespace sicom {

struct RemittanceSession {
    // ---- Run values, computed at the start of each run ----------------------
    int CodEntidade = 0;          // accounting entity number
    QString CodOrgao;             // two digits, from the entity's CodAudesp
    QString CnpjEntidade;         // digits of the entity's cgc
    bool EntidadeTipoUm = false;  // the entity's tipo is "1"
    int TipoLRF = 0;              // 1 semestral, 2 not; planning instruments only
    QString AnoExercicio;         // four digits, MEXER of the client record
    QString CodMunicipio;         // "0" + four-digit court code: "01338"
    QString MesReferencia;        // "01" .. "13"
    QString DataInicialMes;       // DD/MM/YYYY
    QString DataFinalMes;         // DD/MM/YYYY
    QString DataGeracao;          // DDMMYYYY
    QString PastaDestino;         // output folder + the kind's subfolder

    // ---- The file being written -----------------------------------------------
    QString NomeArquivo;
    int LinhaAtual = 0;
    int ErrosArquivo = 0;

    // ---- Screen values read by a few generators -------------------------------
    QString EdtOrgao;             // the entity's Codigo_Org, two digits
    QString EdtUnidade;           // the entity's Cod_Unid, two digits
    bool ChLicitacao = false;     // leave procurement numbers out of commitments

    // ---- Court test environment -------------------------------------------------
    // When on, the planning-instrument identification, organ and revenue files
    // and the archive name use these instead of the real municipality, CNPJ,
    // organs and CPF. The CNPJ and CPF are configuration data of the court's
    // test environment, filled from the installation's settings.
    bool VbGerarEmAmbienteTeste = false;
    QString VsCodigoMunicioParaTeste = QStringLiteral("F0043");
    QString VsCnpjMunicipioParaTeste;
    QString VsCpfParaTeste;
    QString VsCodOrgao1ParaTeste = QStringLiteral("01");
    QString VsTipoOrgao1ParaTeste = QStringLiteral("02");
    QString VsCodOrgao2ParaTeste = QStringLiteral("02");
    QString VsTipoOrgao2ParaTeste = QStringLiteral("01");
    QString VsCodUnidadeParaTeste = QStringLiteral("01000");

    // Sets MesReferencia and both month dates from a month ("03") and
    // AnoExercicio, which must already be set.
    void defineMesReferencia(const QString& mes);
};

// A code of the entity row in its two-digit form: blanks removed, digits
// kept, zeros in front, last two characters ("7" -> "07", "" -> "00",
// "1 23" -> "23"). Gives CodOrgao from CodAudesp, EdtOrgao from Codigo_Org and
// EdtUnidade from Cod_Unid.
QString CodigoDoisDigitos(const QString& texto);

struct DatasMes {
    QString DataInicialMes;
    QString DataFinalMes;
};

// "01/" + mes + "/" + ano and the month's last day in the same form. Any
// month not of 30 days nor February has 31, the thirteenth ("13") included:
// "13", "2015" -> "01/13/2015", "31/13/2015". February follows the Gregorian
// rule for a four-digit year. A February with a year that is not a number
// raises ConversionError.
DatasMes datasDoMes(const QString& mes, const QString& ano);

// DDMMYYYY of a moment, whatever the workstation's notation.
QString DataGeracaoDe(const QDateTime& momento);

// The organ-type code of an entity's TIPO: 1 "02", 2 "01", 3 "02", 4 "04",
// 5 "03", 6 "04", 7 "08", 8 "05", 9 "09", 10 "07", any other "00". For "00"
// *informado (when given) becomes false and the caller logs erroTipoOrgao.
QString CodigoTipoOrgao(int tipo, bool* informado = nullptr);

// The three texts of a validation-log entry.
struct TextosErro {
    QString campo;
    QString problema;
    QString resolucao;
};

// The entry for an entity without organ type, naming the entity.
TextosErro erroTipoOrgao(const QString& nomeEntidade);

} // namespace sicom
