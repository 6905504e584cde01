// The DDL of both databases on fresh embedded databases: the scripts run,
// the joins and columns the generators rely on exist, the procedures answer
// with the arguments the generators pass, and constraint names carry the
// prefixes the error translation looks for.

#include "data/fb.h"
#include "support/support.h"

#include <gtest/gtest.h>

using namespace sicom;
using namespace sicom::db;

namespace {

// The scripts run in the listed order, so the tables of accounting.sql exist before the procedures
// that use them are created.
const QStringList kAccounting = {QStringLiteral("accounting.sql"), QStringLiteral("accounting_procedures.sql")};
// The PCASP database gets its schema and then its seed rows, which the classifier test reads.
const QStringList kPcasp = {QStringLiteral("pcasp.sql"), QStringLiteral("pcasp_seed.sql")};

// One empty accounting database serves the whole suite. Each test works inside a transaction it
// rolls back, so rows inserted by one test are never seen by the next.
class AccountingSchema : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        tmp = new test::TempDir;
        // The database file KEPL2015.FDB is created in the temporary directory from both
        // accounting scripts.
        conn = new Connection(test::createDatabase(tmp->file(QStringLiteral("KEPL2015.FDB")), kAccounting));
    }
    static void TearDownTestSuite()
    {
        // The connection is closed before the directory holding its file is removed. The pointers
        // are reset so a later setup of the suite starts from null.
        delete conn;
        delete tmp;
        conn = nullptr;
        tmp = nullptr;
    }
    static test::TempDir* tmp;
    static Connection* conn;
};
test::TempDir* AccountingSchema::tmp = nullptr;
Connection* AccountingSchema::conn = nullptr;

// Every statement is prepared and run on the empty database; an unknown
// table, column or procedure, or a type that does not fit the comparison,
// fails here.
TEST_F(AccountingSchema, QueriesOfTheGeneratorsRunOnTheEmptySchema)
{
    // The queries are grouped as the generators use them. With no rows present, each one only
    // proves that its names, joins and types resolve.
    const char* queries[] = {
        // client record, entities, parameters, people
        "select MEXER, CLNT1, HABITANTES, EST, CGC, PCASP, BLOQBANCO, BLOQNOME, BLOQMSG from cadcli",
        "SELECT Nome,CodAudesp,Codigo_Org,Cod_Unid FROM TabEmpresa WHERE empresa = 1",
        "SELECT EMPRESA, NOME, TIPO, CGC, cep, fone, ENDERECO, bairro, email_empresa, CONTEMPLA_MG, PERC_MG, "
        "NOME_ORDENA FROM TABEMPRESA WHERE tipo = 1",
        "SELECT A.* FROM CONFIG_KEPL A WHERE A.modulo = 'CONTAS' AND A.parametro = 'RESP_LIQ' ",
        "SELECT DISTINCT   * FROM   RESPONSAVEIS WHERE   EMPRESA = 1  and TIPO_RELAT IN ('CONTADOR','GESTOR') ",
        "SELECT nome, rg, ORGAO_EXP, cpf, ENDERECO, BAIRRO, email, cep, crc, UF_CRC, CARGO FROM RESPONSAVEIS",
        "SELECT INSMF FROM DESFOR WHERE INSMF = '123.456.789-09' ",
        "SELECT DISTINCT '1' AS TipoCadastro, CASE WHEN DF.CodTip = '02' THEN '1' ELSE '2' END, DF.Insmf, DF.Nome "
        "FROM DESFOR DF WHERE DF.CodTip IN ( '01','02','03' ) AND DF.Dt_Inserir BETWEEN '01.03.2015' AND '31.03.2015' "
        "AND DF.Dt_Alterar NOT BETWEEN '01.03.2015' AND '31.03.2015'",
        "select Nome,Codif,CodTip,InsMf,Dt_Inserir,Dt_Alterar from desFor where Codif <> '0' Order By 1",
        "SELECT Coalesce(MAX(CODIGO),0) + 1 AS UltimoCodigo FROM DesForCrc_Padrao ",
        "SELECT * FROM DesForCrc_Padrao WHERE DESCR LIKE '%(CNDT)%' ",
        "SELECT SUBSTRING(Disc1 FROM 1 FOR 250), unid1, COUNT(*) FROM CadEst WHERE Disc1 IS NOT NULL "
        "GROUP BY 1, 2 HAVING COUNT(*) > 1",
        "UPDATE CadEst SET Disc1 = SUBSTRING(Disc1 FROM 1 FOR 250) || ' - ' || CadPro WHERE CadPro = '1' ",
        "select first 1 * from ordenper where empresa = 1  and ( '05.03.2015' between ordenper.PerInici and "
        "ordenper.PerFinal )   and ( ordenper.Tipo_Operacao = '1' ) ",
        // commitments
        "select distinct DD.PODER || '0'|| DD.UNIDADE as codunidade, dd.FUNCAO, dd.SUBFUNCAO, dd.PROGRAMA, dd.PROJATIV, "
        "D.CATEGORIA || D.GRUPO || D.MODALIDADE || D.ELEMENTO as elementodespesa, d.DESDOBRO, d.NEMPG, d.DATAE, "
        "case when d.tpem in ('OR','AD') then 1 when d.tpem = 'ES' then 2 else 3 end, "
        "dd.FonGrupo || dd.FonCodigo as codfonterecursos, "
        "case when d.ELEMENTO=71 then '02'      else '01' end as tpempenho, "
        "case when df.codtip = '02' then 1 when df.codtip = '01' then 2 else ' ' end, df.insmf, "
        "cast (substring(trim(d.PRODU) from 1 for 255) as varchar(255)) as EspecificacaoEmpenho, "
        "case when d.CONTRATO is not null then 1 else 2 end, con.DTASSI, "
        "case when d.FUNDLEGAL = 'LICITAÇÃO' then 2 else 1 end, "
        "case when D.LICIT LIKE '%INEXIGIBILIDADE%' then 2 when D.LICIT LIKE '%DISPENSA%' then 1 end, "
        "d.ProcLic, d.NumLic, d.PKEMP, d.VADEM, tc.TIPO_CAT, te.CODAUDESP "
        "from despes d left join desdis dd on dd.ficha = d.ficha left join TABEMPRESA te on te.EMPRESA = dd.EMPRESA "
        "left join tabcatec tc on tc.CATEGORIA = d.CATEGORIA and tc.GRUPO = d.GRUPO and tc.MODALIDADE = d.MODALIDADE "
        "and tc.ELEMENTO = d.ELEMENTO and tc.DESDOBRO = d.DESDOBRO left join desfor df on df.CODIF = d.CODIF "
        "left join CONTRATOS con on con.CODIGO = d.CONTRATO "
        "where dd.EXTRA = 'N' and d.TPEM in ('OR','GL','ES','AD' ) and extract(month from d.datae) = 3 "
        "and dd.empresa = 1 and extract(year from d.datae) = (select mexer from cadcli) order by 11,12 ",
        "select te.CODAUDESP, DD.PODER || '0'||DD.UNIDADE, (select despes.nempg from despes where despes.PKEMP= dp.pkempa) "
        "as nroempenho3, dp.datae, dp.nempg, dd.FonGrupo || dd.FonCodigo, dp.vadem from despes dp "
        "left join DESDIS dd on dd.ficha = dp.ficha left join tabempresa te on te.empresa = dd.empresa "
        "where dp.REFORCO ='S' and extract(month from dp.datae) = 3 and dd.empresa = 1",
        "select first 1 TRIM(COALESCE(CadLic.EXECUCAO_OBRA, '2')) as Execucao_Obra, CADLIC.Licit   FROM CADLICITACAO  "
        "INNER JOIN CADLIC ON CADLIC.numlic = CADLICITACAO.numlic  where CadLicitacao.NLicitacao = 12   AND "
        "CADLIC.Licit IN ( 'INEXIGIBILIDADE','DISPENSA','OBRA DISPENSA' )",
        "select first 1 SUBSTRING(CODIGO FROM 1 FOR 4) as NROCONTRATO   FROM CONTRATOS  where CODIGO = '0001/2015'",
        "select first 1 TERMO as TERMO   FROM CONTRATOSADITAMENTO  where CONTRATO = '0001/2015'",
        "SELECT (SELECT DESPES.NEMPG FROM DESPES where D.PKEMPA=DESPES.PKEMP) AS NROEMPENHO, "
        "(SELECT FIRST 1 DESPES.DATAE FROM DESPES WHERE DESPES.PKEMP=D.PKEMPA) AS DTEMPENHO, D.DATAE, D.NEMPG, '1', "
        "cast (substring(trim(d.PRODU) from 1 for 200) as varchar(200)), D.VADEM, dd.FonGrupo || dd.FonCodigo "
        "FROM DESPES D left join desdis DD on DD.FICHA = D.FICHA left join TABEMPRESA TE on TE.EMPRESA = DD.EMPRESA "
        "WHERE D.TPEM IN ('AN', 'DA')  and d.vadem<0 and dd.EXTRA = 'N' and TE.EMPRESA = 1 order by 4 ",
        // liquidations
        "select RIGHT('0000000'||v.pkemp,7) || RIGHT('0000000'||v.numsub,7) as codreduzido, te.CODAUDESP, "
        "DD.PODER || '0' || DD.UNIDADE, case when dd.balco like '3211%' then 2 else 1 end, d.nempg, d.datae, v.datae, "
        "v.numsub, v.vadem, rp.CPF, dd.FonGrupo || dd.FonCodigo from viewliq v left join despes d on d.pkemp = v.pkemp "
        "left join desdis dd on dd.ficha = d.ficha left join tabempresa te on te.empresa = dd.empresa "
        "left join ordenper rp on rp.codper = v.codper where v.vadem>0 and extract(year from v.datae) = "
        "(select mexer from cadcli) and ((dd.balco not like '3211%' and dd.extra<>'S') or (dd.extra='N')) "
        "and dd.empresa = 1 order by 6,9 ",
        "select RIGHT('0000000'||v.pkemp,7) || RIGHT('0000000'||v.numsub,7), extract(month from v.datae), "
        "extract(year from v.datae), sum(v.vadem) from VIEWLIQ v left join despes d on d.pkemp = v.pkemp "
        "left join desdis dd on dd.ficha = d.ficha where v.vadem>0 and (d.catec LIKE '3.1.__.91%' OR d.catec LIKE "
        "'3.1.__.92%') and extract (year from v.datae)<(select mexer from cadcli) and dd.empresa = 1 group by 1,2,3 ",
        "SELECT RIGHT('0000000'||v.pkemp,7) || RIGHT('0000000'||v.numsub,7), TE.CODAUDESP, DD.PODER || '0' || DD.UNIDADE, "
        "case when dd.balco like '3211%' then 2 else 1 end, D.nempg, "
        "case when d.tpem = 'DA' then (select dd.datae from despes dd where dd.pkemp=d.pkempa)        else D.datae end, "
        "case when d.tpem= 'DA' then (select vv.datae from viewliq vv where vv.pkemp=d.pkempa )      else "
        "(SELECT VV.DATAE FROM viewliq VV WHERE VV.PKEMP=V.pkemp AND VV.NUMSUB=V.numsuba) end, V.NUMSUB, V.DATAE, "
        "case when d.tpem='DA' then v.numsub      else v.NUMSUBA end, V.vadem FROM VIEWLIQ V "
        "left join DESPES D on D.PKEMP = V.PKEMP left join DESDIS DD on DD.FICHA = D.FICHA "
        "left join tabempresa TE on TE.EMPRESA = DD.EMPRESA WHERE DD.EMPRESA = 1 and V.vadem <0 ORDER BY 5, 6,8,9 ",
        "select first 1 insmf from desfor where ( codtip = '02' )   and ( insmf = '123.456.789-09' ) ",
        // payment orders
        "SELECT distinct te.CODAUDESP, dd.PODER||'0'||dd.UNIDADE as CodUnidadeSub, rp.ORDPG as nroop, rp.DTLAN, "
        "coalesce(cast(substring(op.PRODU from 1 for 200) as varchar(200)),cast(substring(dp.PRODU from 1 for 200) as "
        "varchar(200))), G.cpf, sum(rp.VALOR) from RATEIO_PAGAMENTO rp left join despes dp on dp.pkemp = rp.pkemp "
        "and dp.nempg = rp.nempg left join desdis dd on dd.ficha = dp.ficha left join tabempresa te on te.empresa = "
        "rp.empresa left join Responsaveis G on G.Empresa = RP.empresa AND G.TIPO_RELAT = 'TESOUREIRO' "
        "left join ordpag op on op.ORDPG = rp.ORDPG left join descon dc on dc.conta = rp.conta "
        "where rp.valor > 0 and op.comp='S' and rp.empresa = 1 and dd.EXTRA = 'N' and dc.balco not like '3111%' "
        "group by 1,2,3,4,5,6 order by 4,5  ",
        "SELECT DISTINCT rp.ORDPG, rp.NEMPG, dp.DATAE, v.numsub, v.datae, dp.CATEGORIA || dp.GRUPO || dp.MODALIDADE || "
        "dp.ELEMENTO, dd.FonGrupo || dd.FonCodigo, Substring(dp.ficha from 1 for 1), df.NOME, df.INSMF, DS.VAPAG, "
        "case when dp.ELEMENTO='71' then '2' when dp.tpem ='EX' and dd.BALCO not like '3211%' then '3' "
        "when dd.balco like '3211%' and dd.RPROC = 'S' then '4' else '1' end, "
        "case when df.CODTIP = '01' then '2' when df.CODTIP = '02' then '1' else ' ' end "
        "from RATEIO_PAGAMENTO rp inner join despes dp on dp.pkemp = rp.pkemp inner join desdis dd on dd.ficha = dp.ficha "
        "inner join tabempresa te on te.empresa = rp.empresa inner join viewliq v on v.pkemp=dp.pkemp "
        "inner join dessub ds on ds.pkemp=v.pkemp and ds.numliq=v.NUMSUB and rp.NUMSUB=ds.NUMSUB "
        "inner join desfor df on df.codif = dp.codif inner join ordpag op on op.ordpg = rp.ordpg "
        "inner join descon dc on dc.conta = rp.conta where rp.valor > 0 and op.comp='S' and rp.Cheqn <> 'DESCONTO' "
        "order by 2,3,4,5  ",
        "select rp.ORDPG, case rp.TIPODOCFINAN when 2 then '01' when 6 then '02' when 5 then '03' else '99' end, "
        "rp.CHEQN, dc.CODIGO_TCE, rp.DTLAN, dc.FonGrupo || dc.FonCodigo, sum(rp.VALOR) from RATEIO_PAGAMENTO rp "
        "left join despes dp on dp.pkemp = rp.pkemp left join desdis dd on dd.ficha = dp.ficha "
        "left join descon dc on dc.conta = rp.conta left join ordpag op on op.ordpg = rp.ordpg "
        "where RP.CHEQN <> 'DESCONTO' and rp.valor>0 group by 1,2,3,4,5,6 ORDER by 1,7",
        "with tabops as (select distinct rp.ordpg as codreduzido3, case when te.descr_subtipo = 'INSS' then '0001' "
        "else cast(te.codSubTipo as varchar(4)) end as tipo, coalesce(te.descr_subtipo,'') as descr, ds.valor "
        "from descsub ds inner join subord so on ds.pkemp=so.PKEMP and ds.NUMSUB=so.NUMSUB "
        "inner join rateio_pagamento rp on so.pkemp=rp.PKEMP and so.NUMSUB=rp.NUMSUB and rp.ordpg=so.ORDPG "
        "inner join despes dp on dp.pkemp = ds.pkemp inner join DESDIS dd on ds.ficha=dd.ficha "
        "inner join descon dc on dc.conta = rp.conta left join extra f on f.extra = dd.ficha_extra "
        "left join TIPO_EXTRA TE on TE.CODIGO = F.COD_TIPOEXTRA where ds.valor > 0 and ds.comp = 'S' "
        "AND RP.CHEQN = 'DESCONTO') select codreduzido3, tipo, descr, sum(valor) from tabops group by 1,2,3 ",
        "select op.ORDPG, op.DTPAG, op.VALOR, ds.pkemp, ds.NUMSUBA, dp.tpem, dd.ORGAO||'0'||dd.UNIDADE, "
        "(select first 1 oo.ordpg from dessub dds inner join subord ss on ss.pkemp = dds.pkemp and ss.numsub = dds.numsub "
        "inner join ordpag oo on oo.ordpg = ss.ordpg where dds.PKEMP=ds.PKEMP and dds.NUMSUB=ds.NUMSUBA) "
        "from ORDPAG op left join subord so on so.ordpg = op.ordpg left join DESSUB ds on ds.pkemp = so.PKEMP and "
        "ds.NUMSUB = so.NUMSUB left join viewliq V on v.pkemp = ds.PKEMP and v.numsub = ds.NUMLIQ "
        "left join despes dp on dp.pkemp = ds.pkemp left join desdis dd on dd.ficha = dp.ficha "
        "where op.VALOR < 0 and dd.empresa = '1' and op.comp = 'S' and dd.extra ='S' and dd.RPROC = 'N'",
        "select distinct DPA.NEMPG, DPA.DTPAG, dp.Datae, (select vv.numsub from viewliq vv where vv.pkemp= dp.pkempa) "
        "from    DESPES DP  left join DESPES DPA ON (DPA.PKEMP = DP.PKEMPA) where   dp.tpem = 'DA'   and dp.vadem < 0 "
        "  and dp.vapag < 0 ",
        // bank accounts
        "select COALESCE(CODIGO_TCE,CONTA), banco, agencia_xml, dvagencia_xml, conta_xml, dv_conta_xml, "
        "case when Balco LIKE '3114%' then '02' else '01' end, Coalesce(TipoAplicMG,''), Nome_Completo from descon "
        "WHERE Balco not like '3111%' and EMPRESA = '1' and DTLAN BETWEEN '01.03.2015' AND '31.03.2015'",
        "select COALESCE(a.CODIGO_TCE,a.CONTA), a.fongrupo||a.fonCodigo, a.CONTA as Conta, sum ( b.credi - b.debit ) "
        "as SaldoFinal from ordcai b inner join descon a on a.conta = b.conta where a.balco not like '3111%' and "
        "a.empresa = '1' and b.dtlan <= '31.03.2015' GROUP BY 1,2,3",
        "select E.NLANC, E.DEBIT, E.CREDIT, E.CONTA, E.ORDCRE, E.NTRANSF, E.Cheqn from "
        "EXTRATO( '1','%','02.01.2015','31.01.2015','A','','') E WHERE E.DEBIT <> 0 OR E.CREDIT <> 0",
        // plan
        "select A.PROGRAMA, substring(A.nomeprograma from 1 for 50), A.EMPRESA, A.FUNCAO, A.SUBFUNCAO, A.PROJATIV, "
        "A.NOMEPROJATIV, sum(A.meta1_final), sum(A.meta4_final), sum(A.ano1_final), sum(A.ano4_final), E.INDICADOR "
        "from ppa_lista_acoes('A','01.01.2015') A inner join TABEMPRESA D on D.EMPRESA = A.EMPRESA "
        "inner join TABPROJATIV E on E.PROJATIV = A.PROJATIV left join CADUNIMEDIDA F on F.SIGLA = E.UNIDADE "
        "group by 1,2,3,4,5,6,7,12",
        "select pa.PODER || '0' ||pa.UNIDADE, pa.FUNCAO, pa.SUBFUNCAO, pp.programa, sum(pa.meta1), sum(pa.ANO4) "
        "from PPA_ACOES pa left join ppa_programa pp on pp.CODPROG = pa.CODPROG where pa.PROJATIV = '2001' "
        "group by 1,2,3,4",
    };
    for (const char* sql : queries) {
        SCOPED_TRACE(sql);
        // Each query gets its own transaction, which is rolled back, so the UPDATE changes nothing
        // and no failure carries into the next query.
        Transaction tx = conn->begin();
        // Preparing already resolves tables, columns and procedures. The UPDATE is executed
        // because it returns no rows; every other statement is queried and drained, so anything
        // evaluated at fetch time runs too.
        EXPECT_NO_THROW({
            Statement st = tx.prepare(QString::fromUtf8(sql));
            if (QString::fromUtf8(sql).startsWith(QLatin1String("UPDATE")))
                st.execute();
            else {
                ResultSet rs = st.query();
                while (rs.next()) {
                }
            }
        });
        tx.rollback();
    }
}

// The error translation recognises violations by the constraint names.
TEST_F(AccountingSchema, ConstraintViolationsNameTheirConstraint)
{
    // Both parent rows are inserted first, so that a duplicate key and a parent still referenced
    // by a child can be provoked.
    Transaction tx = conn->begin();
    tx.execute(QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO) VALUES (1, 'PREFEITURA', 1)"));
    tx.execute(QStringLiteral("INSERT INTO RESPONSAVEIS (EMPRESA, CODIGO, NOME) VALUES (1, 1, 'FULANO')"));

    // Each statement breaks one constraint: a duplicate company key, a duplicate person key, a
    // person of company 9 (which does not exist), deleting company 1 while person 1 refers to it,
    // and a DESDIS row of company 7.
    struct Case { const char* sql; const char* constraint; } cases[] = {
        {"INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (1, 'OUTRA')", "PK_TABEMPRESA"},
        {"INSERT INTO RESPONSAVEIS (EMPRESA, CODIGO, NOME) VALUES (1, 1, 'BELTRANO')", "PK_RESPONSAVEIS"},
        {"INSERT INTO RESPONSAVEIS (EMPRESA, CODIGO, NOME) VALUES (9, 2, 'CICLANO')", "FK_RESPONSAVEIS_TABEMPRESA"},
        {"DELETE FROM TABEMPRESA WHERE EMPRESA = 1", "FK_RESPONSAVEIS_TABEMPRESA"},
        {"INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA) VALUES (1, 7, 'N')", "FK_DESDIS_TABEMPRESA"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        try {
            // The cases run one after another in the same transaction, and each of them relies on
            // the two rows inserted above.
            tx.execute(QString::fromUtf8(c.sql));
            ADD_FAILURE() << "the statement was accepted";
        } catch (const DbError& e) {
            // The translation finds the constraint by name, so the database error message must
            // contain it.
            EXPECT_TRUE(e.message().contains(QLatin1String(c.constraint))) << e.message().toStdString();
        }
    }
    tx.rollback();
}

TEST_F(AccountingSchema, StatementStartsWithTheOpeningBalanceAndRunsOnThroughThePeriod)
{
    Transaction tx = conn->begin();
    tx.execute(QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO) VALUES (1, 'PREFEITURA', 1)"));
    // Two accounts of the same company. Only account 10 is asked for, so the line of account 11
    // must never appear.
    tx.execute(QStringLiteral("INSERT INTO DESCON (CONTA, EMPRESA, BALCO) VALUES (10, 1, '311210100')"));
    tx.execute(QStringLiteral("INSERT INTO DESCON (CONTA, EMPRESA, BALCO) VALUES (11, 1, '311210100')"));
    Statement ins = tx.prepare(QStringLiteral(
        "INSERT INTO ORDCAI (NLANC, CONTA, DTLAN, DEBIT, CREDI, FICHA, CHEQN, HISTORICO) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
    // before the period, in it (two on one day), after it, and another account
    ins.execute({1, 10, QDate(2015, 1, 31), Scaled{0, -2}, Scaled{100000, -2}, nullptr, nullptr, "SALDO"});
    ins.execute({2, 10, QDate(2015, 2, 3), Scaled{25050, -2}, Scaled{0, -2}, 7, "850001", "PAGAMENTO OP 1"});
    ins.execute({3, 10, QDate(2015, 2, 3), Scaled{0, -2}, Scaled{5000, -2}, nullptr, nullptr, "FPM"});
    ins.execute({4, 10, QDate(2015, 2, 20), Scaled{-1000, -2}, Scaled{0, -2}, 7, "850001", "ESTORNO OP 1"});
    // The March fee lies after the period and must not be listed.
    ins.execute({5, 10, QDate(2015, 3, 2), Scaled{700, -2}, Scaled{0, -2}, nullptr, nullptr, "TARIFA"});
    ins.execute({6, 11, QDate(2015, 2, 10), Scaled{0, -2}, Scaled{999, -2}, nullptr, nullptr, "OUTRA CONTA"});

    // nlanc stays an invalid QVariant when NLANC is NULL, which marks the opening balance line.
    struct Line { QVariant nlanc; qint64 debit, credit, saldo; };
    // The argument text is pasted into the EXTRATO call, and every row returned must belong to
    // account 10.
    auto statement = [&](const QString& args) {
        std::vector<Line> out;
        ResultSet rs = tx.query(QStringLiteral("SELECT NLANC, DEBIT, CREDIT, SALDO, CONTA FROM EXTRATO(") + args +
                                QStringLiteral(") E"));
        while (rs.next()) {
            EXPECT_EQ(rs["CONTA"].toInt(), 10);
            out.push_back({rs[0].isNull() ? QVariant() : QVariant(qlonglong(rs[0].toInt())), rs[1].toScaled().value,
                           rs[2].toScaled().value, rs[3].toScaled().value});
        }
        return out;
    };

    // The second argument filters by record (FICHA 7 below) and the last by document. The fifth
    // chooses one line per entry ('A') or one line per day ('S').
    const auto all = statement(QStringLiteral("'10','%','01.02.2015','28.02.2015','A','',''"));
    // The opening balance plus the three February lines: the January line is folded into the
    // balance, and the March line falls outside the period.
    ASSERT_EQ(all.size(), 4u);
    EXPECT_FALSE(all[0].nlanc.isValid());
    // The opening balance is the January credit of 1000.00, that is 100000 hundredths.
    EXPECT_EQ(all[0].saldo, 100000);
    EXPECT_EQ(all[1].nlanc.toLongLong(), 2);
    EXPECT_EQ(all[1].debit, 25050);
    EXPECT_EQ(all[2].credit, 5000);
    EXPECT_EQ(all[3].debit, -1000);              // a reversal is a negative debit
    // The reversal's negative debit raises the balance: 100000 - 25050 + 5000 - (-1000) = 80950.
    EXPECT_EQ(all[3].saldo, 100000 - 25050 + 5000 + 1000);

    const auto byRecord = statement(QStringLiteral("'10','7','01.02.2015','28.02.2015','A','',''"));
    EXPECT_EQ(byRecord.size(), 3u);
    const auto byDocument = statement(QStringLiteral("'10','%','01.02.2015','28.02.2015','A','','850001'"));
    // Document 850001 selects the same two lines, again after the opening line.
    EXPECT_EQ(byDocument.size(), 3u);
    const auto daily = statement(QStringLiteral("'10','%','01.02.2015','28.02.2015','S','',''"));
    // In daily mode the two lines of 3 February become one line with debit 250.50 and credit
    // 50.00, so three lines remain.
    ASSERT_EQ(daily.size(), 3u);
    EXPECT_EQ(daily[1].debit, 25050);
    EXPECT_EQ(daily[1].credit, 5000);
    tx.rollback();
}

TEST_F(AccountingSchema, PlanActionsAddChangesOnlyWhenAsked)
{
    Transaction tx = conn->begin();
    tx.executeImmediate(QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO) VALUES (1, 'PREFEITURA', 1)"));
    tx.executeImmediate(QStringLiteral("INSERT INTO TABPROGRAMA (PROGRAMA, NOME) VALUES ('0005', 'ENSINO')"));
    tx.executeImmediate(QStringLiteral("INSERT INTO TABPROJATIV (PROJATIV, NOME) VALUES ('2004', 'MANUTENÇÃO')"));
    // Two plans are registered, 2014–2017 and 2010–2013. Program 0005 is registered under each, as
    // CODPROG 1 and 2.
    tx.executeImmediate(QStringLiteral("INSERT INTO PPA_CADASTRO (CODLEI, MODULO, ANOINI, ANOFIM) VALUES (1, 'PPA', 2014, 2017)"));
    tx.executeImmediate(QStringLiteral("INSERT INTO PPA_CADASTRO (CODLEI, MODULO, ANOINI, ANOFIM) VALUES (2, 'PPA', 2010, 2013)"));
    tx.executeImmediate(QStringLiteral("INSERT INTO PPA_PROGRAMA (CODPROG, CODLEI, PROGRAMA) VALUES (1, 1, '0005')"));
    tx.executeImmediate(QStringLiteral("INSERT INTO PPA_PROGRAMA (CODPROG, CODLEI, PROGRAMA) VALUES (2, 2, '0005')"));
    Statement ins = tx.prepare(QStringLiteral(
        "INSERT INTO PPA_ACOES (CODIGO, CODPROG, PROJATIV, EMPRESA, PODER, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, "
        "TIPO_LANC, META1, ANO1, ANO4) VALUES (?, ?, '2004', 1, '02', '02', '04', '12', '361', ?, ?, ?, ?)"));
    // Action 1 is 'OR' with target 100, 500000.00 in the first year and 600000.00 in the fourth.
    // Action 2 is 'AL' with target 20 and 50000.00 in the first year.
    ins.execute({1, 1, "OR", Scaled{100, 0}, Scaled{50000000, -2}, Scaled{60000000, -2}});
    ins.execute({2, 1, "AL", Scaled{20, 0}, Scaled{5000000, -2}, Scaled{0, -2}});
    ins.execute({3, 2, "OR", Scaled{7, 0}, Scaled{1, -2}, Scaled{1, -2}});   // plan of another period

    // With 'A' the 'AL' action is added: 100 + 20 = 120 and 50000000 + 5000000 = 55000000
    // hundredths. With 'O' only the 'OR' figures remain. Action 3 belongs to the 2010–2013 plan,
    // which does not cover 01.01.2015, so it never shows.
    struct Case { const char* tipo; qint64 meta1, ano1; } cases[] = {{"A", 120, 55000000}, {"O", 100, 50000000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tipo);
        ResultSet rs = tx.query(QStringLiteral("SELECT * FROM PPA_LISTA_ACOES(?, '01.01.2015')"), {c.tipo});
        ASSERT_TRUE(rs.next());
        EXPECT_EQ(rs["PROGRAMA"].toText(), QStringLiteral("0005"));
        EXPECT_EQ(rs["NOMEPROGRAMA"].toText(), QStringLiteral("ENSINO"));
        EXPECT_EQ(rs["EMPRESA"].toInt(), 1);
        EXPECT_EQ(rs["PROJATIV"].toText(), QStringLiteral("2004"));
        EXPECT_EQ(rs["NOMEPROJATIV"].toText(), QStringLiteral("MANUTENÇÃO"));
        EXPECT_EQ(rs["FUNCAO"].toText(), QStringLiteral("12"));
        EXPECT_EQ(rs["SUBFUNCAO"].toText(), QStringLiteral("361"));
        EXPECT_EQ(rs["META1_FINAL"].toInt(), c.meta1);
        EXPECT_EQ(rs["ANO1_FINAL"].toScaled().value, c.ano1);
        // ANO4 comes from action 1 in both modes, since action 2 holds 0.00 there.
        EXPECT_EQ(rs["ANO4_FINAL"].toScaled().value, 60000000);
        // META2 was never set and comes out as 0.
        EXPECT_EQ(rs["META2_FINAL"].toInt(), 0);
        // Actions 1 and 2 share program, project and classification, so they come back as a single
        // row.
        EXPECT_FALSE(rs.next());
    }
    tx.rollback();
}

TEST(PcaspSchema, ClassifierQueriesFindTheSeededRows)
{
    // This test builds its own PCASP database without a fixture and reads only seeded rows.
    test::TempDir tmp;
    Connection c = test::createDatabase(tmp.file(QStringLiteral("TCE_PCASP.FDB")), kPcasp);

    ResultSet st = c.query(QStringLiteral(
        "select UTILIZA_RECEITA_PADRAO,UTILIZA_DESPESA_PADRAO,UTILIZA_PLANO_PADRAO,EXERC_INICIAL from ESTADOS_PCASP "
        "where uf = 'MG'"));
    ASSERT_TRUE(st.next());
    // The third column, the standard-plan flag, is 'N' for MG.
    EXPECT_EQ(st[2].toText(), QStringLiteral("N"));
    // The first year is compared as text, which orders four-digit years correctly.
    EXPECT_LE(st[3].toText(), QStringLiteral("2015"));

    ResultSet cat = c.query(QStringLiteral(
        "select * from TABCATEC where CATEC = '3390301600' and uf = 'MG' and ano = '2015' "));
    ASSERT_TRUE(cat.next());
    EXPECT_TRUE(cat["EMPENHO_DEBITO"].toText().contains(QLatin1String("/*CONTA*/")));
    EXPECT_FALSE(cat["CONTA_VARIACAO"].toText().isEmpty());

    ResultSet rec = c.query(QStringLiteral(
        "select * from tabreceita where codre = '17210102' and uf = 'MG' and ano = '2015' "));
    ASSERT_TRUE(rec.next());
    EXPECT_FALSE(rec["CONTA_COMPETEN"].toText().isEmpty());

    // The carry-over event pairs each credited account with the next one.
    ResultSet grp = c.query(QStringLiteral(
        "select GRUPO,CONTA,D_C from GRUPO where EVENTO='8.13-22' AND CONTA LIKE '2%' AND ANO='2014' AND UF = 'MG' "
        "ORDER BY GRUPO"));
    // Each entry is the account followed by its D or C, in GRUPO order.
    QStringList seq;
    while (grp.next())
        seq << grp["CONTA"].toText() + grp["D_C"].toText();
    // Only the first pair is checked: a credit, then a debit.
    ASSERT_GE(seq.size(), 3);
    EXPECT_TRUE(seq[0].endsWith(QLatin1Char('C')));
    EXPECT_TRUE(seq[1].endsWith(QLatin1Char('D')));

    ResultSet aux = c.query(QStringLiteral("select codigo,dados from arq_aux where nomearq = 'MG_FONTES.TXT'"));
    ASSERT_TRUE(aux.next());
    // The sources file in the auxiliary table must hold the line for source 100.
    EXPECT_TRUE(aux["DADOS"].toText().contains(QStringLiteral("100;RECURSOS ORDINÁRIOS")));
}

} // namespace
