// DDC, PARPPS, DCLRF, SUPDEF and CONSID: sent without data.

#include "support/gerador.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace sicom;

namespace {

// The five fiscal-report files, each expected to carry no data.
const char* const kArquivos[] = {"DDC", "PARPPS", "DCLRF", "SUPDEF", "CONSID"};

TEST(AcompMensRelatoriosFiscais, TheLine99OrAnEmptyFileWithAWarningWhenAnEntityNumberedZeroExists)
{
    test::TempDir tmp;
    test::Instalacao inst(tmp.path());
    // false runs first, because the entity 0 inserted for true stays in the database for every
    // later file.
    for (const bool entidadeZero : {false, true}) {
        if (entidadeZero)
            inst.conecta().execute(QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CODAUDESP) VALUES (0, 'CONSOLIDADO', 1, '0')"));
        for (const char* arquivo : kArquivos) {
            SCOPED_TRACE(std::string(arquivo) + (entidadeZero ? " com entidade 0" : ""));
            // Month 2; the same installation serves each file in turn.
            const test::SaidaGerador s = test::geraArquivo(inst, QString::fromLatin1(arquivo), 2);
            ASSERT_TRUE(s.existe) << s.resultado.mensagem.text.toStdString();
            // Without entity 0 each file holds only 99; with it the file exists but is empty.
            EXPECT_EQ(s.linhas, entidadeZero ? QStringList() : QStringList{QStringLiteral("99;")});
            // The empty file is written, but the run does not call it a success.
            if (entidadeZero) {
                ASSERT_EQ(s.log.size(), 1u);
                EXPECT_EQ(s.log[0].STATUS, QStringLiteral("ADVERTENCIA"));
                EXPECT_EQ(s.log[0].TIPOARQUIVO, QStringLiteral("ARQUIVO GERADO SEM NENHUMA LINHA"));
                EXPECT_EQ(s.log[0].DESCRICAO, QStringLiteral("O arquivo %1.CSV foi gerado sem nenhuma linha.").arg(QString::fromLatin1(arquivo)));
                // An empty file marks the run ComAdvertencias instead of Sucesso.
                EXPECT_EQ(s.resultado.estado, ResultadoExecucao::ComAdvertencias);
            } else {
                EXPECT_TRUE(s.log.empty());
                EXPECT_EQ(s.resultado.estado, ResultadoExecucao::Sucesso);
            }
            // Only the ticked file is written.
            for (const char* outro : kArquivos)
                EXPECT_FALSE(QFile::exists(inst.root + QStringLiteral("saida/ACOMP_MENS/") + QString::fromLatin1(outro) +
                                           QStringLiteral(".CSV")))
                    << outro;
        }
    }
}

} // namespace
