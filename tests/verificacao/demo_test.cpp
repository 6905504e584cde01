// The check on the demo's first quarter: its three monthly archives show only
// the faults the demo holds on purpose, and a copy damaged by hand names each
// damage.

#include "data/basedados.h"
#include "demo/demo.h"
#include "engine/arquivo_zip.h"
#include "engine/motor.h"
#include "engine/verificacao.h"
#include "format/cp1252.h"
#include "support/support.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using namespace sicom;

namespace {

TEST(VerificacaoDemo, TheFirstQuarterShowsOnlyTheDeliberateFaultsAndADamagedCopyNamesEachDamage)
{
    test::TempDir tmp;
    demo::DemoOptions o;
    o.dir = tmp.file("demo");
    demo::buildDemo(o);
    config::ConfigContext ctx;
    ctx.programDir = o.dir + QLatin1Char('/');
    ctx.appData = QString();
    const QString saida = tmp.file("saida");
    QDir().mkpath(saida);

    TDM dm(ctx);
    // Both entities, all four kinds: the planning instruments, the programme
    // inclusion, then each month's follow-up before its trial balance (whose
    // bank accounts are checked against the follow-up's CTB beside it).
    QStringList zips, mensaisPrefeitura;
    auto gera = [&](int tipo, int entidade, int mes) {
        MotorGeracao motor(dm);
        ParametrosExecucao p;
        p.tipo = TipoGeracao(tipo);
        p.municipio = 1338;
        p.entidade = entidade;
        p.mesReferencia = mes;
        p.tipoLrf = 1;
        p.pasta = saida;
        p.salvaParametros = false;
        const ResultadoExecucao r = motor.executa(p);
        EXPECT_FALSE(r.arquivoZip.isEmpty()) << r.mensagem.text.toStdString();
        zips << r.arquivoZip;
        if (tipo == AcompanhamentoMensal && entidade == 1)
            mensaisPrefeitura << r.arquivoZip;
    };
    for (const int entidade : {1, 2}) {
        gera(InstrumentosPlanejamento, entidade, 1);
        gera(InclusaoProgramas, entidade, 2);
        for (int mes = 1; mes <= 3; ++mes) {
            gera(AcompanhamentoMensal, entidade, mes);
            gera(BalanceteContabil, entidade, mes);
        }
    }
    ASSERT_FALSE(HasFailure());
    OpcoesVerificacao opcoes;
    opcoes.pessoasAnteriores = pessoasCadastradasAntes(dm.Conexao(), QDate(2015, 1, 1));

    // What the demo holds on purpose, by file and field: suppliers with a
    // bad document or none (their commitments carry no valid document type,
    // and PESSOA leaves them out), the bank registered before dates were
    // kept (never in PESSOA) and files this version does not write yet.
    // The demo also keeps what this check once found in the generators, and
    // they now send soundly: liquidations annulled in full within their
    // month by the annulment of their commitment (ALQ cites them as LQD sent
    // them), the annulment of an extra-budget payment order (in EXT and AEX,
    // never in AOP) and OPS's withholdings (record 13, closed by ";").
    const std::set<std::pair<QString, QString>> esperados{
        {"EMP", "tipoDocumento"}, {"EMP", "nroDocumento"}, {"OPS", "nroDocumento"},
    };
    // The quarter still holds those cases: a liquidation annulled within
    // its own month, an annulled extra-budget order and withholdings.
    bool anuladaNoMes = false, extraAnulada = false, retencao = false;
    for (const QString& zip : mensaisPrefeitura) {
        QString erro;
        const std::optional<ConteudoRemessa> c = leRemessa(zip, &erro);
        ASSERT_TRUE(c) << erro.toStdString();
        for (const QString& l : fromCp1252(c->arquivos.at(QStringLiteral("ALQ"))).split(QStringLiteral("\r\n")))
            anuladaNoMes |= l.startsWith(QStringLiteral("10;")) && l.section(u';', 6, 6).mid(2) == l.section(u';', 8, 8).mid(2);
        extraAnulada |= fromCp1252(c->arquivos.at(QStringLiteral("AEX"))).startsWith(QStringLiteral("10;"));
        retencao |= fromCp1252(c->arquivos.at(QStringLiteral("OPS"))).contains(QStringLiteral("\r\n13;"));
    }
    EXPECT_TRUE(anuladaNoMes && extraAnulada && retencao);

    // The documents of those suppliers fail their check digits wherever a
    // file carries them.
    QStringList documentosRuins;
    {
        db::ResultSet rs = dm.Conexao().query(QStringLiteral("select CODIF, INSMF from DESFOR where INSMF is not null"));
        const QStringList ruins = demo::suppliersWithBadDocument();
        while (rs.next())
            if (ruins.contains(rs[0].toText().trimmed()) && !rs[1].toText().trimmed().isEmpty())
                documentosRuins << rs[1].toText().remove(QRegularExpression(QStringLiteral("\\D")));
    }
    ASSERT_FALSE(documentosRuins.isEmpty());
    auto documentoRuim = [&](const Achado& a) {
        return a.problema.contains(QStringLiteral("dígitos verificadores")) &&
               std::any_of(documentosRuins.begin(), documentosRuins.end(), [&](const QString& d) { return a.problema.contains(d); });
    };
    for (const QString& zip : zips) {
        SCOPED_TRACE(zip.toStdString());
        const ResultadoVerificacao r = verificaRemessa(zip, opcoes);
        ASSERT_TRUE(r.legivel) << r.erroLeitura.toStdString();
        if (r.identidade->tipo == AcompanhamentoMensal)
            EXPECT_EQ(r.mesesAnteriores.size(), r.identidade->mes - 1);
        for (const Achado& a : r.achados) {
            const bool naoGerado = a.campo == QLatin1String("ARQUIVO") && !a.erro;
            EXPECT_TRUE(naoGerado || documentoRuim(a) || esperados.count({a.arquivo, a.campo}))
                << a.arquivo.toStdString() << " " << a.linha << " " << a.campo.toStdString() << ": " << a.problema.toStdString();
        }
    }

    // March damaged by hand: a field removed from a commitment, and the
    // PESSOA line of a person its commitments cite.
    QString erro;
    std::optional<ConteudoRemessa> marco = leRemessa(mensaisPrefeitura[2], &erro);
    ASSERT_TRUE(marco) << erro.toStdString();
    QStringList emp = fromCp1252(marco->arquivos["EMP"]).split(QStringLiteral("\r\n"));
    QStringList pessoa = fromCp1252(marco->arquivos["PESSOA"]).split(QStringLiteral("\r\n"));
    // The first person registered in March (kind of registration 1) whose
    // document a record 12 of EMP cites.
    qsizetype linhaPessoa = -1;
    QString documento;
    for (qsizetype i = 0; i < pessoa.size() && linhaPessoa < 0; ++i) {
        const QStringList f = pessoa[i].split(u';');
        if (f.size() > 4 && f[4] == QLatin1String("1") && emp.filter(QStringLiteral(";%1;%2;").arg(f[1], f[2])).size() > 0) {
            linhaPessoa = i;
            documento = f[2];
        }
    }
    ASSERT_GE(linhaPessoa, 0);
    pessoa.removeAt(linhaPessoa);
    const qsizetype linhaEmp = emp.indexOf(emp.filter(QRegularExpression(QStringLiteral("^10;"))).first());
    QStringList campos = emp[linhaEmp].split(u';');
    campos.removeAt(5);
    emp[linhaEmp] = campos.join(u';');
    const QString danificada = tmp.file("danificada");
    QDir().mkpath(danificada);
    for (const auto& [nome, bytes] : marco->arquivos) {
        QFile f(danificada + QLatin1Char('/') + nome + QStringLiteral(".CSV"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(nome == QLatin1String("EMP") ? toCp1252(emp.join(QStringLiteral("\r\n"))) :
                nome == QLatin1String("PESSOA") ? toCp1252(pessoa.join(QStringLiteral("\r\n"))) : bytes);
    }
    const QString zipDanificado = QFileInfo(mensaisPrefeitura[2]).absolutePath() + QStringLiteral("/danificada/AM_01338_02_03_2015.ZIP");
    QDir().mkpath(QFileInfo(zipDanificado).absolutePath());
    ASSERT_TRUE(compactaArquivosCsv(danificada, zipDanificado).ok);
    opcoes.pastaAnteriores = QFileInfo(mensaisPrefeitura[2]).absolutePath();
    const ResultadoVerificacao r = verificaRemessa(zipDanificado, opcoes);
    ASSERT_TRUE(r.legivel);
    bool campoRemovido = false, pessoaRemovida = false;
    for (const Achado& a : r.achados) {
        campoRemovido |= a.arquivo == QLatin1String("EMP") && a.linha == linhaEmp + 1 && a.campo == QLatin1String("REGISTRO 10");
        pessoaRemovida |= a.erro && a.problema.contains(documento) && a.campo == QLatin1String("nroDocumento");
    }
    EXPECT_TRUE(campoRemovido);
    EXPECT_TRUE(pessoaRemovida) << documento.toStdString();
}

} // namespace
