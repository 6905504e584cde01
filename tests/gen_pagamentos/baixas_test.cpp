// OBELAC and AOB: sent without data.

#include "support/gerador.h"

#include <gtest/gtest.h>

using namespace sicom;

namespace {

// Each case builds its own temporary installation, so the entity 0 row inserted for one case
// cannot reach the cases after it.
TEST(AcompMensOBELACeAOB, SentWithoutData)
{
    struct Caso {
        const char* arquivo;
        // When true, an entity numbered 0 is inserted before generating; the empty expected line
        // list shows this leaves the file without even its closing 99.
        bool entidadeZero;
        QStringList linhas;
    } casos[] = {
        {"OBELAC", false, {QStringLiteral("99;")}},
        {"AOB", false, {QStringLiteral("99;")}},
        // An entity numbered 0 leaves the files empty.
        {"OBELAC", true, {}},
        {"AOB", true, {}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(std::string(caso.arquivo) + (caso.entidadeZero ? " com entidade 0" : ""));
        test::TempDir tmp;
        test::Instalacao inst(tmp.path());
        if (caso.entidadeZero)
            inst.conecta().execute(QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CODAUDESP) VALUES (0, 'CONSOLIDADO', 1, '0')"));
        const test::SaidaGerador s = test::geraArquivo(inst, QString::fromLatin1(caso.arquivo), 2);
        // The file must exist even when it has no lines; otherwise the generator's message is
        // shown.
        ASSERT_TRUE(s.existe) << s.resultado.mensagem.text.toStdString();
        EXPECT_EQ(s.linhas, caso.linhas);
        EXPECT_TRUE(test::logDeArquivoSemDados(s));
    }
}

} // namespace
