// The column lists with which a journal query (CONDIA_TCE) selects and
// groups its lines so that each group is one current-account breakdown of an
// account, by chart state, type and format:
//   "A"     the names of the breakdown's key columns (a list)
//   "S"     the select list, with aliases
//   "G"     the group list (the same columns without aliases)
//   "TCES"  the select list in the court's terms (Minas Gerais only)
//   "TCEG"  the group list in the court's terms (Minas Gerais only)
// Minas Gerais carries the court's lists of the types 11 to 21. The other
// states with a set of their own answer only the indicator breakdown of type
// 0 for now; a state without a set answers the type-independent entry.

#include "pcasp/tpcasp.h"

namespace sicom::pcasp {

namespace {

struct ListaMG {
    int tipo;
    const char* tces;
    const char* tceg;
};

// The court's breakdowns of Minas Gerais, as placed after "SELECT " and "group by ".
const ListaMG kMG[] = {
    {11,
     "CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CDCATEC, TABUNIDADE.CODTCE, CONDIA_TCE.CDFUNCAO, CONDIA_TCE.CDSUBFUNCAO, CONDIA_TCE.CDPROGRAMA, CONDIA_TCE.CDPROJATIV, CONDIA_TCE.CDACAO,  CAST(COALESCE(CONDIA_TCE.FONGRUPO,1) AS INTEGER) AS FONGRUPO, CAST(COALESCE(CONDIA_TCE.FONCODIGO,'00') AS VARCHAR(2)) AS FONCODIGO ",
     "CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CDCATEC, TABUNIDADE.CODTCE, CONDIA_TCE.CDFUNCAO, CONDIA_TCE.CDSUBFUNCAO, CONDIA_TCE.CDPROGRAMA, CONDIA_TCE.CDPROJATIV, CONDIA_TCE.CDACAO,  CAST(COALESCE(CONDIA_TCE.FONGRUPO,1) AS INTEGER), CAST(COALESCE(CONDIA_TCE.FONCODIGO,'00') AS VARCHAR(2)) "},
    {12,
     "CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CODRE, CAST(COALESCE(CONDIA_TCE.FONGRUPO,1) AS INTEGER) AS FONGRUPO, CAST(COALESCE(CONDIA_TCE.FONCODIGO,'00') AS VARCHAR(2)) AS FONCODIGO ",
     "CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CODRE, CAST(COALESCE(CONDIA_TCE.FONGRUPO,1) AS INTEGER), CAST(COALESCE(CONDIA_TCE.FONCODIGO,'00') AS VARCHAR(2))  "},
    {13,
     "CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CDPROGRAMA, CONDIA_TCE.CDPROJATIV, CONDIA_TCE.CDACAO ",
     "CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CDPROGRAMA, CONDIA_TCE.CDPROJATIV, CONDIA_TCE.CDACAO "},
    {14,
     "CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CDCATEC, CONDIA_TCE.CODLO, CONDIA_TCE.CDFUNCAO, CONDIA_TCE.CDSUBFUNCAO, CONDIA_TCE.CDPROGRAMA, CONDIA_TCE.CDPROJATIV, CONDIA_TCE.CDACAO, CAST(COALESCE(CONDIA_TCE.FONGRUPO,1) AS INTEGER) AS FONGRUPO,  CAST(COALESCE(CONDIA_TCE.FONCODIGO,'00') AS VARCHAR(2)) AS FONCODIGO, CONDIA_TCE.NDOC, CONDIA_TCE.ANO_DOC ",
     "CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CDCATEC, CONDIA_TCE.CODLO, CONDIA_TCE.CDFUNCAO, CONDIA_TCE.CDSUBFUNCAO, CONDIA_TCE.CDPROGRAMA, CONDIA_TCE.CDPROJATIV, CONDIA_TCE.CDACAO,  CAST(COALESCE(CONDIA_TCE.FONGRUPO,1) AS INTEGER), CAST(COALESCE(CONDIA_TCE.FONCODIGO,'00') AS VARCHAR(2)), CONDIA_TCE.NDOC, CONDIA_TCE.ANO_DOC  "},
    {15,
     "CONDIA_TCE.UG,CONDIA_TCE.BALCO, COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN) AS ISF, CONDIA_TCE.IE ",
     "CONDIA_TCE.UG,CONDIA_TCE.BALCO, COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN), CONDIA_TCE.IE "},
    {16,
     "CONDIA_TCE.UG,CONDIA_TCE.BALCO, COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN) AS ISF,  CAST(COALESCE(CONDIA_TCE.FONGRUPO,1) AS INTEGER) AS FONGRUPO,  CAST(COALESCE(CONDIA_TCE.FONCODIGO,'00') AS VARCHAR(2)) AS FONCODIGO ",
     "CONDIA_TCE.UG,CONDIA_TCE.BALCO, COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN),  CAST(COALESCE(CONDIA_TCE.FONGRUPO,1) AS INTEGER),  CAST(COALESCE(CONDIA_TCE.FONCODIGO,'00') AS VARCHAR(2)) "},
    {17,
     "CONDIA_TCE.UG,CONDIA_TCE.BALCO, COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN) AS ISF,  CAST(COALESCE(CONDIA_TCE.FONGRUPO,1) AS INTEGER) AS FONGRUPO,  CAST(COALESCE(CONDIA_TCE.FONCODIGO,'00') AS VARCHAR(2)) AS FONCODIGO, CONDIA_TCE.CONTA ",
     "CONDIA_TCE.UG,CONDIA_TCE.BALCO, COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN),  CAST(COALESCE(CONDIA_TCE.FONGRUPO,1) AS INTEGER),  CAST(COALESCE(CONDIA_TCE.FONCODIGO,'00') AS VARCHAR(2)), CONDIA_TCE.CONTA "},
    {18,
     "CONDIA_TCE.UG,CONDIA_TCE.BALCO,  CAST(COALESCE(CONDIA_TCE.FONGRUPO,1) AS INTEGER) AS FONGRUPO,  CAST(COALESCE(CONDIA_TCE.FONCODIGO,'00') AS VARCHAR(2)) AS FONCODIGO ",
     "CONDIA_TCE.UG,CONDIA_TCE.BALCO,  CAST(COALESCE(CONDIA_TCE.FONGRUPO,1) AS INTEGER),  CAST(COALESCE(CONDIA_TCE.FONCODIGO,'00') AS VARCHAR(2)) "},
    {19,
     "CONDIA_TCE.UG,CONDIA_TCE.BALCO, CONDIA_TCE.FORN_IDENT ",
     "CONDIA_TCE.UG,CONDIA_TCE.BALCO, CONDIA_TCE.FORN_IDENT "},
    {20,
     "CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CDCATEC, CONDIA_TCE.CODLO, CONDIA_TCE.CDFUNCAO, CONDIA_TCE.CDSUBFUNCAO, CONDIA_TCE.CDPROGRAMA, CONDIA_TCE.CDPROJATIV, CONDIA_TCE.CDACAO, CAST(COALESCE(CONDIA_TCE.FONGRUPO,1) AS INTEGER) AS FONGRUPO, CAST(COALESCE(CONDIA_TCE.FONCODIGO,'00') AS VARCHAR(2)) AS FONCODIGO, CONDIA_TCE.FORN_IDENT, CONDIA_TCE.FORN_TIPO, CASE WHEN CONDIA_TCE.ANO_RESTO = (SELECT CADCLI.MEXER FROM CADCLI) THEN '10000' ELSE '2'||CONDIA_TCE.ANO_RESTO END AS  TIPORECURSO ",
     "CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CDCATEC, CONDIA_TCE.CODLO, CONDIA_TCE.CDFUNCAO, CONDIA_TCE.CDSUBFUNCAO, CONDIA_TCE.CDPROGRAMA, CONDIA_TCE.CDPROJATIV, CONDIA_TCE.CDACAO,  CAST(COALESCE(CONDIA_TCE.FONGRUPO,1) AS INTEGER), CAST(COALESCE(CONDIA_TCE.FONCODIGO,'00') AS VARCHAR(2)), CONDIA_TCE.FORN_IDENT, CONDIA_TCE.FORN_TIPO, CASE WHEN CONDIA_TCE.ANO_RESTO = (SELECT CADCLI.MEXER FROM CADCLI) THEN '10000' ELSE '2'||CONDIA_TCE.ANO_RESTO END "},
    {21,
     "CONDIA_TCE.UG,CONDIA_TCE.BALCO, CONDIA_TCE.FORN_IDENT, CONDIA_TCE.FORN_TIPO,  CAST(COALESCE(CONDIA_TCE.FONGRUPO,1) AS INTEGER) AS FONGRUPO,  CAST(COALESCE(CONDIA_TCE.FONCODIGO,'00') AS VARCHAR(2)) AS FONCODIGO ",
     "CONDIA_TCE.UG,CONDIA_TCE.BALCO, CONDIA_TCE.FORN_IDENT, CONDIA_TCE.FORN_TIPO,  CAST(COALESCE(CONDIA_TCE.FONGRUPO,1) AS INTEGER),  CAST(COALESCE(CONDIA_TCE.FONCODIGO,'00') AS VARCHAR(2)) "},
};

const char* const kIndicadorS = "CONDIA_TCE.UG,CONDIA_TCE.BALCO, COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN) AS ISF ";
const char* const kIndicadorG = "CONDIA_TCE.UG||CONDIA_TCE.BALCO||COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN)";
const char* const kTipoRecursoS = "CASE WHEN CONDIA_TCE.ANO_RESTO = (SELECT CADCLI.MEXER FROM CADCLI) THEN '10000' ELSE '2'||CONDIA_TCE.ANO_RESTO END AS  TIPORECURSO ";
const char* const kTipoRecursoG = "CASE WHEN CONDIA_TCE.ANO_RESTO = (SELECT CADCLI.MEXER FROM CADCLI) THEN '10000' ELSE '2'||CONDIA_TCE.ANO_RESTO END ";
const char* const kDocumento = "CONDIA_TCE.NDOC, CONDIA_TCE.ANO_DOC ";

QVariant chaveIndicador()
{
    return QStringList{QStringLiteral("UG"), QStringLiteral("BALCO"), QStringLiteral("ISF")};
}

QVariant minasGerais(int tipo, const QString& formato)
{
    if (tipo == 0) {
        if (formato == QLatin1String("A"))
            return chaveIndicador();
        if (formato == QLatin1String("S"))
            return QString::fromLatin1(kIndicadorS);
        return {};
    }
    for (const ListaMG& l : kMG) {
        if (l.tipo != tipo)
            continue;
        const QString tces = QString::fromLatin1(l.tces), tceg = QString::fromLatin1(l.tceg);
        if (formato == QLatin1String("TCES"))
            return tces;
        if (formato == QLatin1String("TCEG"))
            return tceg;
        // Outside the court's terms type 11 names the unit by its own code
        // and type 20 the document instead of the year of origin.
        const bool select = formato == QLatin1String("S");
        if (!select && formato != QLatin1String("G"))
            return {};
        QString lista = select ? tces : tceg;
        if (tipo == 11)
            lista.replace(QStringLiteral("TABUNIDADE.CODTCE"), QStringLiteral("CONDIA_TCE.CODLO"));
        else if (tipo == 20)
            lista.replace(QString::fromLatin1(select ? kTipoRecursoS : kTipoRecursoG), QString::fromLatin1(kDocumento));
        return lista;
    }
    return {};
}

QVariant independente(const QString& formato)
{
    if (formato == QLatin1String("A"))
        return chaveIndicador();
    if (formato == QLatin1String("S"))
        return QString::fromLatin1(kIndicadorS);
    if (formato == QLatin1String("G"))
        return QString::fromLatin1(kIndicadorG);
    return {};
}

bool temConjuntoProprio(const QString& uf)
{
    for (const char* e : {"AM", "MG", "RO", "MT", "PA", "PB", "PI", "RR", "PE", "SP", "BA", "PR"})
        if (uf == QLatin1String(e))
            return true;
    return false;
}

} // namespace

QVariant camposContaCorrente(const QString& ufPlano, const QString& /*exercicio*/, int tipo, const QString& formato)
{
    if (ufPlano == QLatin1String("MG"))
        return minasGerais(tipo, formato);
    if (!temConjuntoProprio(ufPlano))
        return independente(formato);
    // The sets of the other states are not used by this system: only their
    // indicator breakdown is answered.
    if (tipo == 0 && formato != QLatin1String("TCES") && formato != QLatin1String("TCEG"))
        return independente(formato);
    return {};
}

} // namespace sicom::pcasp
