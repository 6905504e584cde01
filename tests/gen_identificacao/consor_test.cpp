// CONSOR: the consortia, which the accounting database does not keep.

#include "support/gerador.h"

#include <gtest/gtest.h>

using namespace sicom;

namespace {

TEST(AcompMensCONSOR, NoConsortiumGives99AndAClientWithCnpjOneGivesNoLine)
{
    test::TempDir tmp;
    test::Instalacao inst(tmp.path());
    // Each case sets the CGC of every CADCLI row: the municipality's CNPJ yields only the "99;"
    // line of a file without consortia, while a CGC of "1" yields an empty file, and both runs log
    // the file as having no data.
    struct Case { const char* cgc; QStringList linhas; } cases[] = {
        {"18.301.002/0001-86", {"99;"}},
        {"1", {}},
    };
    for (const auto& k : cases) {
        inst.conecta().execute(QStringLiteral("UPDATE CADCLI SET CGC = '%1'").arg(QString::fromUtf8(k.cgc)));
        const test::SaidaGerador s = test::geraArquivo(inst, QStringLiteral("CONSOR"));
        ASSERT_TRUE(s.existe) << s.resultado.mensagem.text.toStdString();
        EXPECT_EQ(s.linhas, k.linhas) << k.cgc;
        EXPECT_TRUE(test::logDeArquivoSemDados(s));
    }
}

} // namespace
