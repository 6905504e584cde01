/*
  Year's accounting database (KEPL<year>.FDB).

  Tables of the accounting product that the remittance generators and the
  registries read or write. Codes that the product compares as text ('01',
  'S', '3211...') are CHAR/VARCHAR; record numbers and keys are integers;
  amounts are NUMERIC(15,2). The default character set (WIN1252) is given
  when the database is created.
*/

-- ---------------------------------------------------------------------------
-- Client record, entities, parameters and people
-- ---------------------------------------------------------------------------

-- The single client record: the municipality's body that owns the database.
CREATE TABLE CADCLI (
    MEXER       CHAR(4) NOT NULL,          -- fiscal year of the database
    CLNT1       VARCHAR(80),               -- client name
    CLNT2       VARCHAR(80),               -- second line of the name (department)
    CGC         VARCHAR(18),               -- CNPJ, as typed (with punctuation)
    ENDERE      VARCHAR(60),               -- address
    BAIRRO      VARCHAR(40),
    CIDADE      VARCHAR(60),
    EST         CHAR(2),                   -- state
    CEP         VARCHAR(9),
    FONE        VARCHAR(20),
    HABITANTES  INTEGER,
    PCASP       CHAR(1) DEFAULT 'S',       -- 'S' when the chart of accounts is the PCASP
    BLOQBANCO   CHAR(1) DEFAULT 'N',       -- 'S' while the database is blocked for maintenance
    BLOQNOME    VARCHAR(40),
    BLOQMSG     VARCHAR(200),
    LOGO        BLOB SUB_TYPE 0,           -- the client's emblem, printed on reports
    CONSTRAINT PK_CADCLI PRIMARY KEY (MEXER)
);

-- Accounting entities (prefeitura, câmara, autarchies, funds).
CREATE TABLE TABEMPRESA (
    EMPRESA        INTEGER NOT NULL,
    NOME           VARCHAR(80),
    TIPO           SMALLINT,                -- kind of entity: 1 prefeitura, 2 câmara, ...
    CGC            VARCHAR(18),
    ENDERECO       VARCHAR(80),
    BAIRRO         VARCHAR(50),
    CEP            VARCHAR(9),
    FONE           VARCHAR(20),
    FAX            VARCHAR(20),
    EMAIL_EMPRESA  VARCHAR(60),
    CODAUDESP      VARCHAR(10),             -- organ code at the court of accounts
    CODIGO_ORG     VARCHAR(10),             -- default budget organ
    COD_UNID       VARCHAR(10),             -- default budget unit
    CONTEMPLA_MG   CHAR(1),
    PERC_MG        NUMERIC(15,2),
    -- manager of the organ
    NOME_GESTOR        VARCHAR(60),
    CPF_GESTOR         VARCHAR(14),
    RG_GESTOR          VARCHAR(14),
    RG_EMISSOR_GESTOR  VARCHAR(10),
    END_GESTOR         VARCHAR(60),
    BAIRRO_GESTOR      VARCHAR(40),
    CIDADE_GESTOR      VARCHAR(60),
    UF_GESTOR          CHAR(2),
    CEP_GESTOR         VARCHAR(9),
    FONE_GESTOR        VARCHAR(20),
    EMAIL_GESTOR       VARCHAR(60),
    CARGO_GESTOR       VARCHAR(50),
    INIMANDATO_GESTOR  DATE,
    FIMMANDATO_GESTOR  DATE,
    -- authority
    NOME_AUTORID          VARCHAR(60),
    CPF_AUTORID           VARCHAR(14),
    RG_AUTORID            VARCHAR(14),
    RG_EMISSOR_AUTORID    VARCHAR(10),
    END_AUTORID           VARCHAR(60),
    BAIRRO_AUTORID        VARCHAR(40),
    CIDADE_AUTORID        VARCHAR(60),
    UF_AUTORID            CHAR(2),
    CEP_AUTORID           VARCHAR(9),
    FONE_AUTORID          VARCHAR(20),
    FILIACAO_AUTORID      VARCHAR(80),
    EMAIL_AUTORID         VARCHAR(60),
    CARGO_AUTORID         VARCHAR(50),
    INIMANDATO_AUTORIDADE DATE,
    FIMMANDATO_AUTORIDADE DATE,
    -- accountant
    NOME_CONT            VARCHAR(60),
    CPF_CONT             VARCHAR(14),
    RG_CONT              VARCHAR(14),
    RG_EMISSOR_CONT      VARCHAR(10),
    FONE_CONT            VARCHAR(20),
    END_CONT             VARCHAR(60),
    BAIRRO_CONT          VARCHAR(40),
    CEP_CONT             VARCHAR(9),
    FILIACAO_CONT        VARCHAR(80),
    EMAIL_CONT           VARCHAR(60),
    CRC_CONT             VARCHAR(20),
    CRC_CONT_UF          CHAR(2),
    CARGO_CONTADOR       VARCHAR(50),
    INIMANDATO_CONTADOR  DATE,
    FIMMANDATO_CONTADOR  DATE,
    -- treasurer
    NOME_TESOU             VARCHAR(60),
    CPF_TESOU              VARCHAR(14),
    RG_TESOU               VARCHAR(14),
    RG_EMISSOR_TESOU       VARCHAR(10),
    FONE_TESOU             VARCHAR(20),
    END_TESOU              VARCHAR(60),
    BAIRRO_TESOU           VARCHAR(40),
    CEP_TESOU              VARCHAR(9),
    FILIACAO_TESOU         VARCHAR(80),
    EMAIL_TESOU            VARCHAR(60),
    CARGO_TESOU            VARCHAR(50),
    INIMANDATO_TESOUREIRO  DATE,
    FIMMANDATO_TESOUREIRO  DATE,
    -- expense authoriser
    NOME_ORDENA           VARCHAR(60),
    CPF_ORDENA            VARCHAR(14),
    RG_ORDENA             VARCHAR(14),
    RG_EMISSOR_ORDENA     VARCHAR(10),
    FONE_ORDENA           VARCHAR(20),
    END_ORDENA            VARCHAR(60),
    BAIRRO_ORDENA         VARCHAR(40),
    CEP_ORDENA            VARCHAR(9),
    FILIACAO_ORDENA       VARCHAR(80),
    EMAIL_ORDENA          VARCHAR(60),
    CARGO_ORDENA          VARCHAR(50),
    MATR_ORDENA           VARCHAR(30),
    INIMANDATO_ORDENADOR  DATE,
    FIMMANDATO_ORDENADOR  DATE,
    -- finance secretary
    NOME_FINAN           VARCHAR(60),
    CPF_FINAN            VARCHAR(14),
    RG_FINAN             VARCHAR(14),
    RG_EMISSOR_FINAN     VARCHAR(10),
    FONE_FINAN           VARCHAR(20),
    END_FINAN            VARCHAR(60),
    BAIRRO_FINAN         VARCHAR(40),
    CEP_FINAN            VARCHAR(9),
    FILIACAO_FINAN       VARCHAR(80),
    EMAIL_FINAN          VARCHAR(60),
    CARGO_FINAN          VARCHAR(50),
    INIMANDATO_FINANCAS  DATE,
    FIMMANDATO_FINANCAS  DATE,
    CONSTRAINT PK_TABEMPRESA PRIMARY KEY (EMPRESA)
);

-- Parameters of the product's modules.
CREATE TABLE CONFIG_KEPL (
    MODULO          VARCHAR(20) NOT NULL,
    PARAMETRO       VARCHAR(40) NOT NULL,
    DESCRICAO       VARCHAR(200),
    VALOR           VARCHAR(200),
    TIPO            VARCHAR(10),           -- 'TEXTO', 'NUMERO', 'S/N', ...
    VALORESVALIDOS  VARCHAR(200),
    DETALHAMENTO    VARCHAR(1000),
    CONSTRAINT PK_CONFIG_KEPL PRIMARY KEY (MODULO, PARAMETRO)
);

-- People responsible for each entity, by kind of post (TIPO_RELAT).
CREATE TABLE RESPONSAVEIS (
    EMPRESA             INTEGER NOT NULL,
    CODIGO              INTEGER NOT NULL,
    NOME                VARCHAR(60),
    CARGO               VARCHAR(50),
    RG                  VARCHAR(14),
    ORGAO_EXP           VARCHAR(10),
    CPF                 VARCHAR(14),
    ENDERECO            VARCHAR(50),
    NUMERO              VARCHAR(4),
    COMPLEMENTO         VARCHAR(50),
    BAIRRO              VARCHAR(30),
    MUNICIPIO           VARCHAR(60),
    ESTADO              CHAR(2),
    CEP                 VARCHAR(8),
    DDDFONE             VARCHAR(2),
    FONE                VARCHAR(8),
    FILIACAO            VARCHAR(40),
    DATA_INICIO         DATE,
    DATA_FIM            DATE,
    EMAIL               VARCHAR(50),
    ATIVO               CHAR(1),
    MATRICULA           VARCHAR(30),
    TIPO_RESP           VARCHAR(30),
    TIPO_RELAT          VARCHAR(30),       -- GESTOR, CONTADOR, ORDENADOR, TESOUREIRO, ...
    CRC                 VARCHAR(20),
    UF_CRC              CHAR(2),
    CNPJ_EMPRESA_TERC   VARCHAR(18),
    RAZAO_EMPRESA_TERC  VARCHAR(80),
    PROVIMENTO          VARCHAR(22),
    DATA_ALTERA         DATE,
    CONSTRAINT PK_RESPONSAVEIS PRIMARY KEY (CODIGO),
    CONSTRAINT FK_RESPONSAVEIS_TABEMPRESA FOREIGN KEY (EMPRESA) REFERENCES TABEMPRESA (EMPRESA)
);
CREATE INDEX IX_RESPONSAVEIS_RELAT ON RESPONSAVEIS (EMPRESA, TIPO_RELAT);

-- Expense authorisers by period and operation ('1' commitment, '2'
-- liquidation, '3' payment).
CREATE TABLE ORDENPER (
    CODPER         INTEGER NOT NULL,
    EMPRESA        INTEGER NOT NULL,
    PERINICI       DATE NOT NULL,
    PERFINAL       DATE NOT NULL,
    TIPO_OPERACAO  CHAR(1) NOT NULL,
    CPF            VARCHAR(14),
    NOME           VARCHAR(60),
    CARGO          VARCHAR(50),
    CONSTRAINT PK_ORDENPER PRIMARY KEY (CODPER),
    CONSTRAINT FK_ORDENPER_TABEMPRESA FOREIGN KEY (EMPRESA) REFERENCES TABEMPRESA (EMPRESA)
);
CREATE INDEX IX_ORDENPER_PERIODO ON ORDENPER (EMPRESA, TIPO_OPERACAO, PERINICI);

-- Suppliers, creditors and persons: CODTIP '01' legal person (CNPJ in
-- INSMF), '02' natural person (CPF in INSMF), '03' other.
CREATE TABLE DESFOR (
    CODIF       VARCHAR(10) NOT NULL,
    NOME        VARCHAR(100),
    CODTIP      CHAR(2),
    INSMF       VARCHAR(18),
    INSES       VARCHAR(20),               -- state registration
    INEST       VARCHAR(30),               -- state registration, as the procurement screens keep it
    NOM_FANT    VARCHAR(100),              -- trade name (the social object of a company's qualification)
    INSCIM      VARCHAR(30),               -- municipal registration
    ENDERECO    VARCHAR(60),
    BAIRRO      VARCHAR(40),
    CIDADE      VARCHAR(60),
    UF          CHAR(2),
    CEP         VARCHAR(9),
    CEPCI       VARCHAR(60),               -- name of the city of the postal code
    FONE        VARCHAR(20),
    EMAIL       VARCHAR(60),
    BANCO       CHAR(3),
    AGENCIA     VARCHAR(10),
    CONTA       VARCHAR(20),
    DT_INSERIR  DATE,
    DT_ALTERAR  DATE,
    CONSTRAINT PK_DESFOR PRIMARY KEY (CODIF)
);
CREATE INDEX IX_DESFOR_INSMF ON DESFOR (INSMF);
-- Month filters: suppliers registered or changed in the month.
CREATE INDEX IX_DESFOR_DT_INSERIR ON DESFOR (DT_INSERIR);
CREATE INDEX IX_DESFOR_DT_ALTERAR ON DESFOR (DT_ALTERAR);

-- Partners of a company (CODIF) registered as persons (CODIF_SOCIO), with the
-- company's registration at the commercial board. CARGOSOCIO is the kind of
-- participation in the court's codes ('1', '2', '3').
CREATE TABLE DESFOR_SOCIOS (
    CODIF          VARCHAR(10) NOT NULL,
    CODIF_SOCIO    VARCHAR(10) NOT NULL,
    CARGOSOCIO     CHAR(1),
    DT_JUNTACOMER  DATE,
    NUMREGISTRO    VARCHAR(20),
    CONSTRAINT PK_DESFOR_SOCIOS PRIMARY KEY (CODIF, CODIF_SOCIO),
    CONSTRAINT FK_DESFOR_SOCIOS_DESFOR FOREIGN KEY (CODIF) REFERENCES DESFOR (CODIF)
);

-- Certificates presented by a supplier; the kind is told by a marker in the
-- description ("(INSS)", "(FGTS)", "(CNDT)", "(CVM)").
CREATE TABLE DESFORCRC (
    CODIF         VARCHAR(10) NOT NULL,
    DESCCERTIDAO  VARCHAR(100),
    DOCNUMCRC     VARCHAR(30),
    DATAEMICRC    DATE,
    DATAFIM       DATE,
    CONSTRAINT FK_DESFORCRC_DESFOR FOREIGN KEY (CODIF) REFERENCES DESFOR (CODIF)
);
CREATE INDEX IX_DESFORCRC_CODIF ON DESFORCRC (CODIF);

-- Kinds of certificate asked of suppliers.
CREATE TABLE DESFORCRC_PADRAO (
    CODIGO  INTEGER NOT NULL,
    DESCR   VARCHAR(100),
    CONSTRAINT PK_DESFORCRC_PADRAO PRIMARY KEY (CODIGO)
);

-- Catalogue of goods and services.
CREATE TABLE CADEST (
    CADPRO     VARCHAR(20) NOT NULL,
    DISC1      VARCHAR(1024),
    UNID1      VARCHAR(10),
    GRUPO      VARCHAR(10),
    DTAINSERE  DATE,
    DTAALT     DATE,
    -- Kind of product for the fleet: 'C' fuel (TIPOCOMB 'A' ethanol, 'G'
    -- petrol, 'D' diesel), 'L' lubricant, 'P' part, 'E' equipment, 'S' service.
    TIPOPRO    CHAR(1),
    TIPOCOMB   CHAR(1),
    CONSTRAINT PK_CADEST PRIMARY KEY (CADPRO)
);
-- Month filters: items registered or changed in the month.
CREATE INDEX IX_CADEST_DTAINSERE ON CADEST (DTAINSERE);
CREATE INDEX IX_CADEST_DTAALT ON CADEST (DTAALT);

-- ---------------------------------------------------------------------------
-- Budget classification and expense records
-- ---------------------------------------------------------------------------

-- Economic classification of expense (category, group, modality, element,
-- sub-element); TIPO_CAT 'S' synthetic, 'A' analytical.
CREATE TABLE TABCATEC (
    CATEGORIA   CHAR(1) NOT NULL,
    GRUPO       CHAR(1) NOT NULL,
    MODALIDADE  CHAR(2) NOT NULL,
    ELEMENTO    CHAR(2) NOT NULL,
    DESDOBRO    CHAR(2) NOT NULL,
    CATEC       VARCHAR(20),               -- dotted form, 3.3.90.30.16
    NOME        VARCHAR(120),
    TIPO_CAT    CHAR(1),
    CONSTRAINT PK_TABCATEC PRIMARY KEY (CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO)
);

-- Extra-budget types kept for the court (type, subtype, breakdown).
CREATE TABLE TIPO_EXTRA (
    CODIGO          INTEGER NOT NULL,
    CODTIPO         SMALLINT,
    CODSUBTIPO      SMALLINT,
    CODDESDSUBTIPO  SMALLINT,
    DESCR_SUBTIPO   VARCHAR(100),
    DESCR_DESDOBRA  VARCHAR(100),
    CODIGO_TCE      VARCHAR(10),
    CONSTRAINT PK_TIPO_EXTRA PRIMARY KEY (CODIGO)
);

-- Extra-budget records (deposits, consignations, treasury debts).
-- VINGRUPO and VINCODIGO: the source of funds tied to the record.
CREATE TABLE EXTRA (
    EXTRA          INTEGER NOT NULL,
    EMPRESA        INTEGER NOT NULL,
    NOME           VARCHAR(100),
    BALCO          VARCHAR(20),
    COD_TIPOEXTRA  INTEGER,
    DESCRICAO      VARCHAR(200),
    VINGRUPO       SMALLINT,
    VINCODIGO      CHAR(2),
    CONSTRAINT PK_EXTRA PRIMARY KEY (EXTRA),
    CONSTRAINT FK_EXTRA_TABEMPRESA FOREIGN KEY (EMPRESA) REFERENCES TABEMPRESA (EMPRESA),
    CONSTRAINT FK_EXTRA_TIPO_EXTRA FOREIGN KEY (COD_TIPOEXTRA) REFERENCES TIPO_EXTRA (CODIGO)
);

-- Budget units; CODLO is power, organ and unit, two characters each.
CREATE TABLE TABUNIDADE (
    CODLO    CHAR(6) NOT NULL,
    PODER    CHAR(2) NOT NULL,
    ORGAO    CHAR(2) NOT NULL,
    UNIDADE  CHAR(2) NOT NULL,
    NOME     VARCHAR(100),
    CODTCE   VARCHAR(10),                   -- the unit's code at the court
    CODAUDESP VARCHAR(10),                 -- kind of fund of a fund's unit: 1 to 4; empty for the others
    CONSTRAINT PK_TABUNIDADE PRIMARY KEY (CODLO)
);

-- Expense records ("fichas"): budget allocations (EXTRA 'N') and the
-- extra-budget records that receive withholdings (EXTRA 'S').
CREATE TABLE DESDIS (
    FICHA        INTEGER NOT NULL,
    EMPRESA      INTEGER NOT NULL,
    EXTRA        CHAR(1) DEFAULT 'N' NOT NULL,
    PODER        CHAR(2),
    ORGAO        CHAR(2),
    UNIDADE      CHAR(2),
    CODLO        CHAR(6),                   -- PODER || ORGAO || UNIDADE
    FUNCAO       CHAR(2),
    SUBFUNCAO    CHAR(3),
    PROGRAMA     CHAR(4),
    PROJATIV     CHAR(4),
    CATEGORIA    CHAR(1),
    GRUPO        CHAR(1),
    MODALIDADE   CHAR(2),
    ELEMENTO     CHAR(2),
    DESDOBRO     CHAR(2),
    FONGRUPO     SMALLINT,                  -- 1 current year, 2 earlier years
    FONCODIGO    CHAR(2),
    BALCO        VARCHAR(20),               -- accounting account of the record
    RPROC        CHAR(1),                   -- carried-over expense: 'S' processed, 'N' unprocessed
    FICHA_EXTRA  INTEGER,
    NOME         VARCHAR(100),
    VALOR        NUMERIC(15,2) DEFAULT 0,   -- initial allocation
    DOTAC        NUMERIC(15,2) DEFAULT 0,   -- allocation of the budget law; 0 for a record opened by a special credit
    CREDITO      CHAR(2),                   -- kind of credit: 'OR' ordinary (or NULL), 'ES' special, 'EX' extraordinary
    FUNDO        INTEGER,                   -- fund the record belongs to
    CFPRO        VARCHAR(16),               -- function.subfunction.programme.action, 04.122.0002.2002
    CATEC        VARCHAR(20),               -- nature of expense in its dotted form (TABCATEC.CATEC)
    CONSTRAINT PK_DESDIS PRIMARY KEY (FICHA),
    CONSTRAINT FK_DESDIS_TABEMPRESA FOREIGN KEY (EMPRESA) REFERENCES TABEMPRESA (EMPRESA),
    CONSTRAINT FK_DESDIS_EXTRA FOREIGN KEY (FICHA_EXTRA) REFERENCES EXTRA (EXTRA)
);
CREATE INDEX IX_DESDIS_EMPRESA ON DESDIS (EMPRESA, EXTRA);

-- Bank and treasury accounts. BALCO '3111...' cash, '3114...' investments.
CREATE TABLE DESCON (
    CONTA           INTEGER NOT NULL,
    EMPRESA         INTEGER NOT NULL,
    BALCO           VARCHAR(20),
    CODIGO_TCE      VARCHAR(20),
    NOME_COMPLETO   VARCHAR(100),
    BANCO           CHAR(3),
    AGENCIA         VARCHAR(10),
    AGENCIA_XML     VARCHAR(6),
    DVAGENCIA_XML   VARCHAR(2),
    CONTA_XML       VARCHAR(12),
    DV_CONTA_XML    VARCHAR(2),
    TIPOAPLICMG     VARCHAR(2),
    FONGRUPO        SMALLINT,
    FONCODIGO       CHAR(2),
    DTLAN           DATE,                   -- creation of the account
    CONSTRAINT PK_DESCON PRIMARY KEY (CONTA),
    CONSTRAINT FK_DESCON_TABEMPRESA FOREIGN KEY (EMPRESA) REFERENCES TABEMPRESA (EMPRESA)
);

-- ---------------------------------------------------------------------------
-- Budget revenue
-- ---------------------------------------------------------------------------

-- The entity's revenue codes and their names. A code keeps the court's
-- nature in its first ten characters ('1112.02.00'), or thirteen for a
-- deduction from revenue ('9517.21.01.02'), and may detail it further.
-- CODRE_ORIGEM is the court's revenue code the budget reports it under,
-- dotted ('1112.02.00'; a deduction with its two digits in front,
-- '951721.01.02').
CREATE TABLE RECTAB (
    CODRE         VARCHAR(20) NOT NULL,
    NOMRE         VARCHAR(200),
    CODRE_ORIGEM  VARCHAR(20),
    CONSTRAINT PK_RECTAB PRIMARY KEY (CODRE)
);

-- Revenue records ("fichas") of each entity: a revenue code with its source
-- of funds. COD_TCE is the court's revenue code, digits only ('17210102');
-- a code beginning with '9' is a deduction from revenue. EXTRA 'S' marks
-- the extra-budget records, FICHA_EXTRA the extra-budget record (EXTRA) one
-- of them receives. A code removed from RECTAB leaves its records without a
-- name.
CREATE TABLE RECDIS (
    FICHA        INTEGER NOT NULL,
    EMPRESA      INTEGER NOT NULL,
    CODRE        VARCHAR(20),
    COD_TCE      VARCHAR(20),
    EXTRA        CHAR(1) DEFAULT 'N' NOT NULL,
    FONGRUPO     SMALLINT,                 -- 1 current year, 2 earlier years
    FONCODIGO    CHAR(2),
    FICHA_EXTRA  INTEGER,
    CONSTRAINT PK_RECDIS PRIMARY KEY (FICHA),
    CONSTRAINT FK_RECDIS_TABEMPRESA FOREIGN KEY (EMPRESA) REFERENCES TABEMPRESA (EMPRESA),
    CONSTRAINT FK_RECDIS_EXTRA FOREIGN KEY (FICHA_EXTRA) REFERENCES EXTRA (EXTRA)
);
CREATE INDEX IX_RECDIS_EMPRESA ON RECDIS (EMPRESA, EXTRA);

-- Updates of the revenue estimate: a positive VALOR raises, a negative one
-- lowers the estimate of the record FICHA.
CREATE TABLE RECALP (
    CODIGO     INTEGER NOT NULL,
    FICHA      INTEGER NOT NULL,
    DTLAN      DATE NOT NULL,
    VALOR      NUMERIC(15,2) NOT NULL,
    HISTORICO  VARCHAR(200),
    CONSTRAINT PK_RECALP PRIMARY KEY (CODIGO),
    CONSTRAINT FK_RECALP_RECDIS FOREIGN KEY (FICHA) REFERENCES RECDIS (FICHA)
);
CREATE INDEX IX_RECALP_DTLAN ON RECALP (DTLAN);

-- Receipt orders: the document of money received into an account.
-- TRANSFENTIDADE is the entity that sent a financial transfer received
-- (the prefeitura's monthly transfer to the chamber), NULL otherwise.
CREATE TABLE ORDCRE (
    ORDCRE          INTEGER NOT NULL,
    EMPRESA         INTEGER NOT NULL,
    DTLAN           DATE NOT NULL,
    TRANSFENTIDADE  INTEGER,
    HISTORICO       VARCHAR(200),
    CONSTRAINT PK_ORDCRE PRIMARY KEY (ORDCRE),
    CONSTRAINT FK_ORDCRE_TABEMPRESA FOREIGN KEY (EMPRESA) REFERENCES TABEMPRESA (EMPRESA),
    CONSTRAINT FK_ORDCRE_TRANSFENTIDADE FOREIGN KEY (TRANSFENTIDADE) REFERENCES TABEMPRESA (EMPRESA)
);

-- Revenue collected, one row per receipt order (ORDCRE, the treasury
-- ledger's ORDCAI.ORDCRE) into the bank or cash account CONTA. A negative
-- VAREC is a reversal, or the share a deduction takes: FICHADEDUZ is then
-- the revenue record the deduction reduces. Extra-budget receipts (a record
-- of EXTRA 'S': withholdings, deposits) are dated by DTREC and described by
-- HISTO; a withholding moves no money and has no receipt order.
CREATE TABLE RECEIT (
    CODIGO      INTEGER NOT NULL,
    ORDCRE      INTEGER,
    FICHA       INTEGER NOT NULL,
    FICHADEDUZ  INTEGER,
    CONTA       INTEGER,
    DTLAN       DATE NOT NULL,
    DTREC       DATE,
    VAREC       NUMERIC(15,2) NOT NULL,
    HISTO       VARCHAR(1000),
    CONSTRAINT PK_RECEIT PRIMARY KEY (CODIGO),
    CONSTRAINT FK_RECEIT_ORDCRE FOREIGN KEY (ORDCRE) REFERENCES ORDCRE (ORDCRE),
    CONSTRAINT FK_RECEIT_RECDIS FOREIGN KEY (FICHA) REFERENCES RECDIS (FICHA),
    CONSTRAINT FK_RECEIT_DEDUZ FOREIGN KEY (FICHADEDUZ) REFERENCES RECDIS (FICHA),
    CONSTRAINT FK_RECEIT_DESCON FOREIGN KEY (CONTA) REFERENCES DESCON (CONTA)
);
-- Month filters: the revenue of the month.
CREATE INDEX IX_RECEIT_DTLAN ON RECEIT (DTLAN);
CREATE INDEX IX_RECEIT_DTREC ON RECEIT (DTREC);
CREATE INDEX IX_RECEIT_ORDCRE ON RECEIT (ORDCRE);

-- ---------------------------------------------------------------------------
-- Budget changes
-- ---------------------------------------------------------------------------

-- Decrees that change the expense budget, with the law that authorises them.
CREATE TABLE CADDECRETO (
    DECRETO    VARCHAR(15) NOT NULL,
    DTLAN      DATE,                       -- date of the decree
    LEI        VARCHAR(15),
    DTLEI      DATE,
    HISTORICO  VARCHAR(1000),
    CONSTRAINT PK_CADDECRETO PRIMARY KEY (DECRETO)
);

-- Movements of the budget changes: a positive VALOR raises, a negative one
-- lowers the allocation of the expense record FICHA. IE is the kind of
-- change: 1 annulment of allocations, 2 excess collection, 3 financial
-- surplus, 4 credit operation, 5 other origins, 8 reallocation, 9
-- transposition.
CREATE TABLE DESALD (
    CODIGO   INTEGER NOT NULL,
    DECRETO  VARCHAR(15),
    FICHA    INTEGER NOT NULL,
    DTLAN    DATE NOT NULL,
    VALOR    NUMERIC(15,2) NOT NULL,
    IE       SMALLINT,
    CONSTRAINT PK_DESALD PRIMARY KEY (CODIGO),
    CONSTRAINT FK_DESALD_DESDIS FOREIGN KEY (FICHA) REFERENCES DESDIS (FICHA)
);
-- Month filters: the changes of the month.
CREATE INDEX IX_DESALD_DTLAN ON DESALD (DTLAN);

-- ---------------------------------------------------------------------------
-- Contracts and procurement processes
-- ---------------------------------------------------------------------------

-- Procurement processes. LICIT is the modality as the purchase module names
-- it ('PREGÃO PRESENCIAL', 'MAT / SERV - CONVITE', 'OBRA TOMADA', 'DISPENSA', ...);
-- COMP '3' marks a process that is complete.
CREATE TABLE CADLIC (
    NUMLIC         INTEGER NOT NULL,
    EMPRESA        INTEGER,
    PROCLIC        VARCHAR(10),             -- NNNNNN/YY
    LICIT          VARCHAR(40),             -- modality
    DISCR          VARCHAR(500),            -- object
    DATAE          DATE,                    -- opening, date of the notice
    DTHOM          DATE,                    -- homologation
    COMP           CHAR(1),
    EXECUCAO_OBRA  CHAR(1),
    NUMPRO         VARCHAR(10),             -- number within the modality
    REGISTROPRECO  CHAR(1),                 -- 'S' price registration
    DTREAL         DATE,                    -- session: documents received, bids judged
    DISCR7         VARCHAR(60),             -- judgement criterion ('Menor Preco - GLOBAL', ...)
    ESPECIETCE     CHAR(1),                 -- nature of the object: '1' works and engineering services
    PRAZOEXTP      CHAR(1),                 -- unit of the execution term: 'M' months, 'D' days
    PRAZOEX        INTEGER,                 -- execution term
    DISCR9         VARCHAR(200),            -- form of payment
    MICROEMPRESA   CHAR(1),                 -- treatment of small companies: '0' none, '1' exclusive, '2' other
    DECRETO        VARCHAR(10),             -- municipal decree that regulates the process
    DTDECRETO      DATE,
    DTPUBDECRETO   DATE,
    DTENV          DATE,                    -- qualification of the bidders
    DTADJ          DATE,                    -- adjudication
    DTORD          DATE,                    -- opening order; of an adhesion, the date of the registration's minutes
    CARONA         CHAR(1),                 -- 'S' adhesion to another body's price registration
    DETALHE        VARCHAR(1000),           -- details of the object: the justification of a dispensation
    CHAMADAPUB     CHAR(1),                 -- public call
    CONSTRAINT PK_CADLIC PRIMARY KEY (NUMLIC),
    CONSTRAINT FK_CADLIC_TABEMPRESA FOREIGN KEY (EMPRESA) REFERENCES TABEMPRESA (EMPRESA)
);
-- Month filters: processes homologated, decrees signed in the month.
CREATE INDEX IX_CADLIC_DTHOM ON CADLIC (DTHOM);
CREATE INDEX IX_CADLIC_DTDECRETO ON CADLIC (DTDECRETO);

CREATE TABLE CADLICITACAO (
    NLICITACAO  INTEGER NOT NULL,
    NUMLIC      INTEGER NOT NULL,
    PROCLIC     VARCHAR(10),
    CONSTRAINT PK_CADLICITACAO PRIMARY KEY (NLICITACAO),
    CONSTRAINT FK_CADLICITACAO_CADLIC FOREIGN KEY (NUMLIC) REFERENCES CADLIC (NUMLIC)
);
CREATE INDEX IX_CADLICITACAO_NUMLIC ON CADLICITACAO (NUMLIC);

-- Cost centres of the purchase module, each in a budget unit. A vehicle of
-- the fleet is assigned to the cost centre that names its PLACA.
CREATE TABLE CENTROCUSTO (
    CODCCUSTO  INTEGER NOT NULL,
    EMPRESA    INTEGER,
    DESCR      VARCHAR(100),
    PODER      CHAR(2),
    ORGAO      CHAR(2),
    UNIDADE    CHAR(2),
    PLACA      VARCHAR(10),
    CONSTRAINT PK_CENTROCUSTO PRIMARY KEY (CODCCUSTO)
);
CREATE INDEX IX_CENTROCUSTO_PLACA ON CENTROCUSTO (PLACA);

-- Lots of a process. LOTELIC: four characters, then the lot number in four digits.
CREATE TABLE CADLOTELIC (
    NUMLIC     INTEGER NOT NULL,
    LOTELIC    VARCHAR(10) NOT NULL,
    DESCRICAO  VARCHAR(200),
    CONSTRAINT PK_CADLOTELIC PRIMARY KEY (NUMLIC, LOTELIC),
    CONSTRAINT FK_CADLOTELIC_CADLIC FOREIGN KEY (NUMLIC) REFERENCES CADLIC (NUMLIC)
);

-- Items planned in a process, with the expense record that pays them, the
-- cost centre that asked for them, their lot, the grouped item number, the
-- average price of the survey and the quantity.
CREATE TABLE CADPROLIC (
    NUMLIC     INTEGER NOT NULL,
    ITEM       INTEGER NOT NULL,
    CADPRO     VARCHAR(20),
    FICHA      INTEGER,
    ITEM_AG    INTEGER,
    CODCCUSTO  INTEGER,
    LOTELIC    VARCHAR(10),
    VAMED1     NUMERIC(15,4),
    QUAN1      NUMERIC(15,4),
    CONSTRAINT PK_CADPROLIC PRIMARY KEY (NUMLIC, ITEM),
    CONSTRAINT FK_CADPROLIC_CENTROCUSTO FOREIGN KEY (CODCCUSTO) REFERENCES CENTROCUSTO (CODCCUSTO),
    CONSTRAINT FK_CADPROLIC_CADLIC FOREIGN KEY (NUMLIC) REFERENCES CADLIC (NUMLIC),
    CONSTRAINT FK_CADPROLIC_CADEST FOREIGN KEY (CADPRO) REFERENCES CADEST (CADPRO),
    CONSTRAINT FK_CADPROLIC_DESDIS FOREIGN KEY (FICHA) REFERENCES DESDIS (FICHA)
);

-- Budget forecast of a process: the amount foreseen per expense record, with
-- the record's element and breakdown. Kept by the forecast registry; rows
-- have no key and are addressed by their values.
CREATE TABLE CADPRO_FICHA_PREVISTA (
    NUMLIC       INTEGER NOT NULL,
    FICHA        INTEGER NOT NULL,
    ELEMENTO     CHAR(2),
    DESDOBRO     CHAR(2),
    SUBDESDOBRO  VARCHAR(3),
    BALCO_TCE    VARCHAR(20),
    VALOR        NUMERIC(15,2),
    CONSTRAINT FK_CADPRO_FICHA_PREVISTA_CADLIC FOREIGN KEY (NUMLIC) REFERENCES CADLIC (NUMLIC),
    CONSTRAINT FK_CADPRO_FICHA_PREVISTA_DESDIS FOREIGN KEY (FICHA) REFERENCES DESDIS (FICHA)
);
CREATE INDEX IX_CADPRO_FICHA_PREVISTA_NUMLIC ON CADPRO_FICHA_PREVISTA (NUMLIC);

-- Price surveys of a process.
CREATE TABLE CADORC (
    NUMORC  VARCHAR(10) NOT NULL,
    NUMLIC  INTEGER,
    DTORC   DATE,
    CONSTRAINT PK_CADORC PRIMARY KEY (NUMORC),
    CONSTRAINT FK_CADORC_CADLIC FOREIGN KEY (NUMLIC) REFERENCES CADLIC (NUMLIC)
);
CREATE INDEX IX_CADORC_NUMLIC ON CADORC (NUMLIC);

-- Items of a price survey (ITEM is the process's item) with the quantity surveyed.
CREATE TABLE ICADORC (
    NUMORC  VARCHAR(10) NOT NULL,
    ITEM    INTEGER NOT NULL,
    QTD     NUMERIC(15,4),
    CONSTRAINT PK_ICADORC PRIMARY KEY (NUMORC, ITEM),
    CONSTRAINT FK_ICADORC_CADORC FOREIGN KEY (NUMORC) REFERENCES CADORC (NUMORC)
);

-- The suppliers' quotes of a survey item; GANHOU holds the CODIF of the
-- winning supplier and VLRGANHOU the winning price.
CREATE TABLE VCADORC (
    NUMORC     VARCHAR(10) NOT NULL,
    ITEM       INTEGER NOT NULL,
    CODIF      VARCHAR(10) NOT NULL,
    VLRGANHOU  NUMERIC(15,4),
    GANHOU     VARCHAR(10),
    CONSTRAINT PK_VCADORC PRIMARY KEY (NUMORC, ITEM, CODIF),
    CONSTRAINT FK_VCADORC_CADORC FOREIGN KEY (NUMORC) REFERENCES CADORC (NUMORC)
);

-- A survey item split per expense record.
CREATE TABLE ICADORC_FIC (
    NUMORC  VARCHAR(10) NOT NULL,
    ITEM    INTEGER NOT NULL,
    FICHA   INTEGER NOT NULL,
    VALOR   NUMERIC(15,2),
    QTD     NUMERIC(15,4),
    CONSTRAINT PK_ICADORC_FIC PRIMARY KEY (NUMORC, ITEM, FICHA),
    CONSTRAINT FK_ICADORC_FIC_CADORC FOREIGN KEY (NUMORC) REFERENCES CADORC (NUMORC)
);

-- Documents of a price registration: validity (DTPRAZO); ULTIMA 'S' marks
-- the last one.
CREATE TABLE REGPRECODOC (
    NUMLIC   INTEGER NOT NULL,
    DOCUM    INTEGER NOT NULL,
    DTPRAZO  DATE,
    ULTIMA   CHAR(1),
    CONSTRAINT PK_REGPRECODOC PRIMARY KEY (NUMLIC, DOCUM),
    CONSTRAINT FK_REGPRECODOC_CADLIC FOREIGN KEY (NUMLIC) REFERENCES CADLIC (NUMLIC)
);

-- Sessions of a process and the bidders of each.
CREATE TABLE CADLIC_SESSAO (
    NUMLIC  INTEGER NOT NULL,
    SESSAO  SMALLINT NOT NULL,
    DATA    DATE,
    CONSTRAINT PK_CADLIC_SESSAO PRIMARY KEY (NUMLIC, SESSAO),
    CONSTRAINT FK_CADLIC_SESSAO_CADLIC FOREIGN KEY (NUMLIC) REFERENCES CADLIC (NUMLIC)
);
CREATE TABLE PROLICS (
    NUMLIC  INTEGER NOT NULL,
    SESSAO  SMALLINT NOT NULL,
    CODIF   VARCHAR(10) NOT NULL,
    CONSTRAINT PK_PROLICS PRIMARY KEY (NUMLIC, SESSAO, CODIF),
    CONSTRAINT FK_PROLICS_CADLIC FOREIGN KEY (NUMLIC) REFERENCES CADLIC (NUMLIC)
);

-- Parameters of the purchase module (one row, ID 1). AGRUPACAO '1' (or
-- NULL): items are numbered by their grouped number (CADPROLIC.ITEM_AG).
CREATE TABLE PARAMCOPRAS (
    ID         INTEGER NOT NULL,
    AGRUPACAO  CHAR(1),
    CONSTRAINT PK_PARAMCOPRAS PRIMARY KEY (ID)
);

-- Publications of a process.
CREATE TABLE PUBLICLIC (
    NUMLIC    INTEGER NOT NULL,
    DTPUB     DATE,
    TIPOPUBL  VARCHAR(50),                 -- publication vehicle
    CONSTRAINT FK_PUBLICLIC_CADLIC FOREIGN KEY (NUMLIC) REFERENCES CADLIC (NUMLIC)
);
CREATE INDEX IX_PUBLICLIC_NUMLIC ON PUBLICLIC (NUMLIC);

-- Suppliers taking part in a process.
CREATE TABLE PROLIC (
    NUMLIC  INTEGER NOT NULL,
    CODIF   VARCHAR(10) NOT NULL,
    OBS     VARCHAR(500),                  -- reason for choosing the supplier
    CONSTRAINT PK_PROLIC PRIMARY KEY (NUMLIC, CODIF),
    CONSTRAINT FK_PROLIC_CADLIC FOREIGN KEY (NUMLIC) REFERENCES CADLIC (NUMLIC),
    CONSTRAINT FK_PROLIC_DESFOR FOREIGN KEY (CODIF) REFERENCES DESFOR (CODIF)
);

-- Bids per session, supplier and item (ITEMP); LOTELIC is the lot bid for.
CREATE TABLE CADPRO_PROPOSTA (
    NUMLIC   INTEGER NOT NULL,
    SESSAO   SMALLINT NOT NULL,
    CODIF    VARCHAR(10) NOT NULL,
    ITEMP    INTEGER NOT NULL,
    LOTELIC  VARCHAR(10),
    VAUN1    NUMERIC(15,4),               -- unit price bid
    CONSTRAINT PK_CADPRO_PROPOSTA PRIMARY KEY (NUMLIC, SESSAO, CODIF, ITEMP),
    CONSTRAINT FK_CADPRO_PROPOSTA_CADLIC FOREIGN KEY (NUMLIC) REFERENCES CADLIC (NUMLIC)
);

-- Items of a process with the supplier that won them in the judgement: unit
-- price, total and quantity. SUBEM '1' marks an item that stands;
-- ULT_SESSAO is the session of the winning bid.
CREATE TABLE CADPRO (
    NUMLIC      INTEGER NOT NULL,
    ITEM        INTEGER NOT NULL,
    ITEMP       INTEGER,
    CADPRO      VARCHAR(20),
    CODIF       VARCHAR(10),
    ULT_SESSAO  SMALLINT,
    SUBEM       CHAR(1),
    VAUN1       NUMERIC(15,4),
    VATO1       NUMERIC(15,2),
    QUAN1       NUMERIC(15,4),
    CONSTRAINT FK_CADPRO_CADLIC FOREIGN KEY (NUMLIC) REFERENCES CADLIC (NUMLIC)
);
CREATE INDEX IX_CADPRO_NUMLIC ON CADPRO (NUMLIC);

-- The final (homologated) state of the items of a process.
CREATE TABLE CADPRO_FINAL (
    NUMLIC      INTEGER NOT NULL,
    ITEM        INTEGER NOT NULL,
    ITEMP       INTEGER,
    CADPRO      VARCHAR(20),
    CODIF       VARCHAR(10),
    ULT_SESSAO  SMALLINT,
    SUBEM       CHAR(1),
    VATOF       NUMERIC(15,2),             -- total value of the item as homologated
    CONSTRAINT FK_CADPRO_FINAL_CADLIC FOREIGN KEY (NUMLIC) REFERENCES CADLIC (NUMLIC)
);
CREATE INDEX IX_CADPRO_FINAL_NUMLIC ON CADPRO_FINAL (NUMLIC);

-- Procurement commissions: TIPO 'E' special, 'P' permanent; the act that
-- appointed them (PORTARIA, DATA) and its validity.
CREATE TABLE COMISSAO (
    CODCOMISS  INTEGER NOT NULL,
    EMPRESA    INTEGER,
    DESCR      VARCHAR(100),
    TIPO       CHAR(1),
    PORTARIA   VARCHAR(10),
    DATA       DATE,
    DT_INI_PI  DATE,
    DT_FIM_PI  DATE,
    CONSTRAINT PK_COMISSAO PRIMARY KEY (CODCOMISS)
);

-- Members of a commission: CARGO their role in it ('Presidente', 'Membro',
-- 'Pregoeiro', ...), CARGOTP the kind of post they hold.
CREATE TABLE MEMBROS (
    CODCOMISS  INTEGER NOT NULL,
    CPF        VARCHAR(14) NOT NULL,
    NOME       VARCHAR(100),
    CARGO      VARCHAR(50),
    CARGOTP    VARCHAR(50),
    CONSTRAINT PK_MEMBROS PRIMARY KEY (CODCOMISS, CPF),
    CONSTRAINT FK_MEMBROS_COMISSAO FOREIGN KEY (CODCOMISS) REFERENCES COMISSAO (CODCOMISS)
);

-- The commissions that conduct a process.
CREATE TABLE LICITCOMISS (
    NUMLIC     INTEGER NOT NULL,
    CODCOMISS  INTEGER NOT NULL,
    CONSTRAINT PK_LICITCOMISS PRIMARY KEY (NUMLIC, CODCOMISS),
    CONSTRAINT FK_LICITCOMISS_CADLIC FOREIGN KEY (NUMLIC) REFERENCES CADLIC (NUMLIC),
    CONSTRAINT FK_LICITCOMISS_COMISSAO FOREIGN KEY (CODCOMISS) REFERENCES COMISSAO (CODCOMISS)
);

-- Opinions on a process: PARECER the kind ('T' technical, 'J' legal, 'E' and
-- others); PARECERRESPTPDOC 'C' when the author's document PARECERRESPDOC is a CPF.
CREATE TABLE PARECERLIC (
    NUMLIC            INTEGER NOT NULL,
    PARECERDT         DATE,
    PARECER           CHAR(1),
    PARECERRESP       VARCHAR(100),
    PARECERRESPDOC    VARCHAR(18),
    PARECERRESPTPDOC  CHAR(1),
    CONSTRAINT FK_PARECERLIC_CADLIC FOREIGN KEY (NUMLIC) REFERENCES CADLIC (NUMLIC)
);
CREATE INDEX IX_PARECERLIC_NUMLIC ON PARECERLIC (NUMLIC);

-- The person (DESFOR, CODTIP '02') responsible for a phase of the
-- procurement processes of an entity over a period. FASE: 0 adhesion to a
-- price registration, 1 authorisation, 2 notice, 3 price survey, 4 budget
-- funds, 5 conduct, 6 homologation, 7 award, 8 publication, 9 valuation.
-- Rows have no key and are addressed by their values.
CREATE TABLE TCEMG_RESPFASELIC (
    EMPRESA  INTEGER NOT NULL,
    FASE     SMALLINT NOT NULL,
    CODIF    VARCHAR(10) NOT NULL,
    DTINI    DATE NOT NULL,
    DTFIM    DATE NOT NULL,
    CONSTRAINT FK_TCEMG_RESPFASELIC_TABEMPRESA FOREIGN KEY (EMPRESA) REFERENCES TABEMPRESA (EMPRESA),
    CONSTRAINT FK_TCEMG_RESPFASELIC_DESFOR FOREIGN KEY (CODIF) REFERENCES DESFOR (CODIF)
);
CREATE INDEX IX_TCEMG_RESPFASELIC ON TCEMG_RESPFASELIC (EMPRESA, FASE);

-- Contracts. TIPOCO is the kind ('04' and '05': kinds whose items,
-- allocations and additive terms are not reported), its second character
-- the nature of the object; FLEGAL the legal basis and MODALI the modality
-- ('DISPENSA', 'LICITAÇÃO', 'INEXIGIBILIDADE'); REGEXE the execution regime
-- ('1' to '5'); GARANT the guarantee ('01' to '05'); RESPON and RESPON_DOC
-- the signatory and his CPF.
CREATE TABLE CONTRATOS (
    CODIGO               VARCHAR(20) NOT NULL,   -- NNNN/YYYY
    ANO                  VARCHAR(4),
    EMPRESA              INTEGER,
    CODIF                VARCHAR(10),
    NUMLIC               INTEGER,
    PROCLIC              VARCHAR(10),             -- NNNNNN/YY
    FLEGAL               VARCHAR(20),
    MODALI               VARCHAR(20),
    TIPOCO               CHAR(2),
    OBJETO               VARCHAR(500),
    OBJETI               VARCHAR(500),
    DTASSI               DATE,                    -- signature
    VIGENI               DATE,
    VIGENF               DATE,
    VALCON               NUMERIC(15,2),
    REGEXE               CHAR(1),
    FORPAG               VARCHAR(500),
    MULTA_RESCISORIA     VARCHAR(200),
    MULTA_INADIMPLENCIA  VARCHAR(200),
    GARANT               CHAR(2),
    RESPON               VARCHAR(100),
    RESPON_DOC           VARCHAR(18),
    DTPUBL               DATE,
    VEICPUB              VARCHAR(100),
    CONSTRAINT PK_CONTRATOS PRIMARY KEY (CODIGO),
    CONSTRAINT FK_CONTRATOS_TABEMPRESA FOREIGN KEY (EMPRESA) REFERENCES TABEMPRESA (EMPRESA),
    CONSTRAINT FK_CONTRATOS_DESFOR FOREIGN KEY (CODIF) REFERENCES DESFOR (CODIF),
    CONSTRAINT FK_CONTRATOS_CADLIC FOREIGN KEY (NUMLIC) REFERENCES CADLIC (NUMLIC)
);
-- Month filter: contracts signed in the month.
CREATE INDEX IX_CONTRATOS_DTASSI ON CONTRATOS (DTASSI);

-- Allocations of a contract: expense unit (CODLO), function.subfunction.
-- programme.action (CFPRO), dotted nature of expense (CATEC), record, amount.
CREATE TABLE CONTRATOS_DOTACAO (
    CONTRATO  VARCHAR(20) NOT NULL,
    CODLO     CHAR(6),
    CFPRO     VARCHAR(16),
    CATEC     VARCHAR(20),
    FICHA     INTEGER,
    VALOR     NUMERIC(15,2),
    CONSTRAINT FK_CONTRATOS_DOTACAO_CONTRATOS FOREIGN KEY (CONTRATO) REFERENCES CONTRATOS (CODIGO)
);
CREATE INDEX IX_CONTRATOS_DOTACAO_CONTRATO ON CONTRATOS_DOTACAO (CONTRATO);

-- Signatures of a contract: TIPOASSINATURA 'F' for the contractor's
-- legal representative.
CREATE TABLE CPFCONTRATOS (
    CONTRATO        VARCHAR(20) NOT NULL,
    CPF             VARCHAR(14),
    TIPOASSINATURA  CHAR(1),
    CONSTRAINT FK_CPFCONTRATOS_CONTRATOS FOREIGN KEY (CONTRATO) REFERENCES CONTRATOS (CODIGO)
);
CREATE INDEX IX_CPFCONTRATOS_CONTRATO ON CPFCONTRATOS (CONTRATO);

-- Additive terms of a contract: TIPOHIST 'Acréscimo', 'Diminuição' or other;
-- DATAENCERRAMENTO the new end of validity.
CREATE TABLE CONTRATOSADITAMENTO (
    CONTRATO          VARCHAR(20) NOT NULL,
    TERMO             VARCHAR(2) NOT NULL,
    DTLAN             DATE,
    VALOR             NUMERIC(15,2),
    DESCRICAO         VARCHAR(500),
    DATAENCERRAMENTO  DATE,
    DTPUBLICACAO      DATE,
    TIPOHIST          VARCHAR(20),
    CONSTRAINT PK_CONTRATOSADITAMENTO PRIMARY KEY (CONTRATO, TERMO),
    CONSTRAINT FK_CONTRATOSADITAMENTO_CONTRAT FOREIGN KEY (CONTRATO) REFERENCES CONTRATOS (CODIGO)
);
-- Month filter: terms signed in the month.
CREATE INDEX IX_CONTRATOSADITAMENTO_DTLAN ON CONTRATOSADITAMENTO (DTLAN);

-- ---------------------------------------------------------------------------
-- Commitments, liquidations and payments
-- ---------------------------------------------------------------------------

-- Commitments and their movements. TPEM: 'OR' ordinary, 'ES' estimated,
-- 'GL' global, 'AD' advance; 'RF' reinforcement (REFORCO 'S'); 'AN'
-- annulment of an unliquidated balance, 'DA' annulment of a liquidated
-- commitment (negative VADEM). PKEMPA is the commitment a movement refers to.
CREATE TABLE DESPES (
    PKEMP       INTEGER NOT NULL,
    PKEMPA      INTEGER,
    NEMPG       INTEGER NOT NULL,
    FICHA       INTEGER NOT NULL,
    DATAE       DATE NOT NULL,
    TPEM        CHAR(2) NOT NULL,
    VADEM       NUMERIC(15,2) NOT NULL,
    CATEGORIA   CHAR(1),
    GRUPO       CHAR(1),
    MODALIDADE  CHAR(2),
    ELEMENTO    CHAR(2),
    DESDOBRO    CHAR(2),
    CATEC       VARCHAR(20),
    CODIF       VARCHAR(10),
    PRODU       VARCHAR(1000),               -- description
    CONTRATO    VARCHAR(20),
    FUNDLEGAL   VARCHAR(40),
    LICIT       VARCHAR(40),
    PROCLIC     VARCHAR(10),
    NUMLIC      INTEGER,
    REFORCO     CHAR(1) DEFAULT 'N',
    VAPAG       NUMERIC(15,2) DEFAULT 0,     -- paid so far
    DTPAG       DATE,                        -- last payment
    -- A commitment carried over from an earlier year (on a record whose
    -- BALCO is '3211...'): the year it was made, and its unit (organ, unit,
    -- sub-unit: '020500'), functional classification ('10.301.0008.2008')
    -- and nature ('3.3.90.30.09') in that year. Its reductions carry the same.
    ANO_RESTO   SMALLINT,
    CODLO_ANT   CHAR(6),
    CFPRO_ANT   VARCHAR(16),
    CATEC_ANT   VARCHAR(20),
    TRANSFENTIDADE INTEGER,                  -- the financial transfer (TRANSFENTIDADE) an extra-budget expense carries
    CONSTRAINT PK_DESPES PRIMARY KEY (PKEMP),
    CONSTRAINT FK_DESPES_DESPES FOREIGN KEY (PKEMPA) REFERENCES DESPES (PKEMP),
    CONSTRAINT FK_DESPES_DESDIS FOREIGN KEY (FICHA) REFERENCES DESDIS (FICHA),
    CONSTRAINT FK_DESPES_DESFOR FOREIGN KEY (CODIF) REFERENCES DESFOR (CODIF),
    CONSTRAINT FK_DESPES_CONTRATOS FOREIGN KEY (CONTRATO) REFERENCES CONTRATOS (CODIGO)
);
CREATE INDEX IX_DESPES_DATAE ON DESPES (DATAE);
CREATE INDEX IX_DESPES_NEMPG ON DESPES (NEMPG);
-- Month filters on the last payment (annulments of paid commitments).
CREATE INDEX IX_DESPES_DTPAG ON DESPES (DTPAG);

-- Liquidations (positive VADEM) and their annulments (negative VADEM,
-- NUMSUBA the liquidation annulled), numbered per commitment.
CREATE TABLE DESLIQ (
    PKEMP      INTEGER NOT NULL,
    NUMSUB     INTEGER NOT NULL,
    NUMSUBA    INTEGER,
    DATAE      DATE NOT NULL,
    VADEM      NUMERIC(15,2) NOT NULL,
    CODPER     INTEGER,                      -- authoriser period of the liquidating officer
    NOTAFISCAL VARCHAR(20),
    HISTORICO  VARCHAR(200),
    CONSTRAINT PK_DESLIQ PRIMARY KEY (PKEMP, NUMSUB),
    CONSTRAINT FK_DESLIQ_DESPES FOREIGN KEY (PKEMP) REFERENCES DESPES (PKEMP),
    CONSTRAINT FK_DESLIQ_ORDENPER FOREIGN KEY (CODPER) REFERENCES ORDENPER (CODPER)
);
CREATE INDEX IX_DESLIQ_DATAE ON DESLIQ (DATAE);

CREATE VIEW VIEWLIQ (PKEMP, NUMSUB, NUMSUBA, DATAE, VADEM, CODPER, NOTAFISCAL, HISTORICO) AS
SELECT L.PKEMP, L.NUMSUB, L.NUMSUBA, L.DATAE, L.VADEM, L.CODPER, L.NOTAFISCAL, L.HISTORICO
FROM DESLIQ L;

-- Payment orders; a negative VALOR annuls an earlier order.
CREATE TABLE ORDPAG (
    ORDPG    INTEGER NOT NULL,
    EMPRESA  INTEGER NOT NULL,
    DATAE    DATE NOT NULL,
    DTPAG    DATE,
    VALOR    NUMERIC(15,2) NOT NULL,
    PRODU    VARCHAR(500),
    COMP     CHAR(1) DEFAULT 'N',             -- 'S' completed
    CONSTRAINT PK_ORDPAG PRIMARY KEY (ORDPG),
    CONSTRAINT FK_ORDPAG_TABEMPRESA FOREIGN KEY (EMPRESA) REFERENCES TABEMPRESA (EMPRESA)
);
CREATE INDEX IX_ORDPAG_DATAE ON ORDPAG (DATAE);

-- Sub-payments of a commitment: the liquidation paid (NUMLIQ), the amount
-- (negative for an annulment, NUMSUBA the sub-payment annulled).
CREATE TABLE DESSUB (
    PKEMP    INTEGER NOT NULL,
    NUMSUB   INTEGER NOT NULL,
    NUMLIQ   INTEGER,
    NUMSUBA  INTEGER,
    DTPAG    DATE,
    VAPAG    NUMERIC(15,2) NOT NULL,
    CONSTRAINT PK_DESSUB PRIMARY KEY (PKEMP, NUMSUB),
    CONSTRAINT FK_DESSUB_DESPES FOREIGN KEY (PKEMP) REFERENCES DESPES (PKEMP),
    CONSTRAINT FK_DESSUB_DESLIQ FOREIGN KEY (PKEMP, NUMLIQ) REFERENCES DESLIQ (PKEMP, NUMSUB)
);

-- Sub-payments covered by each payment order.
CREATE TABLE SUBORD (
    ORDPG   INTEGER NOT NULL,
    PKEMP   INTEGER NOT NULL,
    NUMSUB  INTEGER NOT NULL,
    CONSTRAINT PK_SUBORD PRIMARY KEY (ORDPG, PKEMP, NUMSUB),
    CONSTRAINT FK_SUBORD_ORDPAG FOREIGN KEY (ORDPG) REFERENCES ORDPAG (ORDPG),
    CONSTRAINT FK_SUBORD_DESSUB FOREIGN KEY (PKEMP, NUMSUB) REFERENCES DESSUB (PKEMP, NUMSUB)
);
CREATE INDEX IX_SUBORD_DESSUB ON SUBORD (PKEMP, NUMSUB);

-- Amounts withheld from a sub-payment and the extra-budget record (FICHA of
-- DESDIS) that receives them.
CREATE TABLE DESCSUB (
    PKEMP   INTEGER NOT NULL,
    NUMSUB  INTEGER NOT NULL,
    FICHA   INTEGER NOT NULL,
    VALOR   NUMERIC(15,2) NOT NULL,
    COMP    CHAR(1) DEFAULT 'S',
    CONSTRAINT PK_DESCSUB PRIMARY KEY (PKEMP, NUMSUB, FICHA),
    CONSTRAINT FK_DESCSUB_DESSUB FOREIGN KEY (PKEMP, NUMSUB) REFERENCES DESSUB (PKEMP, NUMSUB),
    CONSTRAINT FK_DESCSUB_DESDIS FOREIGN KEY (FICHA) REFERENCES DESDIS (FICHA)
);

-- How each payment order is split over commitments, sub-payments, bank
-- accounts and financial documents. CHEQN is the document number, or
-- 'DESCONTO' for an amount withheld. TIPODOCFINAN: 2 cheque, 5 debit
-- in account, 6 electronic transfer, others. DESCO is a discount obtained
-- on the part: the amount settled is VALOR + DESCO.
CREATE TABLE RATEIO_PAGAMENTO (
    CODIGO        INTEGER NOT NULL,
    ORDPG         INTEGER NOT NULL,
    PKEMP         INTEGER NOT NULL,
    NEMPG         INTEGER,
    NUMSUB        INTEGER NOT NULL,
    EMPRESA       INTEGER NOT NULL,
    CONTA         INTEGER NOT NULL,
    DTLAN         DATE NOT NULL,
    VALOR         NUMERIC(15,2) NOT NULL,
    CHEQN         VARCHAR(15),
    TIPODOCFINAN  SMALLINT,
    DESCO         NUMERIC(15,2) DEFAULT 0,
    CONSTRAINT PK_RATEIO_PAGAMENTO PRIMARY KEY (CODIGO),
    CONSTRAINT FK_RATEIO_PAGAMENTO_ORDPAG FOREIGN KEY (ORDPG) REFERENCES ORDPAG (ORDPG),
    CONSTRAINT FK_RATEIO_PAGAMENTO_DESSUB FOREIGN KEY (PKEMP, NUMSUB) REFERENCES DESSUB (PKEMP, NUMSUB),
    CONSTRAINT FK_RATEIO_PAGAMENTO_DESCON FOREIGN KEY (CONTA) REFERENCES DESCON (CONTA),
    CONSTRAINT FK_RATEIO_PAGAMENTO_EMPRESA FOREIGN KEY (EMPRESA) REFERENCES TABEMPRESA (EMPRESA)
);
CREATE INDEX IX_RATEIO_PAGAMENTO_DTLAN ON RATEIO_PAGAMENTO (EMPRESA, DTLAN);

-- ---------------------------------------------------------------------------
-- Treasury
-- ---------------------------------------------------------------------------

-- Transfers between two accounts of the entity (cash deposited or
-- withdrawn, money moved between bank accounts).
CREATE TABLE TRANSFERENCIA (
    NTRANSF       INTEGER NOT NULL,
    CONTAORIGEM   INTEGER NOT NULL,
    CONTADESTINO  INTEGER NOT NULL,
    VALOR         NUMERIC(15,2) NOT NULL,
    DTLAN         DATE NOT NULL,
    HISTORICO     VARCHAR(200),
    CONSTRAINT PK_TRANSFERENCIA PRIMARY KEY (NTRANSF),
    CONSTRAINT FK_TRANSFERENCIA_ORIGEM FOREIGN KEY (CONTAORIGEM) REFERENCES DESCON (CONTA),
    CONSTRAINT FK_TRANSFERENCIA_DESTINO FOREIGN KEY (CONTADESTINO) REFERENCES DESCON (CONTA)
);
-- Month filters on the transfers.
CREATE INDEX IX_TRANSFERENCIA_DTLAN ON TRANSFERENCIA (DTLAN);

-- Treasury ledger: one line per entry of a bank or cash account. CREDI is
-- money coming in, DEBIT money going out.
CREATE TABLE ORDCAI (
    NLANC      INTEGER NOT NULL,
    CONTA      INTEGER NOT NULL,
    DTLAN      DATE NOT NULL,
    DEBIT      NUMERIC(15,2) DEFAULT 0 NOT NULL,
    CREDI      NUMERIC(15,2) DEFAULT 0 NOT NULL,
    FICHA      INTEGER,                      -- budget or extra-budget record moved
    ORDPG      INTEGER,                      -- payment order paid
    ORDCRE     INTEGER,                      -- receipt order
    NTRANSF    INTEGER,                      -- transfer between accounts
    CHEQN      VARCHAR(15),
    HISTORICO  VARCHAR(200),
    CONSTRAINT PK_ORDCAI PRIMARY KEY (NLANC),
    CONSTRAINT FK_ORDCAI_DESCON FOREIGN KEY (CONTA) REFERENCES DESCON (CONTA),
    CONSTRAINT FK_ORDCAI_ORDPAG FOREIGN KEY (ORDPG) REFERENCES ORDPAG (ORDPG),
    CONSTRAINT FK_ORDCAI_ORDCRE FOREIGN KEY (ORDCRE) REFERENCES ORDCRE (ORDCRE),
    CONSTRAINT FK_ORDCAI_TRANSFERENCIA FOREIGN KEY (NTRANSF) REFERENCES TRANSFERENCIA (NTRANSF)
);
CREATE INDEX IX_ORDCAI_CONTA ON ORDCAI (CONTA, DTLAN);
-- Month filters over every account (the treasury files).
CREATE INDEX IX_ORDCAI_DTLAN ON ORDCAI (DTLAN);

-- ---------------------------------------------------------------------------
-- Multi-year plan
-- ---------------------------------------------------------------------------

-- Units of measure; TCEMT_COD is the court's code of the unit.
CREATE TABLE CADUNIMEDIDA (
    SIGLA      VARCHAR(15) NOT NULL,
    DESCRICAO  VARCHAR(60),
    TCEMT_COD  VARCHAR(10),
    CONSTRAINT PK_CADUNIMEDIDA PRIMARY KEY (SIGLA)
);

CREATE TABLE TABPROGRAMA (
    PROGRAMA  CHAR(4) NOT NULL,
    NOME      VARCHAR(200),
    OBJETIVO  VARCHAR(1000),
    CONSTRAINT PK_TABPROGRAMA PRIMARY KEY (PROGRAMA)
);

-- Actions (projects and activities): first digit the nature of the action.
CREATE TABLE TABPROJATIV (
    PROJATIV   CHAR(4) NOT NULL,
    NOME       VARCHAR(300),
    INDICADOR  VARCHAR(100),                -- product of the action
    UNIDADE    VARCHAR(15),                 -- unit of measure (CADUNIMEDIDA.SIGLA)
    CONSTRAINT PK_TABPROJATIV PRIMARY KEY (PROJATIV)
);

-- Laws of the planning module: MODULO 'PPA' (the plan), 'LDO' (budget
-- guidelines) or 'ALT' (a law that changes the plan); TIPO_LANC 'NV' a new
-- law, 'AL' an alteration.
CREATE TABLE PPA_CADASTRO (
    CODLEI     INTEGER NOT NULL,
    MODULO     VARCHAR(10),
    ANOINI     SMALLINT,
    ANOFIM     SMALLINT,
    LEI        VARCHAR(10),
    DTLEI      DATE,
    DTPUBL     DATE,
    TIPO_LANC  CHAR(2),
    CONSTRAINT PK_PPA_CADASTRO PRIMARY KEY (CODLEI)
);

-- Programmes of the plan; TIPO_LANC 'OR' original, 'IN' included later.
CREATE TABLE PPA_PROGRAMA (
    CODPROG    INTEGER NOT NULL,
    CODLEI     INTEGER NOT NULL,
    PROGRAMA   CHAR(4) NOT NULL,
    TIPO_LANC  CHAR(2) DEFAULT 'OR',
    CONSTRAINT PK_PPA_PROGRAMA PRIMARY KEY (CODPROG),
    CONSTRAINT FK_PPA_PROGRAMA_PPA_CADASTRO FOREIGN KEY (CODLEI) REFERENCES PPA_CADASTRO (CODLEI),
    CONSTRAINT FK_PPA_PROGRAMA_TABPROGRAMA FOREIGN KEY (PROGRAMA) REFERENCES TABPROGRAMA (PROGRAMA)
);

-- Goals (META) and amounts (ANO) of each action per budget allocation and
-- plan year; TIPO_LANC 'OR' as approved, 'AL' changes made afterwards.
CREATE TABLE PPA_ACOES (
    CODIGO     INTEGER NOT NULL,
    CODPROG    INTEGER NOT NULL,
    PROJATIV   CHAR(4) NOT NULL,
    EMPRESA    INTEGER NOT NULL,
    PODER      CHAR(2),
    ORGAO      CHAR(2),
    UNIDADE    CHAR(2),
    FUNCAO     CHAR(2),
    SUBFUNCAO  CHAR(3),
    TIPO_LANC  CHAR(2) DEFAULT 'OR',
    META1      NUMERIC(15,2) DEFAULT 0,
    META2      NUMERIC(15,2) DEFAULT 0,
    META3      NUMERIC(15,2) DEFAULT 0,
    META4      NUMERIC(15,2) DEFAULT 0,
    ANO1       NUMERIC(15,2) DEFAULT 0,
    ANO2       NUMERIC(15,2) DEFAULT 0,
    ANO3       NUMERIC(15,2) DEFAULT 0,
    ANO4       NUMERIC(15,2) DEFAULT 0,
    CONSTRAINT PK_PPA_ACOES PRIMARY KEY (CODIGO),
    CONSTRAINT FK_PPA_ACOES_PPA_PROGRAMA FOREIGN KEY (CODPROG) REFERENCES PPA_PROGRAMA (CODPROG),
    CONSTRAINT FK_PPA_ACOES_TABPROJATIV FOREIGN KEY (PROJATIV) REFERENCES TABPROJATIV (PROJATIV),
    CONSTRAINT FK_PPA_ACOES_TABEMPRESA FOREIGN KEY (EMPRESA) REFERENCES TABEMPRESA (EMPRESA)
);

-- ---------------------------------------------------------------------------
-- Financial transfers, invoices and the fleet
-- ---------------------------------------------------------------------------

-- Financial transfers between entities (the prefeitura's monthly transfer
-- to the chamber). The extra-budget expense that carries one names it in
-- DESPES.TRANSFENTIDADE.
CREATE TABLE TRANSFENTIDADE (
    TRANSFENTIDADE   INTEGER NOT NULL,
    EMPRESA          INTEGER NOT NULL,        -- the entity that sends
    EMPRESA_DESTINO  INTEGER,                 -- the entity that receives
    DTLAN            DATE NOT NULL,
    VALOR            NUMERIC(15,2) NOT NULL,
    HISTORICO        VARCHAR(200),
    CONSTRAINT PK_TRANSFENTIDADE PRIMARY KEY (TRANSFENTIDADE),
    CONSTRAINT FK_TRANSFENTIDADE_EMPRESA FOREIGN KEY (EMPRESA) REFERENCES TABEMPRESA (EMPRESA)
);
CREATE INDEX IX_TRANSFENTIDADE_DTLAN ON TRANSFENTIDADE (DTLAN);
CREATE INDEX IX_DESPES_TRANSFENTIDADE ON DESPES (TRANSFENTIDADE);

-- Suppliers' invoices attached to a liquidation (PKEMP, NUMSUB); an invoice
-- that supports several liquidations has a row for each. An electronic
-- invoice has both its access key and its authorisation; a paper one may
-- keep the municipal access key in NFE_CHAVE_ACESSO.
CREATE TABLE NOTA (
    CODIGO            INTEGER NOT NULL,
    NOTA              VARCHAR(20) NOT NULL,
    SERIE             VARCHAR(8),
    PKEMP             INTEGER NOT NULL,
    NUMSUB            INTEGER NOT NULL,
    VALOR             NUMERIC(15,2) NOT NULL,
    DTLAN             DATE,                   -- issue
    DTVENC            DATE,                   -- due
    NFE_CHAVE_ACESSO  VARCHAR(60),
    NFE_AUTORIZACAO   VARCHAR(15),
    CONSTRAINT PK_NOTA PRIMARY KEY (CODIGO),
    CONSTRAINT FK_NOTA_DESLIQ FOREIGN KEY (PKEMP, NUMSUB) REFERENCES DESLIQ (PKEMP, NUMSUB)
);
CREATE INDEX IX_NOTA_LIQUIDACAO ON NOTA (PKEMP, NUMSUB);

-- Makes of vehicles and equipment.
CREATE TABLE VEICULO_MARCA (
    CODIGO_MAR     INTEGER NOT NULL,
    DESCRICAO_MAR  VARCHAR(50),
    CONSTRAINT PK_VEICULO_MARCA PRIMARY KEY (CODIGO_MAR)
);

-- Where a vehicle is assigned (a department of an entity).
CREATE TABLE DESTINO (
    COD      INTEGER NOT NULL,
    EMPRESA  INTEGER,
    DESCR    VARCHAR(100),
    CONSTRAINT PK_DESTINO PRIMARY KEY (COD)
);

-- Vehicles and equipment of the fleet, by plate (a machine has a code of
-- the same form). CODIGO_TIPO_VEI: 1 car, 2 truck, 3 machine, 4 motorcycle,
-- 5 bus, 6 van, 7 boat, 8 aircraft. A written-off vehicle has BAIXADO 'S',
-- the date DTBAIXA, the kind TPBAIXA ('1' auction, '2' donation, '3'
-- theft, '4' accident, '5'-'7' scrap, '8'-'9' transfer) and its reason.
CREATE TABLE VEICULO (
    PLACA             VARCHAR(10) NOT NULL,
    CODIGO_TIPO_VEI   SMALLINT,
    CODIGO_MARCA_VEI  INTEGER,
    MODELO            VARCHAR(100),
    ANO               VARCHAR(4),
    CHASSI            VARCHAR(30),
    RENAVAM           VARCHAR(14),
    AQUISICAO         DATE,
    DESTINO           INTEGER,
    HORIMETRO         CHAR(1) DEFAULT 'N',    -- 'S' counts hours instead of kilometres
    KMINICIAL         INTEGER,                -- odometer at the start of the year
    TPBAIXA           CHAR(1),
    NOTAEXPBAIXA      VARCHAR(200),
    DTBAIXA           DATE,
    BAIXADO           CHAR(1) DEFAULT 'N',
    CONSTRAINT PK_VEICULO PRIMARY KEY (PLACA),
    CONSTRAINT FK_VEICULO_MARCA FOREIGN KEY (CODIGO_MARCA_VEI) REFERENCES VEICULO_MARCA (CODIGO_MAR),
    CONSTRAINT FK_VEICULO_DESTINO FOREIGN KEY (DESTINO) REFERENCES DESTINO (COD)
);
-- Month filters: acquisitions and write-offs of the month.
CREATE INDEX IX_VEICULO_AQUISICAO ON VEICULO (AQUISICAO);
CREATE INDEX IX_VEICULO_DTBAIXA ON VEICULO (DTBAIXA);

-- Requisitions of fuel, parts and services against a commitment
-- (PKEMP_REQUI, number NEMPG_REQUI), paid on DTPAG.
CREATE TABLE REQUI (
    REQUI        INTEGER NOT NULL,
    NEMPG_REQUI  INTEGER,
    PKEMP_REQUI  INTEGER,
    DTLAN        DATE,
    DTPAG        DATE,
    CONSTRAINT PK_REQUI PRIMARY KEY (REQUI),
    CONSTRAINT FK_REQUI_DESPES FOREIGN KEY (PKEMP_REQUI) REFERENCES DESPES (PKEMP)
);
CREATE INDEX IX_REQUI_DTPAG ON REQUI (DTPAG);

-- Items of a requisition: the product, the vehicle that used it, the
-- quantity, value, odometer and cost centre.
CREATE TABLE ICADREQ (
    REQUI      INTEGER NOT NULL,
    ITEM       INTEGER NOT NULL,
    CADPRO     VARCHAR(20) NOT NULL,
    PLACA      VARCHAR(10),
    QUAN2      NUMERIC(15,4),
    VATO2      NUMERIC(15,2),
    KM         INTEGER,
    CODCCUSTO  INTEGER,
    CONSTRAINT PK_ICADREQ PRIMARY KEY (REQUI, ITEM),
    CONSTRAINT FK_ICADREQ_REQUI FOREIGN KEY (REQUI) REFERENCES REQUI (REQUI),
    CONSTRAINT FK_ICADREQ_CADEST FOREIGN KEY (CADPRO) REFERENCES CADEST (CADPRO)
);

-- Drivers, with the category of their driving licence (CREDTPA).
CREATE TABLE MOTOR (
    COD      INTEGER NOT NULL,
    NOME     VARCHAR(60),
    CREDTPA  VARCHAR(5),
    CONSTRAINT PK_MOTOR PRIMARY KEY (COD)
);

-- The gate's record of trips: a vehicle leaving (SAIDA) and coming back
-- (ENTRADA) with its driver, and the place it went to.
CREATE TABLE PORTARIA (
    CODIGO    INTEGER NOT NULL,
    PLACA     VARCHAR(10),
    SAIDA     TIMESTAMP,
    ENTRADA   TIMESTAMP,
    LOCAL     VARCHAR(250),
    CODMOTOR  INTEGER NOT NULL,
    CONSTRAINT PK_PORTARIA PRIMARY KEY (CODIGO),
    CONSTRAINT FK_PORTARIA_MOTOR FOREIGN KEY (CODMOTOR) REFERENCES MOTOR (COD)
);
-- Month filters: trips that left or came back in the month.
CREATE INDEX IX_PORTARIA_SAIDA ON PORTARIA (SAIDA);
CREATE INDEX IX_PORTARIA_ENTRADA ON PORTARIA (ENTRADA);

-- The court's chart of accounts (PCASP). TIPO 'A' marks the analytic
-- accounts; ESPECIFIC carries the account's current-account type as two
-- digits in parentheses, "(14)"; IDENTIFICADOR_SUP_FINAN the account's
-- financial-surplus indicator ('F' financial, 'P' permanent).
CREATE TABLE CONPLA_TCE (
    BALCO                    VARCHAR(20) NOT NULL,
    NOME                     VARCHAR(200),
    ESPECIFIC                VARCHAR(10),
    TIPO                     CHAR(1) DEFAULT 'A',
    IDENTIFICADOR_SUP_FINAN  VARCHAR(1),
    CONSTRAINT PK_CONPLA_TCE PRIMARY KEY (BALCO)
);

-- Monthly totals of each account per entity (UG): MES '00' the opening of
-- the year, '01' to '12' the months, '13' and '14' the closing entries.
CREATE TABLE CONPLA_TCE_MES (
    BALCO          VARCHAR(20) NOT NULL,
    UG             INTEGER NOT NULL,
    MES            CHAR(2) NOT NULL,
    SALDO_INICIAL  NUMERIC(18,2) DEFAULT 0,
    DEBIT          NUMERIC(18,2) DEFAULT 0,
    CREDI          NUMERIC(18,2) DEFAULT 0,
    SALDO_FINAL    NUMERIC(18,2) DEFAULT 0,
    CONSTRAINT PK_CONPLA_TCE_MES PRIMARY KEY (UG, MES, BALCO)
);

-- The journal in the court's terms: one line per account moved by an
-- accounting event, with what its breakdowns need. IE is the line's
-- indicator: 0 and 1 the opening of the year, 2 to 29 the movement of the
-- year, 30 and above the closing entries (dated in December).
CREATE TABLE CONDIA_TCE (
    UG           INTEGER NOT NULL,
    BALCO        VARCHAR(20) NOT NULL,
    DATAE        DATE NOT NULL,
    IE           SMALLINT NOT NULL,
    DEBIT        NUMERIC(18,2) DEFAULT 0,
    CREDI        NUMERIC(18,2) DEFAULT 0,
    CDCATEC      VARCHAR(20),               -- dotted expense classification, "3.3.90.30.07"
    CODLO        CHAR(6),                   -- budget unit (TABUNIDADE)
    CDFUNCAO     VARCHAR(2),
    CDSUBFUNCAO  VARCHAR(3),
    CDPROGRAMA   VARCHAR(4),
    CDPROJATIV   VARCHAR(4),
    CDACAO       VARCHAR(4),
    FONGRUPO     INTEGER,
    FONCODIGO    VARCHAR(2),
    CODRE        VARCHAR(20),               -- revenue code
    NDOC         VARCHAR(30),               -- document (commitment number)
    ANO_DOC      VARCHAR(4),
    ISF          VARCHAR(1),                -- financial-surplus indicator of the line
    CONTA        INTEGER,                   -- bank account (DESCON)
    FORN_IDENT   VARCHAR(20),               -- supplier's CPF or CNPJ as typed
    FORN_TIPO    VARCHAR(2),
    ANO_RESTO    VARCHAR(4)                 -- year of origin of a carried-over commitment
);
CREATE INDEX IX_CONDIA_TCE_DATAE ON CONDIA_TCE (UG, DATAE);

-- The trial balance's lines of each entity, month (1 to 13) and year:
-- CONTACORRENTE '00' for the account, '11' to '22' for a breakdown whose
-- fields, the account first, each followed by ";", make DETALHE. The
-- closings of one month are the openings of the next.
CREATE TABLE SICOM_MG_SALDOS (
    CODIGO          INTEGER DEFAULT 0,
    EMPRESA         INTEGER NOT NULL,
    MES             INTEGER NOT NULL,
    EXERCICIO       INTEGER NOT NULL,
    CONTACONTABIL   VARCHAR(20) NOT NULL,
    CONTACORRENTE   VARCHAR(2) NOT NULL,
    DETALHE         VARCHAR(400) NOT NULL,
    SALDOINICIAL    NUMERIC(18,4),
    DEBIT           NUMERIC(18,4) DEFAULT 0,
    CREDIT          NUMERIC(18,4) DEFAULT 0,
    SALDOFINAL      NUMERIC(18,4) DEFAULT 0
);
CREATE UNIQUE INDEX UK_SICOM_MG_SALDOS ON SICOM_MG_SALDOS (EMPRESA, MES, EXERCICIO, CONTACORRENTE, CONTACONTABIL, DETALHE);
-- Planned amounts of each programme per plan year, by the law that set them.
CREATE TABLE PPA_METAS (
    CODPROG  INTEGER NOT NULL,
    CODLEI   INTEGER NOT NULL,
    ANO1     NUMERIC(15,2) DEFAULT 0,
    ANO2     NUMERIC(15,2) DEFAULT 0,
    ANO3     NUMERIC(15,2) DEFAULT 0,
    ANO4     NUMERIC(15,2) DEFAULT 0,
    CONSTRAINT PK_PPA_METAS PRIMARY KEY (CODPROG, CODLEI),
    CONSTRAINT FK_PPA_METAS_PPA_PROGRAMA FOREIGN KEY (CODPROG) REFERENCES PPA_PROGRAMA (CODPROG),
    CONSTRAINT FK_PPA_METAS_PPA_CADASTRO FOREIGN KEY (CODLEI) REFERENCES PPA_CADASTRO (CODLEI)
);

-- Programmes changed by an alteration law of the plan.
CREATE TABLE PPA_PROGALT (
    CODPROG  INTEGER NOT NULL,
    CODLEI   INTEGER NOT NULL,
    CONSTRAINT PK_PPA_PROGALT PRIMARY KEY (CODPROG, CODLEI),
    CONSTRAINT FK_PPA_PROGALT_PPA_PROGRAMA FOREIGN KEY (CODPROG) REFERENCES PPA_PROGRAMA (CODPROG),
    CONSTRAINT FK_PPA_PROGALT_PPA_CADASTRO FOREIGN KEY (CODLEI) REFERENCES PPA_CADASTRO (CODLEI)
);

-- ---------------------------------------------------------------------------
-- Budget law and budget-guidelines law
-- ---------------------------------------------------------------------------

-- Parameters of the budget: the law and its dates, DOTACAO 'E' when the
-- law details the expense down to the element, PERCE the supplementation
-- the law authorises (percentage). One row.
CREATE TABLE PARAMORC (
    LEI           VARCHAR(10),
    DTLEI         DATE,
    DTPUBLICACAO  DATE,
    DOTACAO       CHAR(1),
    PERCE         NUMERIC(15,2)
);

-- The budget's expense lines, one per expense record (FICHA of DESDIS), with
-- the allocation of the law. PODER and ORGAO hold the organ and the unit of
-- the record (characters 3-4 and 5-6 of its unit's CODLO), UNIDADE the
-- sub-unit. COD_RELACIONAMENTO_TCE is the expense code the planning files
-- number (RELACIONAMENTO_TCE_I).
CREATE TABLE DESORC (
    FICHA                   INTEGER NOT NULL,
    EMPRESA                 INTEGER NOT NULL,
    PODER                   CHAR(2),
    ORGAO                   CHAR(2),
    UNIDADE                 CHAR(2),
    FUNCAO                  CHAR(2),
    SUBFUNCAO               CHAR(3),
    PROGRAMA                CHAR(4),
    PROJATIV                CHAR(4),
    CATEGORIA               CHAR(1),
    GRUPO                   CHAR(1),
    MODALIDADE              CHAR(2),
    ELEMENTO                CHAR(2),
    DESDOBRO                CHAR(2),
    DOTAC                   NUMERIC(15,2) DEFAULT 0,
    FONGRUPO                SMALLINT,
    FONCODIGO               VARCHAR(2),
    COD_RELACIONAMENTO_TCE  INTEGER,
    CONSTRAINT PK_DESORC PRIMARY KEY (FICHA),
    CONSTRAINT FK_DESORC_TABEMPRESA FOREIGN KEY (EMPRESA) REFERENCES TABEMPRESA (EMPRESA)
);

-- The budget's revenue: the forecast (TOTOR) of each revenue record and its
-- source. COD_RELACIONAMENTO_TCE is the revenue's number in RELACIONAMENTO_TCE_I.
CREATE TABLE RECORC (
    FICHA                   INTEGER NOT NULL,
    EMPRESA                 INTEGER NOT NULL,
    CODRE                   VARCHAR(20),
    TOTOR                   NUMERIC(15,2) DEFAULT 0,
    FONGRUPO                SMALLINT,
    FONCODIGO               VARCHAR(2),
    COD_RELACIONAMENTO_TCE  INTEGER,
    CONSTRAINT PK_RECORC PRIMARY KEY (FICHA),
    CONSTRAINT FK_RECORC_TABEMPRESA FOREIGN KEY (EMPRESA) REFERENCES TABEMPRESA (EMPRESA)
);

-- Monthly forecast of the collection of each revenue code.
CREATE TABLE PREREC (
    CODRE       VARCHAR(20) NOT NULL,
    VJANEIRO    NUMERIC(15,2),
    VFEVEREIRO  NUMERIC(15,2),
    VMARCO      NUMERIC(15,2),
    VABRIL      NUMERIC(15,2),
    VMAIO       NUMERIC(15,2),
    VJUNHO      NUMERIC(15,2),
    VJULHO      NUMERIC(15,2),
    VAGOSTO     NUMERIC(15,2),
    VSETEMBRO   NUMERIC(15,2),
    VOUTUBRO    NUMERIC(15,2),
    VNOVEMBRO   NUMERIC(15,2),
    VDEZEMBRO   NUMERIC(15,2),
    CONSTRAINT PK_PREREC PRIMARY KEY (CODRE)
);

-- The court's small numbers of the budget lines: a sequential code per
-- distinct expense key (DESPESA filled) or per court revenue code (RECEITA
-- filled). Expense and revenue codes both start at 1, so COD alone is no key.
CREATE TABLE RELACIONAMENTO_TCE_I (
    COD      INTEGER NOT NULL,
    DESPESA  VARCHAR(40),
    RECEITA  VARCHAR(20)
);

-- Fiscal targets of the guidelines law, COD 1 to 8, for the fiscal year (A)
-- and the two after it (B, C): at current prices (VCRR), at constant prices
-- (VCST) and as a percentage of the gross domestic product (VPIB).
CREATE TABLE LDO_META (
    COD    SMALLINT,
    ANO    SMALLINT,
    ESP    VARCHAR(200),              -- the target as the annex names it
    VCRRA  NUMERIC(15,2),
    VCSTA  NUMERIC(15,2),
    VPIBA  NUMERIC(15,4),
    VCRRB  NUMERIC(15,2),
    VCSTB  NUMERIC(15,2),
    VPIBB  NUMERIC(15,4),
    VCRRC  NUMERIC(15,2),
    VCSTC  NUMERIC(15,2),
    VPIBC  NUMERIC(15,4),
    SQL    VARCHAR(1000),             -- how the accounting product computes the row
    TOT    CHAR(1)                    -- 'S' for a total row
);

-- Fiscal risks of the guidelines law: the risk and the measure against it.
CREATE TABLE LDO_RISCOS (
    COD    INTEGER,
    ANO    SMALLINT,
    DESC1  VARCHAR(1000),
    VANO1  NUMERIC(15,2),
    DESC2  VARCHAR(1000),
    VANO2  NUMERIC(15,2),
    SQL    VARCHAR(1000),
    TOT    CHAR(1),
    TIPO   SMALLINT
);
