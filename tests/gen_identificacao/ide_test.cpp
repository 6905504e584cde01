// IDE: the identification line of the monthly remittance.

#include "support/gerador.h"

#include <gtest/gtest.h>

using namespace sicom;

namespace {

TEST(AcompMensIDE, IdentifiesMunicipalityOrganAndMonth)
{
    test::TempDir tmp;
    test::Instalacao inst(tmp.path());
    inst.conecta().execute(QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CGC, CODAUDESP) VALUES (2, 'CÂMARA MUNICIPAL', 2, '20.000.000/0001-00', '1')"));

    struct Case { int mes, entidade; const char* linha; } cases[] = {
        // The CNPJ is always the municipality's (TIPO 1); organ code and type follow the chosen entity.
        {1, 1, "01338;18301002000186;02;02;2015;01;05022015; ;"},
        {3, 2, "01338;18301002000186;01;01;2015;03;05022015; ;"},
    };
    for (const auto& c : cases) {
        const test::SaidaGerador s = test::geraArquivo(inst, QStringLiteral("IDE"), c.mes, c.entidade);
        ASSERT_TRUE(s.existe) << s.resultado.mensagem.text.toStdString();
        EXPECT_EQ(s.linhas, QStringList{QString::fromUtf8(c.linha)}) << c.mes;
        EXPECT_TRUE(s.log.empty());
    }
}

TEST(AcompMensIDE, MissingMunicipalityCnpjAndOrganTypeAreLogged)
{
    test::TempDir tmp;
    test::Instalacao inst(tmp.path());
    // No entity of TIPO 1 any more, and the chosen one has a type the court does not know.
    inst.conecta().execute(QStringLiteral("UPDATE TABEMPRESA SET TIPO = 11"));
    const test::SaidaGerador s = test::geraArquivo(inst, QStringLiteral("IDE"));
    // The missing CNPJ goes out as the empty field; both faults are logged.
    EXPECT_EQ(s.linhas, QStringList{QStringLiteral("01338; ;02;00;2015;01;05022015; ;")});
    ASSERT_EQ(s.log.size(), 2u);
    EXPECT_EQ(s.log[0].TIPOARQUIVO, QStringLiteral("TIPO DO ORGÃO"));
    EXPECT_TRUE(s.log[0].RESOLVER.endsWith(QStringLiteral("ENTIDADE:  PREFEITURA MUNICIPAL DE SÃO JOÃO")));
    EXPECT_EQ(s.log[1].TIPOARQUIVO, QStringLiteral("CNPJ DA ENTIDADE"));
    EXPECT_EQ(s.log[1].DESCRICAO, QStringLiteral("NÃO ENCONTRADO"));
    EXPECT_EQ(s.resultado.estado, ResultadoExecucao::ComErros);
}

} // namespace
