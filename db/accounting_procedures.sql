/*
  Selectable procedures of the accounting database.
*/

SET TERM ^ ;

/*
  Statement of one bank or cash account for a period.

  CODCONTA     internal account number (DESCON.CONTA), as text
  FICHAS       LIKE pattern on the budget or extra-budget record of the entry
               ('%' for every entry, entries without a record included)
  DATAINI,
  DATAFIM      first and last day of the period
  TIPO         'A' one line per entry; any other value one line per day
  FILTRO_HIST  when not empty, only entries whose history contains it
  FILTRO_DOC   when not empty, only entries of that document (cheque) number

  The first line is the balance before the period (no entry, zero debit and
  credit, SALDO the opening balance); every later line carries the running
  balance. CREDIT is money coming into the account, DEBIT money going out.
  The filters are tested only when given: the whole statement of a month
  (FICHAS '%', no history, no document) costs the index range of the
  account and period and the sum of its earlier entries.
*/
CREATE PROCEDURE EXTRATO (
    CODCONTA     VARCHAR(20),
    FICHAS       VARCHAR(20),
    DATAINI      DATE,
    DATAFIM      DATE,
    TIPO         CHAR(1),
    FILTRO_HIST  VARCHAR(100),
    FILTRO_DOC   VARCHAR(15))
RETURNS (
    NLANC      INTEGER,
    DTLAN      DATE,
    CONTA      INTEGER,
    HISTORICO  VARCHAR(200),
    DEBIT      NUMERIC(15,2),
    CREDIT     NUMERIC(15,2),
    SALDO      NUMERIC(15,2),
    FICHA      INTEGER,
    ORDCRE     INTEGER,
    NTRANSF    INTEGER,
    ORDPG      INTEGER,
    CHEQN      VARCHAR(15))
AS
DECLARE VARIABLE PADRAO VARCHAR(20);
DECLARE VARIABLE HIST VARCHAR(100);
DECLARE VARIABLE DOC VARCHAR(15);
BEGIN
    CONTA = CAST(TRIM(:CODCONTA) AS INTEGER);
    PADRAO = COALESCE(NULLIF(TRIM(:FICHAS), ''), '%');
    HIST = UPPER(TRIM(COALESCE(:FILTRO_HIST, '')));
    DOC = TRIM(COALESCE(:FILTRO_DOC, ''));

    SELECT COALESCE(SUM(O.CREDI - O.DEBIT), 0)
    FROM ORDCAI O
    WHERE O.CONTA = :CONTA AND O.DTLAN < :DATAINI
    INTO :SALDO;

    NLANC = NULL;
    DTLAN = DATAINI - 1;
    HISTORICO = 'SALDO ANTERIOR';
    DEBIT = 0;
    CREDIT = 0;
    FICHA = NULL;
    ORDCRE = NULL;
    NTRANSF = NULL;
    ORDPG = NULL;
    CHEQN = NULL;
    SUSPEND;

    IF (TIPO = 'A') THEN
    BEGIN
        FOR SELECT O.NLANC, O.DTLAN, O.HISTORICO, O.DEBIT, O.CREDI, O.FICHA, O.ORDCRE, O.NTRANSF,
                   O.ORDPG, O.CHEQN
            FROM ORDCAI O
            WHERE O.CONTA = :CONTA
              AND O.DTLAN BETWEEN :DATAINI AND :DATAFIM
              AND (:PADRAO = '%' OR COALESCE(CAST(O.FICHA AS VARCHAR(10)), '') LIKE :PADRAO)
              AND (:HIST = '' OR UPPER(O.HISTORICO) CONTAINING :HIST)
              AND (:DOC = '' OR O.CHEQN = :DOC)
            ORDER BY O.DTLAN, O.NLANC
            INTO :NLANC, :DTLAN, :HISTORICO, :DEBIT, :CREDIT, :FICHA, :ORDCRE, :NTRANSF, :ORDPG, :CHEQN
        DO
        BEGIN
            SALDO = SALDO + CREDIT - DEBIT;
            SUSPEND;
        END
    END
    ELSE
    BEGIN
        HISTORICO = 'MOVIMENTO DO DIA';
        FOR SELECT O.DTLAN, SUM(O.DEBIT), SUM(O.CREDI)
            FROM ORDCAI O
            WHERE O.CONTA = :CONTA
              AND O.DTLAN BETWEEN :DATAINI AND :DATAFIM
              AND (:PADRAO = '%' OR COALESCE(CAST(O.FICHA AS VARCHAR(10)), '') LIKE :PADRAO)
              AND (:HIST = '' OR UPPER(O.HISTORICO) CONTAINING :HIST)
              AND (:DOC = '' OR O.CHEQN = :DOC)
            GROUP BY O.DTLAN
            ORDER BY O.DTLAN
            INTO :DTLAN, :DEBIT, :CREDIT
        DO
        BEGIN
            SALDO = SALDO + CREDIT - DEBIT;
            SUSPEND;
        END
    END
END^

/*
  Actions of the multi-year plan in force on DATA, one line per programme,
  entity, budget unit, function, sub-function and action, with the goals
  (META) and amounts (ANO) of the four plan years.

  TIPO  'A' the plan as changed ('OR' and 'AL' entries added up); any other
        value the plan as approved ('OR' entries only).
*/
CREATE PROCEDURE PPA_LISTA_ACOES (
    TIPO  CHAR(1),
    DATA  DATE)
RETURNS (
    PROGRAMA      CHAR(4),
    NOMEPROGRAMA  VARCHAR(200),
    EMPRESA       INTEGER,
    PODER         CHAR(2),
    ORGAO         CHAR(2),
    UNIDADE       CHAR(2),
    FUNCAO        CHAR(2),
    SUBFUNCAO     CHAR(3),
    PROJATIV      CHAR(4),
    NOMEPROJATIV  VARCHAR(300),
    META1_FINAL   NUMERIC(15,2),
    META2_FINAL   NUMERIC(15,2),
    META3_FINAL   NUMERIC(15,2),
    META4_FINAL   NUMERIC(15,2),
    ANO1_FINAL    NUMERIC(15,2),
    ANO2_FINAL    NUMERIC(15,2),
    ANO3_FINAL    NUMERIC(15,2),
    ANO4_FINAL    NUMERIC(15,2))
AS
DECLARE VARIABLE EXERCICIO SMALLINT;
BEGIN
    EXERCICIO = EXTRACT(YEAR FROM :DATA);
    FOR SELECT P.PROGRAMA, TP.NOME, A.EMPRESA, A.PODER, A.ORGAO, A.UNIDADE, A.FUNCAO, A.SUBFUNCAO,
               A.PROJATIV, PA.NOME,
               SUM(A.META1), SUM(A.META2), SUM(A.META3), SUM(A.META4),
               SUM(A.ANO1), SUM(A.ANO2), SUM(A.ANO3), SUM(A.ANO4)
        FROM PPA_ACOES A
        INNER JOIN PPA_PROGRAMA P ON P.CODPROG = A.CODPROG
        INNER JOIN PPA_CADASTRO C ON C.CODLEI = P.CODLEI
        LEFT JOIN TABPROGRAMA TP ON TP.PROGRAMA = P.PROGRAMA
        LEFT JOIN TABPROJATIV PA ON PA.PROJATIV = A.PROJATIV
        WHERE :EXERCICIO BETWEEN C.ANOINI AND C.ANOFIM
          AND (:TIPO = 'A' OR A.TIPO_LANC = 'OR')
        GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10
        ORDER BY 1, 3, 4, 5, 6, 7, 8, 9
        INTO :PROGRAMA, :NOMEPROGRAMA, :EMPRESA, :PODER, :ORGAO, :UNIDADE, :FUNCAO, :SUBFUNCAO,
             :PROJATIV, :NOMEPROJATIV,
             :META1_FINAL, :META2_FINAL, :META3_FINAL, :META4_FINAL,
             :ANO1_FINAL, :ANO2_FINAL, :ANO3_FINAL, :ANO4_FINAL
    DO
        SUSPEND;
END^

SET TERM ; ^
