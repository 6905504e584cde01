/*
  PCASP database (TCE_PCASP.FDB), shared by every client of the
  installation: how each state applies the public-sector chart of accounts,
  per fiscal year. Years are kept as four-character text.
*/

-- One row per state: whether it follows the standard (national) sets of
-- revenue, expense and chart, and the first year in which it uses the PCASP.
CREATE TABLE ESTADOS_PCASP (
    UF                      CHAR(2) NOT NULL,
    NOME                    VARCHAR(40),
    UTILIZA_RECEITA_PADRAO  CHAR(1) DEFAULT 'N',
    UTILIZA_DESPESA_PADRAO  CHAR(1) DEFAULT 'N',
    UTILIZA_PLANO_PADRAO    CHAR(1) DEFAULT 'N',
    EXERC_INICIAL           CHAR(4),
    CONSTRAINT PK_ESTADOS_PCASP PRIMARY KEY (UF)
);

-- Accounting of a commitment per economic expense classification. CATEC is
-- the compact form (no points, the state's sub-breakdown at the end); the
-- filters are conditions on the journal's account, written with the
-- placeholder /*CONTA*/.
CREATE TABLE TABCATEC (
    UF               CHAR(2) NOT NULL,
    ANO              CHAR(4) NOT NULL,
    CATEC            VARCHAR(20) NOT NULL,
    NOME             VARCHAR(150),
    EMPENHO_DEBITO   VARCHAR(300),
    EMPENHO_CREDITO  VARCHAR(300),
    CONTA_VARIACAO   VARCHAR(20),
    CONTA_COMPETEN   VARCHAR(20),
    CONSTRAINT PK_TABCATEC PRIMARY KEY (UF, ANO, CATEC)
);

-- Accounting of revenue per revenue code (CODRE without points).
CREATE TABLE TABRECEITA (
    UF               CHAR(2) NOT NULL,
    ANO              CHAR(4) NOT NULL,
    CODRE            VARCHAR(20) NOT NULL,
    NOME             VARCHAR(150),
    FILTRO_VARIACAO  VARCHAR(300),
    FILTRO_COMPETEN  VARCHAR(300),
    CONTA_VARIACAO   VARCHAR(20),
    CONTA_COMPETEN   VARCHAR(20),
    CONSTRAINT PK_TABRECEITA PRIMARY KEY (UF, ANO, CODRE)
);

-- Accounts moved by each accounting event, in order (GRUPO); D_C tells
-- whether the account is debited or credited.
CREATE TABLE GRUPO (
    UF         CHAR(2) NOT NULL,
    ANO        CHAR(4) NOT NULL,
    EVENTO     VARCHAR(10) NOT NULL,
    GRUPO      INTEGER NOT NULL,
    CONTA      VARCHAR(20) NOT NULL,
    D_C        CHAR(1) NOT NULL,
    DESCRICAO  VARCHAR(150),
    CONSTRAINT PK_GRUPO PRIMARY KEY (UF, ANO, EVENTO, GRUPO)
);

-- Auxiliary files distributed with the database.
CREATE TABLE ARQ_AUX (
    CODIGO   INTEGER NOT NULL,
    NOMEARQ  VARCHAR(100) NOT NULL,
    DADOS    BLOB SUB_TYPE TEXT,
    CONSTRAINT PK_ARQ_AUX PRIMARY KEY (CODIGO)
);
CREATE UNIQUE INDEX UK_ARQ_AUX_NOMEARQ ON ARQ_AUX (NOMEARQ);
